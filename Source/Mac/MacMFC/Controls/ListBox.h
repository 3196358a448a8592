#pragma once

// CListBox: the window object of a list box (a QListWidget, kind 'LBox').
// A new object has the kind tag 'LBox' and no widget; Create builds a
// QListWidget, and CWnd::GetDlgItem makes one for a form's list widget.
//
// Items carry UTF-8 texts, or (in a list box without strings) the pointer
// given in their place. Each item keeps its data pointer itself (user role),
// so the data stays with its item. Results follow the Win32 list box: LB_ERR
// (-1) reports a bad index or a missing widget.
//
// The list box sends no notification to its parent: dialogs connect the
// widget's signals themselves. Insertions, selection changes and scrolling
// made here run with the widget's signals blocked; deleting an item and
// clearing the list do not block them.
//
// Owner drawing: after InstallItemDelegate, every item is painted by
// DrawItem with a draw-item record (control type ODT_LISTBOX, the row as item
// id, ODA_DRAWENTIRE, ODS_SELECTED for a selected item, the item rectangle
// right of the item's check box, the item's data). The base DrawItem hands
// the record to the parent window's OnDrawItem.
//
// Subclasses keep data of their own in step with the items through the
// hooks (OnItemInserted, OnItemDeleting, OnContentReset, OnTabStopsChanged).
// GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <memory>
#include <vector>

class QAbstractItemDelegate;
class QListWidget;
class QListWidgetItem;

namespace ov {

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    CListBox();
    // Destroys the window, then deletes the delegate.
    ~CListBox() override;

    using CWnd::Create;
    // CWnd::Create with the class name "LISTBOX" and no window name.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QListWidget under the parent widget (kind 'LBox'). An owner-drawn
    // style (LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE) without
    // LBS_HASSTRINGS makes a list box without strings.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // ---- items (ListBox.cpp) ----
    int GetCount() const;
    // Appends the item; with LBS_SORT it goes after every item whose UTF-8
    // text is not greater byte by byte (unsigned). InsertString's result.
    int AddString(LPCSTR lpszItem);
    // Inserts the item at the index (-1 appends); LB_ERR without widget or
    // for an index below -1 or above the count. A list box with strings
    // takes the UTF-8 text (none: empty); one without takes the pointer as
    // the item's data. Calls OnItemInserted (row, 0); returns the row.
    int InsertString(int nIndex, LPCSTR lpszItem);
    // OnItemDeleting (index, 0), then the item is removed; returns the
    // remaining count, LB_ERR for an index outside the list.
    int DeleteString(UINT nIndex);
    // OnContentReset (0, 0), SetCurSel (-1), then every item is removed.
    void ResetContent();
    // The item's text (UTF-8); the string is left as it is for an index
    // outside the list.
    void GetText(int nIndex, CString& rString) const;
    // The first item from max(nStartAfter, 0) to the end (no wrap-around)
    // whose text equals the UTF-8 text (case matters); LB_ERR for none, no
    // widget, no text or a start outside -1 to the count.
    int FindStringExact(int nStartAfter, LPCSTR lpszFind) const;
    // The item's data; LB_ERR (as a value) without widget or for an index
    // outside the list; none (0) for an item without data.
    void* GetItemDataPtr(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    // Stores the data with the item: 0, LB_ERR without widget or for an
    // index outside the list.
    int SetItemDataPtr(int nIndex, void* pData);
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // The item's rectangle in the list's viewport (right and bottom: the
    // last pixel column and row inside); 0, or LB_ERR for an index outside
    // the list (the rectangle untouched).
    int GetItemRect(int nIndex, LPRECT lpRect) const;
    // The height of the item's rectangle; LB_ERR for an index outside.
    int GetItemHeight(int nIndex) const;
    // The item's size hint becomes (10, height); 1, or LB_ERR for no item.
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    // The row of the item at the point of the viewport, -1 (as a value) for
    // none; bOutside is set to FALSE.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    // The row at the viewport's top-left corner; LB_ERR for none.
    int GetTopIndex() const;
    // Scrolls the item into view; 0, or LB_ERR for an index outside.
    int SetTopIndex(int nIndex);

    // ---- selection (ListBoxSelection.cpp) ----
    // The current row when exactly one item is selected, else LB_ERR.
    int GetCurSel() const;
    // Makes the row current and the only one selected (-1 clears both);
    // 0, LB_ERR for an empty list, no widget, or an index below -1 or not
    // below the count.
    int SetCurSel(int nSelect);
    // 1 or 0; LB_ERR without widget or for an index outside the list.
    int GetSel(int nIndex) const;
    // Selects or deselects the item, every item for -1; 1, LB_ERR without
    // widget or for an index below -1 or not below the count.
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    // The items from max(first, 0) to min(last, count - 1); returns
    // last - first + 1, 0 when last < first, LB_ERR without widget.
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);
    int GetSelCount() const;
    // Writes the rows of the selected items in row order, at most nMaxItems;
    // returns how many it wrote, LB_ERR without widget or buffer.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const;
    // The "LBCI" property when it holds an integer, else the current row.
    int GetCaretIndex() const;
    // Stores the index in "LBCI"; 0.
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);

    // ---- tab stops and owner drawing (ListBoxDraw.cpp) ----
    // Replaces the stored tab stops (the base list box does not draw with
    // them); OnTabStopsChanged's answer.
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops);
    int GetTabStopCount() const;
    // Copies the first nCount stops when 0 <= nCount <= the number stored;
    // otherwise nothing.
    void GetTabStops(int nCount, LPINT rgTabStops) const;
    // A new owner-draw delegate replaces (and deletes) the previous one and
    // becomes the list widget's item delegate.
    void InstallItemDelegate();

    // Reflected owner-draw messages go to DrawItem, MeasureItem, DeleteItem,
    // CompareItem, VKeyToItem and CharToItem (key in the low, index in the
    // high word of wParam; the answers as the result), each answering TRUE;
    // other messages to the window's handling.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Hands the record to the parent window's OnDrawItem with the list
    // box's control id.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Do nothing here; CompareItem answers 0.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    // Mark the current message unhandled; 0.
    virtual int VKeyToItem(UINT nKey, UINT nIndex);
    virtual int CharToItem(UINT nChar, UINT nIndex);

    // ---- hooks for subclasses: each answers 0 here ----
    // (count, positions) after SetTabStops stored new stops.
    virtual LRESULT OnTabStopsChanged(WPARAM wParam, LPARAM lParam);
    // For the additions of subclasses; the base list box never calls it.
    virtual LRESULT OnAddItemHook(WPARAM wParam, LPARAM lParam);
    // (row, 0) after every insertion.
    virtual LRESULT OnItemInserted(WPARAM wParam, LPARAM lParam);
    // (index, 0) before an item is deleted.
    virtual LRESULT OnItemDeleting(WPARAM wParam, LPARAM lParam);
    // (0, 0) before all items are removed.
    virtual LRESULT OnContentReset(WPARAM wParam, LPARAM lParam);

protected:
    // The widget as a list widget; none without one.
    QListWidget* GetListWidget() const;
    // The item of the row; none without widget or for a row outside.
    QListWidgetItem* GetItem(int nIndex) const;

    // Set at construction: items carry texts.
    BOOL m_bHasStrings = TRUE;

private:
    std::vector<int> m_tabStops;
    std::unique_ptr<QAbstractItemDelegate> m_pDelegate;
};

} // namespace ov
