// CWinApp: the forwarders to the document manager and the adoption of the
// templates built while the program started.

#include "Mac/MacMFC/Threads/WinApp.h"

#include "Mac/MacMFC/Document/DocManager.h"

namespace ov {

// Without a manager the answer is null, the same value a caller must already expect when no
// document opens.
CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

// Settles which of two managers survives: the static one is adopted if the application has none,
// and deleted if it already has its own.
BOOL CWinApp::InitApplication()
{
    if (CDocManager::pStaticDocManager != nullptr) {
        if (m_pDocManager == nullptr)
            m_pDocManager = CDocManager::pStaticDocManager;
        else
            delete CDocManager::pStaticDocManager;
        // Cleared on both paths, because the object is now either the application's or gone;
        // otherwise ReleaseStaticDocTemplates would delete it a second time.
        CDocManager::pStaticDocManager = nullptr;
    }
    if (m_pDocManager != nullptr)
        m_pDocManager->AddDocTemplate(nullptr);
    else
        CDocManager::bStaticInit = FALSE;
    return TRUE;
}

BOOL CWinApp::SaveAllModified()
{
    // TRUE without a manager: no document exists that could refuse, so a caller asking whether it
    // may go on is not held up.
    return m_pDocManager != nullptr ? m_pDocManager->SaveAllModified() : TRUE;
}

BOOL CWinApp::OnDDECommand(LPSTR lpszCommand)
{
    return m_pDocManager != nullptr ? m_pDocManager->OnDDECommand(lpszCommand) : FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The manager is created with the first template, so a program that adds none keeps a null
    // pointer and the other forwarders give their fallback answers.
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager != nullptr)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    if (m_pDocManager == nullptr)
        return FALSE;
    return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

// Without a manager rPosition is left as it was, so a loop must start from
// GetFirstDocTemplatePosition, whose null then stops it before the first step.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const
{
    return m_pDocManager != nullptr ? m_pDocManager->GetNextDocTemplate(rPosition) : nullptr;
}

void CWinApp::ReleaseStaticDocTemplates()
{
    // Deleting null does nothing, and both pointers are cleared after their delete, so a second
    // call is harmless.
    delete CDocManager::pStaticList;
    CDocManager::pStaticList = nullptr;
    delete CDocManager::pStaticDocManager;
    CDocManager::pStaticDocManager = nullptr;
}

} // namespace ov
