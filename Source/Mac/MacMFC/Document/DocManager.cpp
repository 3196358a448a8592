/*
 * Holds the templates in one list and walks it to save, close, count and match documents, asking
 * each template about its own. Templates arrive through AddDocTemplate, either singly or drained
 * from the static list by a call with null. The order of the list matters: it decides which
 * template is asked first and which one MatchDocTemplate falls back on.
 */
#include "Mac/MacMFC/Document/DocManager.h"

#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/Document.h"

namespace ov {

IMPLEMENT_DYNAMIC(CDocManager, CObject)

BOOL CDocManager::bStaticInit = TRUE;
CDocManager* CDocManager::pStaticDocManager = nullptr;
CTypedPtrList<CPtrList, CDocTemplate*>* CDocManager::pStaticList = nullptr;

CDocManager::~CDocManager()
{
    // The entry leaves the list before Find looks for another one, so the last duplicate does the
    // deleting: with A, B, A the first A is skipped, then B and the second A are deleted.
    while (!m_templateList.IsEmpty()) {
        CDocTemplate* pTemplate = m_templateList.RemoveHead();
        // A template added twice is deleted once.
        if (pTemplate->m_bAutoDelete && m_templateList.Find(pTemplate) == nullptr)
            delete pTemplate;
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate != nullptr) {
        pTemplate->LoadTemplate();
        m_templateList.AddTail(pTemplate);
        return;
    }
    if (pStaticList != nullptr) {
        // Each recursive call with a template takes the branch above, so the static order is kept.
        while (!pStaticList->IsEmpty())
            AddDocTemplate(pStaticList->RemoveHead());
        delete pStaticList;
        pStaticList = nullptr;
    }
    bStaticInit = FALSE;
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& rPos) const
{
    if (rPos == nullptr)
        return nullptr;
    return m_templateList.GetNext(rPos);
}

void CDocManager::RegisterShellFileTypes(BOOL)
{
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR)
{
    return nullptr;
}

BOOL CDocManager::SaveAllModified()
{
    POSITION position = GetFirstDocTemplatePosition();
    while (position != nullptr) {
        // Templates before the refusing one have already been asked, and what they saved stays
        // saved.
        if (!GetNextDocTemplate(position)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION position = GetFirstDocTemplatePosition();
    // The position has moved on before the template starts closing its documents.
    while (position != nullptr)
        GetNextDocTemplate(position)->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount()
{
    int nCount = 0;
    POSITION templatePosition = GetFirstDocTemplatePosition();
    while (templatePosition != nullptr) {
        CDocTemplate* pTemplate = GetNextDocTemplate(templatePosition);
        POSITION docPosition = pTemplate->GetFirstDocPosition();
        while (docPosition != nullptr) {
            // Called only to advance docPosition; the document itself is not needed.
            pTemplate->GetNextDoc(docPosition);
            ++nCount;
        }
    }
    return nCount;
}

BOOL CDocManager::OnDDECommand(LPSTR)
{
    return FALSE;
}

void CDocManager::OnFileNew()
{
}

void CDocManager::OnFileOpen()
{
}

CDocTemplate* CDocManager::MatchDocTemplate(LPCSTR lpszPathName, CDocument*& rpDocMatch) const
{
    rpDocMatch = nullptr;
    POSITION position = GetFirstDocTemplatePosition();
    while (position != nullptr) {
        CDocTemplate* pTemplate = GetNextDocTemplate(position);
        CDocument* pDocMatch = nullptr;
        const CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszPathName, pDocMatch);
        // Relies on the order of the Confidence values. The first answer above the limit ends the
        // search, even if a later template would answer higher.
        if (match > CDocTemplate::yesAttemptForeign) {
            if (match == CDocTemplate::yesAlreadyOpen)
                rpDocMatch = pDocMatch;
            return pTemplate;
        }
    }
    // The fallback leaves rpDocMatch null.
    return m_templateList.IsEmpty() ? nullptr : m_templateList.GetHead();
}

} // namespace ov
