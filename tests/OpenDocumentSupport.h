#pragma once

// Stand-ins for the tests that open files by name through the application:
// a document that reads its file as text and records every read, and a
// scope that gives the application's document manager test templates of the
// program's template classes in place of the ones it had.

#include "Mac/MacMFC/Document/Document.h"

#include <QtCore/QByteArray>

#include <initializer_list>
#include <string>
#include <vector>

namespace ov {

class CDocTemplate;
class CWinApp;

namespace test {

// Reads the whole file as its text; a file that cannot be read fails the
// open without a message.
class CTextFileDoc : public CDocument {
    DECLARE_DYNCREATE(CTextFileDoc)
public:
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;

    QByteArray m_text;
    // The paths read, in order, by every document.
    static std::vector<std::string> s_reads;
};

// The templates are built over CTextFileDoc, CChildFrame and CBlankView from
// the resource ids, the first as the score template, and replace the
// manager's own until the scope ends; the scope then closes their documents
// and deletes them and every other template added meanwhile, and puts the
// manager's own templates back.
class TemplateScope {
public:
    TemplateScope(CWinApp& app, std::initializer_list<UINT> resourceIds);
    ~TemplateScope();

    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;

    CDocTemplate* Template(std::size_t index) const { return m_templates.at(index); }
    // The index of the document's template, -1 when it is none of these.
    int IndexOf(const CDocument* pDocument) const;

private:
    CWinApp& m_app;
    std::vector<CDocTemplate*> m_saved;
    std::vector<CDocTemplate*> m_templates;
};

} // namespace test
} // namespace ov
