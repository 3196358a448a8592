/*
 * Draws a fixed notice instead of document content.
 */
#include "UI/NotBuiltView.h"

#include "Mac/MacMFC/GDI/DC.h"

namespace ov {

IMPLEMENT_DYNCREATE(CNotBuiltView, CScrollView)

namespace {

constexpr char kNotBuiltText[] = "Not implemented yet.";
constexpr int kTextMargin = 8;

} // namespace

void CNotBuiltView::OnDraw(CDC* pDC)
{
    // The array's 21 bytes include the ending null, so 20 characters are drawn.
    pDC->TextOut(kTextMargin, kTextMargin, kNotBuiltText, static_cast<int>(sizeof(kNotBuiltText) - 1));
}

} // namespace ov
