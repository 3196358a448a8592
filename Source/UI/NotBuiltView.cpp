#include "UI/NotBuiltView.h"

#include "Mac/MacMFC/App/NotImplementedBox.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

IMPLEMENT_DYNCREATE(CNotBuiltView, CScrollView)
IMPLEMENT_DYNCREATE(CNotBuiltDocument, CDocument)

namespace {

constexpr char kNotBuiltText[] = "Not implemented yet.";
constexpr int kTextMargin = 8;

} // namespace

void CNotBuiltView::OnDraw(CDC* pDC)
{
    pDC->TextOut(kTextMargin, kTextMargin, kNotBuiltText, static_cast<int>(sizeof(kNotBuiltText) - 1));
}

BOOL CNotBuiltDocument::OnNewDocument()
{
    NotImplementedWarn("CNotBuiltDocument: the page-image document", __FILE__, __LINE__);
    AfxNotImplementedBox();
    return FALSE;
}

BOOL CNotBuiltDocument::OnOpenDocument(LPCSTR)
{
    return OnNewDocument();
}

} // namespace ov
