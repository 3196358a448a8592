/*
 * Reads and changes the selection of a list box directly on its QListWidget, so no second copy of
 * the selection can get out of step. The caret is separate: it lives in a dynamic property of the
 * widget, and the current row stands in until one is set. Calls that change the selection block
 * the widget's signals, so that a change made by the program is not announced like one made by the
 * user.
 */
#include "Mac/MacMFC/Controls/ListBox.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtCore/QVariant>
#include <QtWidgets/QListWidget>

#include <algorithm>

// The selection and the caret of list boxes.

namespace ov {

namespace {

// The widget property that holds the caret index.
constexpr char kCaretProperty[] = "LBCI";

} // namespace

// Answers only when exactly one item is selected; none or several give LB_ERR.
int CListBox::GetCurSel() const
{
    const QListWidget* listWidget = GetListWidget();
    if (listWidget == nullptr || listWidget->selectedItems().size() != 1)
        return LB_ERR;
    return listWidget->currentRow();
}

// Success is 0, not the index. -1 removes the selection, but an empty list answers LB_ERR even for
// that.
int CListBox::SetCurSel(int nSelect)
{
    QListWidget* listWidget = GetListWidget();
    if (!IsWindow(m_hWnd) || listWidget == nullptr || listWidget->count() == 0 || nSelect < -1 ||
        nSelect >= listWidget->count())
        return LB_ERR;
    const OVQtSignalBlocker blocker(listWidget);
    if (nSelect == -1) {
        listWidget->clearSelection();
        // clearSelection leaves the current item in place. Without this reset GetCaretIndex would
        // go on reporting the old row when no caret has been stored.
        listWidget->setCurrentRow(-1);
    } else {
        listWidget->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    }
    return 0;
}

int CListBox::GetSel(int nIndex) const
{
    const QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr)
        return LB_ERR;
    return item->isSelected() ? 1 : 0;
}

// An index of -1 addresses the whole list. On an empty list the loop then runs from 0 to -1, so
// nothing changes and the result is still 1.
int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    QListWidget* listWidget = GetListWidget();
    if (listWidget == nullptr || nIndex < -1 || nIndex >= listWidget->count())
        return LB_ERR;
    const OVQtSignalBlocker blocker(listWidget);
    const int first = nIndex == -1 ? 0 : nIndex;
    const int last = nIndex == -1 ? listWidget->count() - 1 : nIndex;
    for (int row = first; row <= last; ++row)
        listWidget->item(row)->setSelected(bSelect != FALSE);
    return 1;
}

// Rows are clipped to the list, but the result counts the range as requested: in a list of 5
// items, 3 to 9 changes rows 3 and 4 and returns 7. A reversed range changes nothing and returns
// 0.
int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
{
    QListWidget* listWidget = GetListWidget();
    if (listWidget == nullptr)
        return LB_ERR;
    if (nLastItem < nFirstItem)
        return 0;
    const OVQtSignalBlocker blocker(listWidget);
    const int last = std::min(nLastItem, listWidget->count() - 1);
    for (int row = std::max(nFirstItem, 0); row <= last; ++row)
        listWidget->item(row)->setSelected(bSelect != FALSE);
    return static_cast<int>(static_cast<long long>(nLastItem) - nFirstItem + 1);
}

int CListBox::GetSelCount() const
{
    const QListWidget* listWidget = GetListWidget();
    return listWidget != nullptr ? listWidget->selectedItems().size() : LB_ERR;
}

// Rows are scanned from the top, so the indexes come out in ascending order. Selected rows beyond
// nMaxItems are dropped, and the result is the number written, not the number selected.
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
    const QListWidget* listWidget = GetListWidget();
    if (listWidget == nullptr || (rgIndex == nullptr && nMaxItems > 0))
        return LB_ERR;
    int written = 0;
    for (int row = 0; row < listWidget->count() && written < nMaxItems; ++row) {
        if (listWidget->item(row)->isSelected())
            rgIndex[written++] = row;
    }
    return written;
}

int CListBox::GetCaretIndex() const
{
    const QListWidget* listWidget = GetListWidget();
    if (listWidget == nullptr)
        return LB_ERR;
    const QVariant caret = listWidget->property(kCaretProperty);
    // A property that was never set reads as an invalid QVariant, not an int. Once set, the stored
    // caret wins over the current row, even after that row moves.
    if (caret.userType() == QMetaType::Int)
        return caret.toInt();
    return listWidget->currentRow();
}

// The index is stored as given, without a range check, and neither the current row nor the
// selection moves with it.
int CListBox::SetCaretIndex(int nIndex, BOOL)
{
    if (QListWidget* listWidget = GetListWidget())
        listWidget->setProperty(kCaretProperty, nIndex);
    return 0;
}

} // namespace ov
