#pragma once

// CDocManager: the application's document templates in registration order,
// with save and close over all of their documents and the file-name prompt
// of Save As. The application object owns its manager (CWinApp::
// m_pDocManager); the manager deletes the templates whose m_bAutoDelete is
// set. GUI thread only.
//
// Templates built while bStaticInit is set (before CWinApp::InitApplication)
// wait in pStaticList; the application adopts pStaticDocManager and drains
// the list into it with AddDocTemplate(nullptr).

#include "Mac/MacMFC/Collections/PtrList.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Collections/TypedPtrList.h"
#include "Mac/MacMFC/Object.h"

#include <QtCore/QString>

namespace ov {

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager() = default;
    ~CDocManager() override;

    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // Loads the template's strings and appends it (a template added twice
    // is listed twice). With none: adds every template of the static list,
    // deletes the list and ends static registration.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual POSITION GetFirstDocTemplatePosition() const;
    virtual CDocTemplate* GetNextDocTemplate(POSITION& rPos) const;
    // The program registers no file types with the desktop: does nothing.
    virtual void RegisterShellFileTypes(BOOL bCompat);
    // None: the application's own open operation chooses the template
    // (MatchDocTemplate).
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    // SaveAllModified of each template: FALSE at the first FALSE.
    virtual BOOL SaveAllModified();
    // CloseAllDocuments of each template.
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual int GetOpenDocumentCount();
    // Asks for a file name in a file dialog that starts at rFileName (an
    // absolute path as it is, any other name in the user's documents
    // folder) and offers the filters of the template, or of every template
    // without one. bOpenFileDialog picks an open dialog over a save dialog;
    // the title id and the flags are not used. rFileName becomes the chosen
    // path; FALSE (and an empty name) when the user cancels.
    virtual BOOL DoPromptFileName(CString& rFileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // No command server: FALSE.
    virtual BOOL OnDDECommand(LPSTR lpszCommand);
    // Do nothing; the application's own handlers open and create documents.
    virtual void OnFileNew();
    virtual void OnFileOpen();

    // The template that opens the path, as the application's open operation
    // chooses it: the first, in registration order, whose MatchDocType
    // answers above yesAttemptForeign, else the first template; none without
    // templates. rpDocMatch is the open document of the path when that
    // template answered yesAlreadyOpen, else none.
    CDocTemplate* MatchDocTemplate(LPCSTR lpszPathName, CDocument*& rpDocMatch) const;

    // The file-dialog filter of the template (of every template with none,
    // in registration order): the filter names (field 3) of the templates
    // that have a name and extensions (field 4), joined by ";;". A name
    // without a pattern list in parentheses gets one made from the
    // extensions, so that the filter shows the template's files.
    QString GetFileDialogFilter(CDocTemplate* pTemplate) const;

    CTypedPtrList<CPtrList, CDocTemplate*> m_templateList{10};

    // Static registration: set while the program starts, cleared once the
    // application has taken the static templates over.
    static BOOL bStaticInit;
    static CDocManager* pStaticDocManager;
    // The templates built during static registration; not owned.
    static CTypedPtrList<CPtrList, CDocTemplate*>* pStaticList;
};

} // namespace ov
