#pragma once

// CListCtrl: the window object of a report-style list (a QTableWidget, kind
// 'LCtr'). Row r is item r and column c its sub-item c; the cell of column 0
// holds the row's item data and selection state. Columns come from the
// widget's form (or InsertColumn). A cell holds a number (text that is a
// complete decimal integer) or a text.
// A new object has the kind tag 'LCtr' and no widget; Create builds a
// QTableWidget. CWnd::GetDlgItem makes no object for table widgets: code
// binds a member object or creates the control.
//
// Texts cross as UTF-8; text read back is always terminated and measured in
// bytes. Changes made here run with the widget's signals blocked; the
// control sends no notification (dialogs connect the table widget's
// item-selection-changed signal themselves). Results follow the Win32 list
// view: -1 or 0 report a bad row or a missing widget. GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

class QTableWidget;
class QTableWidgetItem;

namespace ov {

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CListCtrl();
    // Destroys the window first.
    ~CListCtrl() override;

    using CWnd::Create;
    using CWnd::CreateEx;
    // CWnd::Create with the class name "SysListView32", no window name.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Create, then on success the extended style is added; Create's result.
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QTableWidget without columns under the parent widget, selecting
    // whole rows.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // ---- columns and rows (ListCtrl.cpp) ----
    // A column with the heading at nCol (0 to the column count); its index,
    // -1 for another position or no widget. Format and width are not used.
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    int GetItemCount() const;
    // A row at nItem (0 to the count) whose every column gets an empty cell,
    // then SetItemText (row, 0, text); the row, -1 for another row.
    int InsertItem(int nItem, LPCSTR lpszItem);
    // InsertItem with the record's item number and text.
    int InsertItemRecord(const LVITEM* pItem);
    // SetItemText with the record's item, sub-item and text; TRUE (FALSE
    // without record).
    BOOL SetItem(const LVITEM* pItem);
    // TRUE; FALSE for a row outside the list.
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();

    // ---- cells (ListCtrl.cpp) ----
    // A text that is a complete decimal integer (an optional sign and
    // digits, within 32 bits) becomes the cell's number, any other text its
    // text. FALSE for a row or column outside the table.
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    // The cell's text as UTF-8: with a buffer, at most nLen - 1 bytes (never
    // a part of a character) and a terminating zero, returning the bytes
    // copied; without one, the text's whole length in bytes. A cell outside
    // the table reads as empty; nothing is written for nLen < 1.
    int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
    CString GetItemText(int nItem, int nSubItem) const;
    // The data kept in the row's column-0 cell; 0 for a row outside or
    // without data.
    DWORD_PTR GetItemData(int nItem) const;
    // TRUE; FALSE for a row outside the list or a table without columns.
    BOOL SetItemData(int nItem, DWORD_PTR dwData);

    // ---- selection (ListCtrlSelection.cpp) ----
    // With LVIS_SELECTED in the mask every cell of the row (of every row for
    // -1) is selected or deselected by the state's LVIS_SELECTED bit; other
    // states are ignored. TRUE; FALSE for a row below -1 or not below the
    // count.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // The number of rows whose column-0 cell is selected.
    UINT GetSelectedCount() const;
    // With LVNI_SELECTED, the first selected row after nItem; otherwise -1.
    int GetNextItem(int nItem, int nFlags) const;
    // 1 + the first selected row; none when no row is selected.
    POSITION GetFirstSelectedItemPosition() const;
    // The row at the position; the position moves to the next selected row
    // (none after the last). -1 for no position.
    int GetNextSelectedItem(POSITION& pos) const;
    // The first row after nStart with a cell whose text equals the record's
    // text (case matters), or holds it ignoring case with LVFI_PARTIAL;
    // matches are taken column by column. -1 for none or no record.
    int FindItem(const LVFINDINFO* pFindInfo, int nStart = -1) const;
    // Sorting through a comparison function is not provided: FALSE, the
    // rows stay as they are.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    // Does nothing here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // A reflected WM_DRAWITEM goes to DrawItem (TRUE); other messages to the
    // window's handling.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    QTableWidget* GetTable() const;
    bool IsValidRow(int nItem) const;
    // The cell; none outside the table or where the table has no cell.
    QTableWidgetItem* GetCell(int nItem, int nSubItem) const;
    // The cell, made empty when the table has none there yet; none outside
    // the table.
    QTableWidgetItem* EnsureCell(int nItem, int nSubItem);
    bool IsRowSelected(int nItem) const;
};

} // namespace ov
