#pragma once

// CComboBox: the window object of a combo box (a QComboBox, kind 'Comb'), or
// of a form's editable combo box (kind 'ComE').
// A new object has the kind tag 'Comb' and no widget; Create builds a
// QComboBox, and CWnd::GetDlgItem makes one for a form's combo box.
//
// Items are texts (UTF-8), or OVQtComboBoxItem objects that insert
// themselves (the items of combo boxes without the has-strings style). Each
// overload takes only its own kind, so a text is never taken for an object.
// An item's data is kept in the item itself, so it stays with its item when
// others are inserted or removed.
//
// The combo box sends no notification to its parent: dialogs connect the
// widget's Qt signals themselves, and every change made here runs with the
// widget's signals blocked. An index is valid from 0 to the count - 1.
// GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <memory>

class QAbstractItemDelegate;
class QComboBox;

namespace ov {

class OVQtComboBoxItem;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    CComboBox();
    // Destroys the window first.
    ~CComboBox() override;

    using CWnd::Create;
    // A rectangle higher than 20 pixels is cut to 20; CWnd::Create with the
    // class name "COMBOBOX", no window name and the style | CBS_HASSTRINGS.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QComboBox under the parent widget (kind 'Comb'); FALSE without one.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // ---- items ----
    // InsertString at the count.
    int AddString(LPCSTR lpszString);
    int AddString(OVQtComboBoxItem* pItem);
    // Inserts an item with the UTF-8 text (none: empty) at the index (0 to
    // the count); returns the index, or CB_ERR for another index or a widget
    // that is no combo box.
    int InsertString(int nIndex, LPCSTR lpszString);
    // The item object inserts itself at the index and becomes the item's
    // data; CB_ERR as above, or for no item object.
    int InsertString(int nIndex, OVQtComboBoxItem* pItem);
    // Removes the item; returns the remaining count, CB_ERR for an invalid
    // index.
    int DeleteString(UINT nIndex);
    // Clears the selection, then removes every item.
    void ResetContent();
    int GetCount() const;

    // ---- selection ----
    // The current index (-1 for none). An editable combo box ('ComE')
    // answers its stored selection instead, which stays -1: such a box is
    // read through its text.
    int GetCurSel() const;
    // Makes the index current (-1 clears the selection); returns it, CB_ERR
    // for an index below -1 or not below the count.
    int SetCurSel(int nSelect);
    // Whether the list is dropped down.
    BOOL GetDroppedState() const;
    // The first index from nStartAfter + 1 to the end (no wrap-around) whose
    // UTF-8 text has exactly the bytes of the text (case matters); CB_ERR
    // for none, a start below -1 or no text.
    int FindStringExact(int nStartAfter, LPCSTR lpszString) const;
    // Searches nStartAfter + 1 to the end, then 0 to nStartAfter, for an
    // item whose whole text equals the text (case matters) and makes the
    // first found current; returns its index, CB_ERR for none or a start
    // outside -1 to count - 1.
    int SelectString(int nStartAfter, LPCSTR lpszString);

    // ---- texts ----
    // The item's text (UTF-8); the empty string for an invalid index.
    void GetLBText(int nIndex, CString& rString) const;
    // Copies the item's UTF-8 text and a terminating zero into the buffer,
    // which must hold GetLBTextLen + 1 bytes; returns the length in bytes,
    // CB_ERR for an invalid index or no buffer.
    int GetLBText(int nIndex, LPSTR lpszText) const;
    // The item's text length in UTF-8 bytes; CB_ERR for an invalid index.
    int GetLBTextLen(int nIndex) const;
    // The longest text the line edit of an editable combo box takes (0: no
    // limit of its own); 1, or 0 for a combo box without line edit.
    BOOL LimitText(int nMaxChars);

    // ---- item data ----
    // The item's data; CB_ERR (as a value) without widget, for an invalid
    // index or for an item without data.
    DWORD_PTR GetItemData(int nIndex) const;
    void* GetItemDataPtr(int nIndex) const;
    // Stores the data with the item; 1, or CB_ERR without widget or for an
    // invalid index.
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    int SetItemDataPtr(int nIndex, void* pData);

    // ---- look ----
    // Enables or disables the item when the combo box's model is a
    // QStandardItemModel holding it; otherwise nothing.
    void SetItemEnabled(int nIndex, BOOL bEnable);
    // Index -1: the combo box grows by the height, keeping its position;
    // returns 0. Item heights cannot be set: CB_ERR for any other index.
    int SetItemHeight(int nIndex, UINT cyItemHeight);

    // ---- owner drawing ----
    // Reflected owner-draw messages go to DrawItem, MeasureItem, DeleteItem
    // and CompareItem (its answer as the result), each answering TRUE;
    // other messages to the window's handling.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Do nothing here; CompareItem answers 0.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    // From now on the drop-down list's items are painted by DrawItem and
    // sized by MeasureItem (an owner-drawn combo box calls this once its
    // widget exists); nothing without widget.
    void InstallItemDelegate();

private:
    // The widget as a combo box; none without one.
    QComboBox* GetComboBox() const;
    // The widget as a combo box when the kind is 'Comb' or 'ComE'.
    QComboBox* GetItemComboBox() const;
    bool IsValidIndex(int nIndex) const;

    // What GetCurSel answers for an editable combo box.
    int m_nStoredSel = -1;
    std::unique_ptr<QAbstractItemDelegate> m_pDelegate;
};

} // namespace ov
