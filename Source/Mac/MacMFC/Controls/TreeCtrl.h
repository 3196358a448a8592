#pragma once

// CTreeCtrl: the window object of a tree widget (a QTreeWidget, kind
// 'TCtr').
// A new object has the kind tag 'TCtr' and no widget; Create builds a
// QTreeWidget, and CWnd::GetDlgItem makes one for a form's tree widget.
//
// Items are named by HTREEITEM handles. A handle is checked against the
// tree's items before use, so a handle of an item deleted meanwhile (or of
// another tree) is refused rather than followed. Item texts are UTF-8 (the
// first column); item data is kept in the item itself. Changes made here run
// with the widget's signals blocked; the control sends no notification.
// GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace ov {

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CTreeCtrl();
    // Destroys the window first.
    ~CTreeCtrl() override;

    using CWnd::Create;
    using CWnd::CreateEx;
    // CWnd::Create with the class name "SysTreeView32", no window name.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Create, then on success the extended style is added; Create's result.
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QTreeWidget of one column without header under the parent widget.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // ---- items (TreeCtrlItems.cpp) ----
    // A new item with the text under the parent (TVI_ROOT or none: at the
    // top), placed first (TVI_FIRST), last (TVI_LAST) or after the sibling
    // handle given. None for an unknown parent or a sibling that is not the
    // parent's child.
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // Deletes the item with its children (TVI_ROOT: every item).
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    // The number of items at all levels.
    UINT GetCount() const;
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
    // 0 for an unknown item or one without data.
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    // TVIS_EXPANDED and TVIS_SELECTED within the mask.
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;

    // ---- navigation (TreeCtrlItems.cpp); none where there is no such item ----
    HTREEITEM GetRootItem() const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    // The first child; of TVI_ROOT or none, the first top-level item.
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    // ---- expansion and selection (TreeCtrlItems.cpp) ----
    // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; FALSE for another code or an
    // unknown item.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    // Makes the item current and the only one selected (none clears both).
    BOOL SelectItem(HTREEITEM hItem);
    // The current item when it is selected.
    HTREEITEM GetSelectedItem() const;

private:
    QTreeWidget* GetTreeWidget() const;
    // The item the handle names when it is one of this tree's items.
    QTreeWidgetItem* FindItem(HTREEITEM hItem) const;
};

} // namespace ov
