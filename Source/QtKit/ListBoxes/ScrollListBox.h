#pragma once

// CScrollListBox: a list box that draws its items itself as rows of
// tab-separated columns: per-column and per-item text colours and enabled
// states, a marker column drawn as a dot, optional "..." shortening, and a
// small record with every item (colour, enabled, user data). It forwards
// its keys, clicks and scrolling to its parent as WM_VSCROLL and
// WM_LBUTTONDOWN messages, and takes the parent's scroll bar 1168 as its
// vertical scroll bar.
//
// The forwarded messages are sent through the parent's message map from a
// posted task, so that the parent sees the list after Qt has handled the
// event; tasks run in the order they were posted. A parent gone by then
// gets nothing.
//
// The list box owns the item records (stored as the items' data pointers)
// and frees them when items are deleted, the list is reset or destroyed.
// GUI thread only.

#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Rect.h"

#include <vector>

namespace ov {

class CDC;

// The record kept with every item.
struct TScrollListItem {
    COLORREF color;
    int nEnabled;
    DWORD_PTR userData;
};

// The record kept with every column.
struct TScrollListColumn {
    COLORREF color;
    int nEnabled;
};

class CScrollListBox : public CListBox {
    DECLARE_DYNAMIC(CScrollListBox)
    DECLARE_MESSAGE_MAP()

public:
    // Style bits.
    static constexpr int kStyleItemColors = 0x01;     // the item record's colour is used
    static constexpr int kStyleEitherEnabled = 0x02;  // item or column enabled suffices
    static constexpr int kStyleNoDisabledSel = 0x04;  // disabled items never look selected
    static constexpr int kStyleKeepSelColor = 0x08;   // selected entries keep their colour
    static constexpr int kStyleShorten = 0x10;        // text too wide is shortened with "..."
    // With SetStyle: store only, repaint nothing now.
    static constexpr int kStyleDefer = 0x10000;
    // The parent's control that serves as the vertical scroll bar.
    static constexpr int kScrollBarID = 1168;

    CScrollListBox();
    ~CScrollListBox() override;

    // Creation adds the owner-drawn and has-strings styles.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // The owner-draw delegate and the translation of keys and presses.
    void PrepareWidget() override;

    // ---- own operations ----
    void SetStyle(int nStyle);
    int GetStyle16() const { return m_nStyle; }
    void SetBackgroundColorIndex(int nIndex);
    int GetBackgroundColorIndex() const { return m_nBackgroundIndex; }
    // The previous gap; -1 (and no change) for a negative gap.
    int SetColumnGap(int nGap);
    // The column, or -1 for one outside 0 .. number of stops.
    int SetColumnEnabled(int nColumn, int nEnabled);
    // The index, or -1 for an item without record.
    int SetItemEnabled(int nIndex, int nEnabled);
    int GetItemEnabled(int nIndex) const;
    // 0, or -1 for an item without record.
    int SetItemUserData(int nIndex, DWORD_PTR data);
    // The user data; -1 for an item without record.
    DWORD_PTR GetItemUserData(int nIndex) const;
    // Replaces the text in place (the record stays) and keeps the current
    // item; the index, or -1 for one outside the list.
    int SetItemText(int nIndex, LPCSTR lpszText);

    // The item's record; none for an index outside the list.
    TScrollListItem* GetItemRecord(int nIndex) const;
    const std::vector<TScrollListColumn>& GetColumns() const { return m_columns; }
    const std::vector<int>& GetStopPositions() const { return m_stopPositions; }

    // The text colour of a column for an item, by the style bits.
    COLORREF ColumnTextColor(int nColumn, const TScrollListItem& item, bool bSelectedLook) const;
    // The piece shortened to fit the column rectangle less the column gap,
    // ending in "..."; cut only between whole UTF-8 characters.
    CString ShortenToColumn(CDC* pDC, const CString& piece, const CRect& column) const;

    // Members the owning dialogs set directly.
    CRect m_rectExclude;
    int m_nMarkerColumn = -1;

    // ---- list-box hooks ----
    LRESULT OnTabStopsChanged(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnAddItemHook(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnItemInserted(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnItemDeleting(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnContentReset(WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // ---- window messages ----
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    // The list's selection changed: the parent hears scroll code 0.
    void OnSelChange();

protected:
    // The indent of column 0's text; none here.
    virtual int GetFirstColumnIndent() const { return 0; }
    // Sends the message to the parent once the current event is over.
    void ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void FreeItemRecords();
    void DrawColumns(CDC* pDC, const CRect& item, const CString& text, const TScrollListItem& record,
                     bool bSelectedLook, COLORREF background);
    void DrawMarker(CDC* pDC, CRect rect);

    std::vector<int> m_stopPositions;
    std::vector<TScrollListColumn> m_columns;
    int m_nStyle = 0;
    int m_nBackgroundIndex = 5;
    int m_nColumnGap = 0;
};

} // namespace ov
