/*
 * Selects rows, walks through the selected ones and finds rows by text. The state is read from
 * Qt's selection model on each call, through IsRowSelected, so changes between two calls are seen
 * by the next. GetNextItem is the basic scan: GetFirstSelectedItemPosition starts a walk with it
 * and GetNextSelectedItem carries the walk on.
 */
#include "Mac/MacMFC/Controls/ListCtrl.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QTableWidget>

#include <algorithm>

// The selection and searches of list controls. A row counts as selected
// when its column-0 cell is.

namespace ov {

namespace {

// A position is 1 + a row (0 stands for none).
POSITION PositionOfRow(int nRow)
{
    // The offset keeps row 0 apart from the null position: row 0 becomes 1, row 4 becomes 5, and
    // RowOfPosition takes the 1 off again.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(nRow) + 1);
}

int RowOfPosition(POSITION pos)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(pos) - 1);
}

} // namespace

bool CListCtrl::IsRowSelected(int nItem) const
{
    const QTableWidget* table = GetTable();
    if (table == nullptr || table->columnCount() == 0)
        return false;
    const QItemSelectionModel* selection = table->selectionModel();
    return selection != nullptr && selection->isSelected(table->model()->index(nItem, 0));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    QTableWidget* table = GetTable();
    if (table == nullptr || nItem < -1 || nItem >= table->rowCount())
        return FALSE;
    // A valid request with nothing to do counts as success. This also catches -1 on an empty list,
    // where the last row below would come out as -1.
    if ((nMask & LVIS_SELECTED) == 0 || table->columnCount() == 0 || table->rowCount() == 0)
        return TRUE;
    const int first = nItem == -1 ? 0 : nItem;
    const int last = nItem == -1 ? table->rowCount() - 1 : nItem;
    const QItemSelection cells(table->model()->index(first, 0),
                               table->model()->index(last, table->columnCount() - 1));
    const OVQtSignalBlocker blocker(table);
    // Both commands leave the other rows as they are. To have row 3 alone selected, deselect with
    // -1 first and then select 3.
    table->selectionModel()->select(cells, (nState & LVIS_SELECTED) != 0 ? QItemSelectionModel::Select
                                                                          : QItemSelectionModel::Deselect);
    return TRUE;
}

UINT CListCtrl::GetSelectedCount() const
{
    UINT count = 0;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (IsRowSelected(row))
            ++count;
    }
    return count;
}

// The scan begins after nItem, which is not itself tested; -1 or anything lower starts at row 0.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    if ((nFlags & LVNI_SELECTED) == 0)
        return -1;
    for (int row = std::max(nItem, -1) + 1; row < GetItemCount(); ++row) {
        if (IsRowSelected(row))
            return row;
    }
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 ? PositionOfRow(row) : nullptr;
}

// With rows 2 and 5 selected the walk starts at position 3; the first call returns 2 and moves to
// position 6, the second returns 5 and ends with null. A position is only a row number, so
// deleting rows during the walk makes it point at a different row.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    if (pos == nullptr)
        return -1;
    const int row = RowOfPosition(pos);
    const int next = GetNextItem(row, LVNI_SELECTED);
    pos = next >= 0 ? PositionOfRow(next) : nullptr;
    return row;
}

int CListCtrl::FindItem(const LVFINDINFO* pFindInfo, int nStart) const
{
    const QTableWidget* table = GetTable();
    if (table == nullptr || pFindInfo == nullptr || pFindInfo->psz == nullptr)
        return -1;
    const QString wanted = QString::fromUtf8(pFindInfo->psz);
    const bool partial = (pFindInfo->flags & LVFI_PARTIAL) != 0;
    // Columns form the outer loop, so a match in column 0 at row 9 wins over one in column 1 at
    // row 2. The search does not wrap round to rows at or before nStart.
    for (int column = 0; column < table->columnCount(); ++column) {
        for (int row = std::max(nStart, -1) + 1; row < table->rowCount(); ++row) {
            const QTableWidgetItem* cell = table->item(row, column);
            if (cell == nullptr)
                continue;
            const QString text = cell->text();
            // An empty search text is contained in every text, so a partial search for it stops at
            // the first existing cell.
            if (partial ? text.contains(wanted, Qt::CaseInsensitive) : text == wanted)
                return row;
        }
    }
    return -1;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE, DWORD_PTR)
{
    return FALSE;
}

} // namespace ov
