/*
 * Implements tree items on top of QTreeWidget, using the address of a QTreeWidgetItem as its
 * handle. Methods given a handle first pass it through FindItem, which searches the live tree, so
 * each such call costs a walk over the items. Root and null handles are treated separately where
 * they have a meaning. Methods that change the tree hold a signal blocker for the duration of the
 * change.
 */
#include "Mac/MacMFC/Controls/TreeCtrl.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ItemData.h"

#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

// The items, navigation, expansion and selection of tree controls.

namespace ov {

namespace {

HTREEITEM ToHandle(QTreeWidgetItem* item)
{
    return reinterpret_cast<HTREEITEM>(item);
}

// Only insertion and GetChildItem accept null as the root; elsewhere null is an unknown item or,
// in SelectItem, a request to clear.
bool IsRootHandle(HTREEITEM hItem)
{
    return hItem == nullptr || hItem == TVI_ROOT;
}

} // namespace

// Null without a tree widget, so a found item also proves that GetTreeWidget() is not null.
// TVI_ROOT is a marker and matches no item.
QTreeWidgetItem* CTreeCtrl::FindItem(HTREEITEM hItem) const
{
    QTreeWidget* treeWidget = GetTreeWidget();
    if (treeWidget == nullptr || hItem == nullptr)
        return nullptr;
    // Compared by address only: a stale handle is never followed.
    for (QTreeWidgetItemIterator it(treeWidget); *it != nullptr; ++it) {
        if (ToHandle(*it) == hItem)
            return *it;
    }
    return nullptr;
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    QTreeWidget* treeWidget = GetTreeWidget();
    if (treeWidget == nullptr)
        return nullptr;
    // The invisible root lets top-level items be inserted with the same child calls as nested
    // ones.
    QTreeWidgetItem* parent = IsRootHandle(hParent) ? treeWidget->invisibleRootItem() : FindItem(hParent);
    if (parent == nullptr)
        return nullptr;
    int position = parent->childCount();
    if (hInsertAfter == TVI_FIRST) {
        position = 0;
    } else if (hInsertAfter != TVI_LAST) {
        QTreeWidgetItem* sibling = FindItem(hInsertAfter);
        // FindItem searches the whole tree, so a sibling may be found under another parent;
        // indexOfChild then gives -1 and the insertion is refused. A null hInsertAfter is refused
        // the same way.
        const int siblingIndex = sibling != nullptr ? parent->indexOfChild(sibling) : -1;
        if (siblingIndex < 0)
            return nullptr;
        // After the first of three children, siblingIndex is 0 and the new item goes to position
        // 1, pushing the other two down.
        position = siblingIndex + 1;
    }
    const OVQtSignalBlocker blocker(treeWidget);
    // Allocated only after every check has passed, so no early return can leak it; insertChild
    // then hands ownership to the parent.
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromUtf8(lpszItem != nullptr ? lpszItem : ""));
    parent->insertChild(position, item);
    return ToHandle(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    QTreeWidgetItem* item = FindItem(hItem);
    if (item == nullptr)
        return FALSE;
    const OVQtSignalBlocker blocker(GetTreeWidget());
    // The item's destructor takes it out of the tree and deletes its children, so handles to any
    // of them are invalid afterwards.
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    QTreeWidget* treeWidget = GetTreeWidget();
    if (treeWidget == nullptr)
        return FALSE;
    const OVQtSignalBlocker blocker(treeWidget);
    treeWidget->clear();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    UINT count = 0;
    if (QTreeWidget* treeWidget = GetTreeWidget()) {
        for (QTreeWidgetItemIterator it(treeWidget); *it != nullptr; ++it)
            ++count;
    }
    return count;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = FindItem(hItem);
    return item != nullptr ? CString(item->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem)
{
    QTreeWidgetItem* item = FindItem(hItem);
    if (item == nullptr)
        return FALSE;
    const OVQtSignalBlocker blocker(GetTreeWidget());
    item->setText(0, QString::fromUtf8(lpszItem != nullptr ? lpszItem : ""));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = FindItem(hItem);
    DWORD_PTR value = 0;
    // A stored 0 and missing or unreadable data give the same answer, so callers can't tell them
    // apart.
    if (item == nullptr || !ReadItemData(item->data(0, Qt::UserRole), &value))
        return 0;
    return value;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    QTreeWidgetItem* item = FindItem(hItem);
    if (item == nullptr)
        return FALSE;
    const OVQtSignalBlocker blocker(GetTreeWidget());
    item->setData(0, Qt::UserRole, MakeItemData(dwData));
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    const QTreeWidgetItem* item = FindItem(hItem);
    if (item == nullptr)
        return 0;
    UINT state = 0;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    if (item->isSelected())
        state |= TVIS_SELECTED;
    // An expanded and selected item has 0x22; with the mask TVIS_SELECTED (0x02) the answer is
    // 0x02.
    return state & nStateMask;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    const QTreeWidget* treeWidget = GetTreeWidget();
    return treeWidget != nullptr ? ToHandle(treeWidget->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = FindItem(hItem);
    // Qt reports no parent for a top-level item, so a climb towards the root ends with null, the
    // same answer as for an unknown handle.
    return item != nullptr ? ToHandle(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    if (IsRootHandle(hItem))
        return GetRootItem();
    const QTreeWidgetItem* item = FindItem(hItem);
    return item != nullptr ? ToHandle(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = FindItem(hItem);
    if (item == nullptr)
        return nullptr;
    // A top-level item has no parent(), so its siblings are looked up under the invisible root.
    QTreeWidgetItem* parent = item->parent() != nullptr ? item->parent() : GetTreeWidget()->invisibleRootItem();
    // For the last of three children the index is 2, and child(3) is null, which ends a sibling
    // walk.
    return ToHandle(parent->child(parent->indexOfChild(item) + 1));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = FindItem(hItem);
    return item != nullptr && item->childCount() > 0;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    QTreeWidgetItem* item = FindItem(hItem);
    // Codes are compared whole, so a code combined with further flags is refused.
    if (item == nullptr || (nCode != TVE_EXPAND && nCode != TVE_COLLAPSE && nCode != TVE_TOGGLE))
        return FALSE;
    const OVQtSignalBlocker blocker(GetTreeWidget());
    // Toggle inverts the present state; otherwise the comparison gives true for TVE_EXPAND and
    // false for TVE_COLLAPSE.
    item->setExpanded(nCode == TVE_TOGGLE ? !item->isExpanded() : nCode == TVE_EXPAND);
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    QTreeWidget* treeWidget = GetTreeWidget();
    if (treeWidget == nullptr)
        return FALSE;
    QTreeWidgetItem* item = hItem != nullptr ? FindItem(hItem) : nullptr;
    // Keeps a failed lookup apart from a null handle: an unknown item, TVI_ROOT included, leaves
    // the selection as it was instead of clearing it.
    if (hItem != nullptr && item == nullptr)
        return FALSE;
    const OVQtSignalBlocker blocker(treeWidget);
    if (item == nullptr) {
        treeWidget->clearSelection();
        // Qt keeps the current item apart from the selection, so clearing one does not clear the
        // other.
        treeWidget->setCurrentItem(nullptr);
    } else {
        treeWidget->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    }
    return TRUE;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    const QTreeWidget* treeWidget = GetTreeWidget();
    QTreeWidgetItem* item = treeWidget != nullptr ? treeWidget->currentItem() : nullptr;
    // The current item can be unselected, for instance after its selection alone was cleared, and
    // then does not count.
    return item != nullptr && item->isSelected() ? ToHandle(item) : nullptr;
}

} // namespace ov
