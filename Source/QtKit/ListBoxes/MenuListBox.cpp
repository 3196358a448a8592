/*
 * Turns pointer positions into a selection that runs from row 0 to the row under the pointer.
 * SubscribeMouseButtons must run once the list widget exists, or the handlers get no input from
 * it. Moves and releases first update the selection and the hover row, then call the owner.
 */
#include "QtKit/ListBoxes/MenuListBox.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <QtCore/QEvent>
#include <QtWidgets/QListWidget>

#include <algorithm>

namespace ov {

IMPLEMENT_DYNAMIC(CMenuListBox, CListBox)

BEGIN_MESSAGE_MAP(CMenuListBox, CListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMenuListBox::CMenuListBox() = default;

CMenuListBox::~CMenuListBox() = default;

void CMenuListBox::SubscribeMouseButtons()
{
    QListWidget* list = GetListWidget();
    if (list == nullptr)
        return;
    // Moves without a button held select too, as in a menu.
    list->viewport()->setMouseTracking(true);
    // A scroll area's mouse events arrive at its viewport, so the filter goes there.
    InstallMessageFilter({QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseMove},
                         list->viewport());
}

void CMenuListBox::SelectToPoint(CPoint point)
{
    QListWidget* list = GetListWidget();
    const int nCount = GetCount();
    if (list == nullptr || nCount == 0)
        return;
    // Otherwise each setSelected call below could emit its own selection signal.
    const OVQtSignalBlocker blocker(list);
    if (point.y < 0) {
        for (int nIndex = 0; nIndex < nCount; ++nIndex)
            list->item(nIndex)->setSelected(false);
        return;
    }
    const int nItemHeight = GetItemHeight(0);
    const int nTop = std::max(GetTopIndex(), 0);
    // Row 0's height stands for all rows: with height 20, y 50 and top row 3 this gives 2 + 3 = 5,
    // cut to 3 in a list of 4.
    int nHover = (nItemHeight > 0 ? point.y / nItemHeight : 0) + nTop;
    if (nHover >= nCount - 1)
        nHover = nCount - 1;
    m_nHoverIndex = nHover;
    for (int nIndex = 0; nIndex < nCount; ++nIndex)
        list->item(nIndex)->setSelected(nIndex <= nHover);
}

void CMenuListBox::OnLButtonDown(UINT, CPoint)
{
    SetMessageHandled(TRUE);
}

void CMenuListBox::OnLButtonUp(UINT, CPoint point)
{
    SelectToPoint(point);
    if (m_pOwner != nullptr && GetCount() > 0)
        m_pOwner->ApplySteps();
    Default();
}

void CMenuListBox::OnMouseMove(UINT nFlags, CPoint point)
{
    SelectToPoint(point);
    if (m_pOwner != nullptr && GetCount() > 0) {
        if (point.y < 0)
            m_pOwner->OnMenuListMouseMove(0, CPoint(0, 0));
        else
            m_pOwner->OnMenuListMouseMove(nFlags, CPoint(-1, m_nHoverIndex));
    }
    Default();
}

} // namespace ov
