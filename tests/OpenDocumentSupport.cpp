/*
 * Swaps the application's document templates for test ones while a scope lives, and supplies the
 * text document they create. The constructor remembers the manager's templates and empties its
 * list before adding its own; the destructor closes and deletes what was added, then refills the
 * list in the old order. The list of paths read is shared by all the text documents and starts
 * empty with each scope.
 */
#include "OpenDocumentSupport.h"

#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "UI/Frames/ChildFrame.h"
#include "UI/MultiExtDocTemplate.h"

#include "UI/BlankView.h"

#include <QtCore/QFile>

#include <algorithm>

namespace ov {
namespace test {

IMPLEMENT_DYNCREATE(CTextFileDoc, CDocument)

std::vector<std::string> CTextFileDoc::s_reads;

BOOL CTextFileDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    QFile file(QString::fromUtf8(lpszPathName));
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    m_text = file.readAll();
    // Recorded only after a successful open, so a failed one leaves the text, the list and the
    // modified flag as they were.
    s_reads.emplace_back(lpszPathName);
    SetModifiedFlag(FALSE);
    return TRUE;
}

TemplateScope::TemplateScope(CWinApp& app, std::initializer_list<UINT> resourceIds) : m_app(app)
{
    for (POSITION position = app.GetFirstDocTemplatePosition(); position != nullptr;)
        m_saved.push_back(app.GetNextDocTemplate(position));
    if (app.m_pDocManager != nullptr)
        app.m_pDocManager->m_templateList.RemoveAll();
    for (const UINT id : resourceIds) {
        CDocTemplate* pTemplate = nullptr;
        // Only the first pass finds the list empty, so three ids give one score template and two
        // plain ones.
        if (m_templates.empty())
            pTemplate = new COrvellaMultiDocTemplate(id, RUNTIME_CLASS(CTextFileDoc), RUNTIME_CLASS(CChildFrame),
                                                     RUNTIME_CLASS(CBlankView));
        else
            pTemplate = new CMultiExtDocTemplate(id, RUNTIME_CLASS(CTextFileDoc), RUNTIME_CLASS(CChildFrame),
                                                 RUNTIME_CLASS(CBlankView));
        app.AddDocTemplate(pTemplate);
        m_templates.push_back(pTemplate);
    }
    CTextFileDoc::s_reads.clear();
}

TemplateScope::~TemplateScope()
{
    std::vector<CDocTemplate*> added;
    for (POSITION position = m_app.GetFirstDocTemplatePosition(); position != nullptr;)
        added.push_back(m_app.GetNextDocTemplate(position));
    m_app.m_pDocManager->m_templateList.RemoveAll();
    for (CDocTemplate* pTemplate : added) {
        if (std::find(m_saved.begin(), m_saved.end(), pTemplate) != m_saved.end())
            continue;
        // Documents go before their template, since each points back to it through GetDocTemplate.
        pTemplate->CloseAllDocuments(TRUE);
        if (pTemplate->m_bAutoDelete)
            delete pTemplate;
    }
    for (CDocTemplate* pTemplate : m_saved)
        m_app.m_pDocManager->m_templateList.AddTail(pTemplate);
}

int TemplateScope::IndexOf(const CDocument* pDocument) const
{
    const auto found = std::find(m_templates.begin(), m_templates.end(), pDocument->GetDocTemplate());
    return found != m_templates.end() ? static_cast<int>(found - m_templates.begin()) : -1;
}

} // namespace test
} // namespace ov
