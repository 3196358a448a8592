/*
 * Makes a plain widget under the parent's window and binds it to the view before the base class's
 * OnCreate runs.
 */
#include "UI/BlankView.h"

#include <QtWidgets/QWidget>

namespace ov {
namespace test {

IMPLEMENT_DYNCREATE(CBlankView, CView)

int CBlankView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    auto* widget = new QWidget(GetParent()->GetSafeHwnd());
    m_hWnd = widget;
    m_bOwnsWidget = TRUE;
    BindWidget();
    return CView::OnCreate(lpCreateStruct);
}

void CBlankView::OnDraw(CDC*)
{
}

} // namespace test
} // namespace ov
