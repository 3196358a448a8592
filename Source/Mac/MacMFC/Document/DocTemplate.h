#pragma once

// CDocTemplate: ties one kind of document to its frame and view classes and
// to a resource id whose string-table entry describes the kind in seven
// fields separated by line feeds (window title, document name, new-file
// name, filter name, filter extensions separated by ";", file type id, file
// type name). It creates documents and frames; CMultiDocTemplate adds the
// list of open documents and the open-or-new step.
//
// A template built while CDocManager::bStaticInit is set waits in the static
// list until the application adopts it and is never deleted by the manager;
// later templates belong to the document manager they are added to.
// GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Windows/CmdTarget.h"

namespace ov {

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex {
        windowTitle = 0,
        docName = 1,
        fileNewName = 2,
        filterName = 3,
        filterExt = 4,
        regFileTypeId = 5,
        regFileTypeName = 6,
    };

    // The answers of MatchDocType.
    enum Confidence {
        noAttempt = 0,
        maybeAttemptForeign = 1,
        maybeAttemptNative = 2,
        yesAttemptForeign = 3, // the path is no file of this kind, but may be tried
        yesAttemptNative = 4,  // the path's extension is the template's
        yesAlreadyOpen = 5,    // a document of the template has the path
    };

    ~CDocTemplate() override = 0;

    // The template's own maps.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Reads the document strings from the string table while they are empty.
    virtual void LoadTemplate();
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    // Makes the template the document's template.
    virtual void AddDocument(CDocument* pDoc);
    // Clears the document's template pointer.
    virtual void RemoveDocument(CDocument* pDoc);
    // Field nIndex of the document strings: FALSE (and an empty result) when
    // there are fewer fields; TRUE also for an empty field.
    virtual BOOL GetDocString(CString& rString, DocStringIndex nIndex) const;
    // yesAlreadyOpen with rpDocMatch set when an open document of the
    // template has the path (the two compared by their canonical forms, case
    // kept); yesAttemptNative when the path's extension equals the whole
    // filter-extension field, ignoring case; yesAttemptForeign otherwise.
    virtual Confidence MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch);
    // A new document of the template's class, added to the template; none
    // when there is no class or it cannot be created.
    virtual CDocument* CreateNewDocument();
    // A new frame of the template's class, loaded with a creation context for
    // the document and the view class; none on failure (nothing is left).
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    // Puts the frame into the main window's MDI area, styles it and runs the
    // frame's initial update; then the area's stored arrangement applies.
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // SaveModified on each document: FALSE at the first FALSE.
    virtual BOOL SaveAllModified();
    // OnCloseDocument on each document. bEndSession is not consulted.
    virtual void CloseAllDocuments(BOOL bEndSession);
    // Opens the path in a new document, or makes a new empty one (path none).
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // Titles a new document.
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    // CDocument::OnIdle on each document.
    virtual void OnIdle();

    BOOL m_bAutoDelete = TRUE;
    UINT m_nIDResource = 0;
    const CRuntimeClass* m_pDocClass = nullptr;
    const CRuntimeClass* m_pFrameClass = nullptr;
    const CRuntimeClass* m_pViewClass = nullptr;
    CString m_strDocStrings;

protected:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
};

} // namespace ov
