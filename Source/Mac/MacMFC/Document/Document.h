#pragma once

// CDocument: the base of the program's documents. It keeps the document's
// identity (title and full path), its template, the views that show it and
// three flags, and runs the open, save, close and save-prompt protocol; the
// derived documents read and write their own formats inside it.
//
// Ownership: a template creates the document and lists it; the document
// deletes itself when it closes or loses its last view while m_bAutoDelete
// is set. Views and frames are borrowed and reached through the installed
// document windows (DocumentWindows.h). Saves go through a temporary file
// and an atomic rename (GetFile): a failed save leaves the old file as it
// was. GUI thread only.

#include "Mac/MacMFC/Collections/PtrList.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Collections/TypedPtrList.h"
#include "Mac/MacMFC/Windows/CmdTarget.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"

namespace ov {

class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CMenu;
class CView;
class ICommandActions;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    // Lets go of every view (clearing its document pointer, without
    // OnChangedViewList) and leaves the template's list.
    ~CDocument() override;

    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The document's own maps first, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetPathName() const { return m_strPathName; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Stores the title, then renumbers the frames (their captions follow).
    virtual void SetTitle(LPCSTR lpszTitle);
    // Stores the absolute form of the path, clears m_bEmbedded, takes the
    // file title (name without folder and extension) as title and, with
    // bAddToMRU, adds the path to the application's recent-file list. A path
    // of MAX_PATH bytes or more, or one that cannot be made absolute, raises
    // a CFileException (badPath) and changes nothing. An absolute path is
    // stored as it is.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    // ---- views ----
    virtual POSITION GetFirstViewPosition() const;
    // The view at the position; the position moves on (none after the last).
    virtual CView* GetNextView(POSITION& rPosition) const;
    // Closes the document when the last view went and m_bAutoDelete is set;
    // otherwise renumbers the frames.
    virtual void OnChangedViewList();
    // Appends the view, sets its document pointer, OnChangedViewList.
    void AddView(CView* pView);
    // Removes the view, clears its document pointer, OnChangedViewList.
    void RemoveView(CView* pView);
    // CView::OnUpdate on every view but the sender, in list order.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // ---- contents, open, save, close ----
    // Does nothing; derived documents empty their data.
    virtual void DeleteContents();
    // DeleteContents, empty path, modified flag cleared; TRUE.
    virtual BOOL OnNewDocument();
    // Checks that the file can be opened, resets the document and lets
    // Serialize read a file that is not empty. A failure is reported to the
    // user; FALSE.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // FALSE: derived documents write their files (through GetFile).
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Destroys the frames of the views, DeleteContents, and deletes the
    // document when m_bAutoDelete is set.
    virtual void OnCloseDocument();
    // Tells the user why the file could not be loaded (bSaving FALSE) or
    // saved: the exception's own message, else the prompt of the cause or
    // of nIDPDefault with the file title for "%1". A CUserException has been
    // reported already and shows nothing.
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // A new file object opened on the path, owned by the caller, or none
    // with *pError filled. Opened to write a new version (modeCreate without
    // modeNoTruncate), the file is a temporary one beside the target that
    // ReleaseFile renames onto it; the target is never written in place.
    virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    // Aborts (bAbort) or closes the file, then deletes it. Closing a new
    // version puts it in place and may raise a CFileException; the file is
    // deleted in every case.
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // ---- closing frames and saving ----
    // TRUE when another numbered frame still shows the document; otherwise
    // the answer of SaveModified.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // For a modified document asks "Save changes to %1?" with Yes, No and
    // Cancel: Yes gives the save's result, No TRUE, Cancel FALSE. TRUE when
    // the document is not modified.
    virtual BOOL SaveModified();
    // Does nothing.
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Saves under the path; with none or "" asks for a name first (the
    // current path, else a name made from the title and the template's
    // extension, is proposed). With bReplace the document takes the new
    // path. A failed save never removes or changes a file that existed
    // before it. FALSE when the user cancels or the save fails.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // Saves under the current path; asks for a name (proposing the current
    // path) when the file is missing, unreadable or read-only.
    virtual BOOL DoFileSave();
    // Numbers the frames that show the document (0 for a single frame) and
    // updates their titles.
    virtual void UpdateFrameCounts();
    // None: frames use their own menu and accelerators.
    virtual CMenu* GetDefaultMenu();
    virtual HACCEL GetDefaultAccelerator();
    // Does nothing; called by the template's idle step.
    virtual void OnIdle();
    // OnCloseDocument.
    virtual void OnFinalRelease();

    // ---- commands ----
    // SaveModified, then OnCloseDocument when it allows.
    virtual void OnFileClose();
    // DoFileSave.
    virtual void OnFileSave();
    // DoSave with no path: asks for the name.
    virtual void OnFileSaveAs();

    // The document's command table: registers document-kind entries, for
    // any CDocument as target, for Close (57602), Save (57603) and Save As
    // (57604), each calling its virtual handler; the update handler is the
    // registry's default one.
    static void RegisterCommands(ICommandActions& actions);

    CString m_strTitle;
    CString m_strPathName;
    // The template that lists the document; none until it is added. Not owned.
    CDocTemplate* m_pDocTemplate = nullptr;
    // The views, in attachment order. Not owned.
    CTypedPtrList<CPtrList, CView*> m_viewList{10};
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

private:
    // The frame of the view, or none.
    static CFrameWnd* GetViewFrame(CView* pView);
};

} // namespace ov
