/*
 * Keeps a list box's tab stops, installs its item delegate and answers the messages a parent
 * reflects back to it. OnChildNotify unpacks each owner-draw or keyboard message and passes it to
 * the handler of the same purpose. SetTabStops stores its copy first and then reports through
 * OnTabStopsChanged. The On... hooks at the end are neutral defaults that do nothing and answer 0.
 */
#include "Mac/MacMFC/Controls/ListBox.h"

#include "Mac/MacMFC/Controls/ControlKitServices.h"

#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QListWidget>

#include <algorithm>

// Tab stops, owner drawing, reflected messages and the subclass hooks of
// list boxes.

namespace ov {

// A null array is accepted only with a count of 0, which empties the stored stops. The hook runs
// after the copy is made, so it already sees the new stops, and its answer is the result of the
// call.
BOOL CListBox::SetTabStops(int nTabStops, LPINT rgTabStops)
{
    if (nTabStops < 0 || (rgTabStops == nullptr && nTabStops > 0))
        return FALSE;
    m_tabStops.assign(rgTabStops, rgTabStops + nTabStops);
    return static_cast<BOOL>(OnTabStopsChanged(static_cast<WPARAM>(nTabStops), reinterpret_cast<LPARAM>(rgTabStops)));
}

int CListBox::GetTabStopCount() const
{
    return static_cast<int>(m_tabStops.size());
}

// A count above the stored number copies nothing rather than a part: with three stops, asking for
// 2 yields the first two and asking for 4 leaves the buffer untouched.
void CListBox::GetTabStops(int nCount, LPINT rgTabStops) const
{
    if (rgTabStops == nullptr || nCount < 0 || nCount > GetTabStopCount())
        return;
    std::copy(m_tabStops.begin(), m_tabStops.begin() + nCount, rgTabStops);
}

void CListBox::InstallItemDelegate()
{
    QListWidget* listWidget = GetListWidget();
    if (listWidget == nullptr)
        return;
    std::unique_ptr<QAbstractItemDelegate> previous = std::move(m_pDelegate);
    // A Qt view does not take ownership of its delegate, so this member has to keep the object
    // alive for as long as the view uses it.
    m_pDelegate.reset(AfxNewListBoxDelegate(this));
    // The widget lets go of the previous delegate before it is deleted.
    listWidget->setItemDelegate(m_pDelegate.get());
}

// Drawing, measuring and deleting have no answer, so they return at once and leave *pResult as it
// was. Comparison and key messages go on to the end, where their answer is stored if the caller
// gave a place for it.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        return TRUE;
    case WM_COMPAREITEM:
        result = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case WM_VKEYTOITEM:
        // Win32 packs the key into the low word of wParam and the caret index into the high word.
        result = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_CHARTOITEM:
        result = CharToItem(LOWORD(wParam), HIWORD(wParam));
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}

// The drawing is handed to the parent under this control's ID; without a parent nothing is drawn.
void CListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (CWnd* pParent = GetParent())
        pParent->OnDrawItem(GetDlgCtrlID(), lpDrawItemStruct);
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT)
{
}

int CListBox::VKeyToItem(UINT, UINT)
{
    Default();
    return 0;
}

int CListBox::CharToItem(UINT, UINT)
{
    Default();
    return 0;
}

LRESULT CListBox::OnTabStopsChanged(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CListBox::OnAddItemHook(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CListBox::OnItemInserted(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CListBox::OnItemDeleting(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CListBox::OnContentReset(WPARAM, LPARAM)
{
    return 0;
}

} // namespace ov
