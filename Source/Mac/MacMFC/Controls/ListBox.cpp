/*
 * Offers the Win32 list-box item calls on a QListWidget. Additions all end in InsertString;
 * AddString only picks the row first. The subclass hooks run after an insertion but before a
 * removal, so the item concerned is in the list when its hook is called. m_bHasStrings, set from
 * the style in CreateWidget, decides whether the pointer passed for a new item is read as text or
 * stored as data.
 */
#include "Mac/MacMFC/Controls/ListBox.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ItemData.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <cstring>

// Creation and items of list boxes; the selection is in
// ListBoxSelection.cpp, tab stops and owner drawing in ListBoxDraw.cpp.

namespace ov {

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// Whether a is greater than b compared byte by byte as unsigned values (a
// prefix sorts first).
bool IsGreaterBytes(const QByteArray& a, const QByteArray& b)
{
    // Only the shared length is compared, and equal beginnings are settled by size: "abc" is
    // greater than "ab", but not the reverse. Case counts, so "Z" sorts before "a".
    const int common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(common));
    return order != 0 ? order > 0 : a.size() > b.size();
}

} // namespace

CListBox::CListBox()
{
    SetKindTag(kKindListBox);
}

CListBox::~CListBox()
{
    // The QPointer becomes null if DestroyWindow deletes the widget, so the test below can tell
    // whether it survived. m_pDelegate is a member and is deleted only after this body ends, which
    // leaves time to replace it in a surviving widget.
    const QPointer<QListWidget> listWidget = GetListWidget();
    DestroyWindow();
    // A widget that lives on must not keep painting through the delegate
    // about to go.
    if (listWidget != nullptr && m_pDelegate != nullptr && listWidget->itemDelegate() == m_pDelegate.get())
        listWidget->setItemDelegate(new QStyledItemDelegate(listWidget));
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CListBox::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR, UINT)
{
    auto* listWidget = new QListWidget(pParentWidget);
    listWidget->setGeometry(rect.ToQRect());
    SetControlWidget(listWidget);
    SetKindTag(kKindListBox);
    const bool ownerDrawn = (dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    // A list without an owner-draw style holds texts whether or not LBS_HASSTRINGS is given.
    m_bHasStrings = !ownerDrawn || (dwStyle & LBS_HASSTRINGS) != 0;
    return TRUE;
}

QListWidget* CListBox::GetListWidget() const
{
    return qobject_cast<QListWidget*>(m_hWnd.data());
}

// QListWidget::item answers null for a row outside the list, so callers need a single null test
// for both a missing widget and a bad index.
QListWidgetItem* CListBox::GetItem(int nIndex) const
{
    const QListWidget* listWidget = GetListWidget();
    return listWidget != nullptr ? listWidget->item(nIndex) : nullptr;
}

int CListBox::GetCount() const
{
    const QListWidget* listWidget = GetListWidget();
    return listWidget != nullptr ? listWidget->count() : 0;
}

int CListBox::AddString(LPCSTR lpszItem)
{
    const QListWidget* listWidget = GetListWidget();
    // Sorting needs texts to compare, so a list without strings appends even with LBS_SORT.
    if (listWidget == nullptr || !m_bHasStrings || (GetStyle() & LBS_SORT) == 0)
        return InsertString(-1, lpszItem);
    // After the last item that is not greater than the new text.
    const QByteArray text(lpszItem != nullptr ? lpszItem : "");
    int low = 0;
    int high = listWidget->count();
    // The binary search relies on the rows being in byte order already, which InsertString at a
    // chosen index does not check. Adding "b" to a, b, b, c: row 2 is not greater, so low becomes
    // 3; row 3 is greater, so high becomes 3, and the new item lands after its equals.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (IsGreaterBytes(listWidget->item(middle)->text().toUtf8(), text))
            high = middle;
        else
            low = middle + 1;
    }
    return InsertString(low, lpszItem);
}

int CListBox::InsertString(int nIndex, LPCSTR lpszItem)
{
    QListWidget* listWidget = GetListWidget();
    if (listWidget == nullptr || nIndex < -1 || nIndex > listWidget->count())
        return LB_ERR;
    const int row = nIndex == -1 ? listWidget->count() : nIndex;
    {
        // The item is filled before it enters the list, which then owns it. The block ends before
        // OnItemInserted so that the hook runs with signals working again. In a list without
        // strings only the pointer is kept, so what it points to must outlive its use by the
        // caller.
        const OVQtSignalBlocker blocker(listWidget);
        auto* item = new QListWidgetItem();
        if (m_bHasStrings)
            item->setText(QString::fromUtf8(lpszItem != nullptr ? lpszItem : ""));
        else
            item->setData(Qt::UserRole, MakeItemData(reinterpret_cast<DWORD_PTR>(lpszItem)));
        listWidget->insertItem(row, item);
    }
    OnItemInserted(static_cast<WPARAM>(row), 0);
    return row;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* listWidget = GetListWidget();
    // The index is unsigned, so a caller's -1 arrives as a huge number and is refused here.
    if (listWidget == nullptr || nIndex >= static_cast<UINT>(listWidget->count()))
        return LB_ERR;
    // Called while the item still exists, so a subclass can read its text or data and release what
    // belongs to it.
    OnItemDeleting(nIndex, 0);
    // The hook may have changed the list.
    delete listWidget->takeItem(static_cast<int>(nIndex));
    return listWidget->count();
}

void CListBox::ResetContent()
{
    // The hook runs even without a widget, and before the selection is cleared, so a subclass
    // still finds the items and their data. The widget is looked up only after both calls.
    OnContentReset(0, 0);
    SetCurSel(-1);
    if (QListWidget* listWidget = GetListWidget())
        listWidget->clear();
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    if (const QListWidgetItem* item = GetItem(nIndex))
        rString = CString(item->text());
}

int CListBox::FindStringExact(int nStartAfter, LPCSTR lpszFind) const
{
    const QListWidget* listWidget = GetListWidget();
    // A start equal to the count is accepted but leaves the loop no row to test, so it also ends
    // in LB_ERR.
    if (listWidget == nullptr || lpszFind == nullptr || nStartAfter < -1 || nStartAfter > listWidget->count())
        return LB_ERR;
    const QString wanted = QString::fromUtf8(lpszFind);
    for (int row = std::max(nStartAfter, 0); row < listWidget->count(); ++row) {
        if (listWidget->item(row)->text() == wanted)
            return row;
    }
    return LB_ERR;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    const QListWidgetItem* item = GetItem(nIndex);
    // LB_ERR becomes a value with every bit set, so stored data of -1 looks the same as a bad
    // index. Likewise 0 can mean stored null data or none at all.
    if (item == nullptr)
        return static_cast<DWORD_PTR>(LB_ERR);
    DWORD_PTR value = 0;
    return ReadItemData(item->data(Qt::UserRole), &value) ? value : 0;
}

void* CListBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr)
        return LB_ERR;
    const OVQtSignalBlocker blocker(GetListWidget());
    item->setData(Qt::UserRole, MakeItemData(dwItemData));
    return LB_OKAY;
}

int CListBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    const QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr || lpRect == nullptr)
        return LB_ERR;
    // GetItem found an item, so the widget exists and needs no test of its own. QRect's right and
    // bottom are inclusive: an item at left 0 with width 100 gives right 99, so the width is right
    // - left + 1.
    const QRect rect = GetListWidget()->visualItemRect(item);
    *lpRect = RECT{rect.left(), rect.top(), rect.right(), rect.bottom()};
    return LB_OKAY;
}

int CListBox::GetItemHeight(int nIndex) const
{
    const QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr)
        return LB_ERR;
    return GetListWidget()->visualItemRect(item).height();
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr)
        return LB_ERR;
    const OVQtSignalBlocker blocker(GetListWidget());
    // This sets a hint for the layout, while GetItemHeight reads the rectangle the view actually
    // gives the item.
    item->setSizeHint(QSize(10, static_cast<int>(cyItemHeight)));
    return 1;
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    bOutside = FALSE;
    const QListWidget* listWidget = GetListWidget();
    const QListWidgetItem* item = listWidget != nullptr ? listWidget->itemAt(pt.x, pt.y) : nullptr;
    return item != nullptr ? static_cast<UINT>(listWidget->row(item)) : static_cast<UINT>(LB_ERR);
}

int CListBox::GetTopIndex() const
{
    const QListWidget* listWidget = GetListWidget();
    // The row is found by hit-testing the viewport's corner, so it follows scrolling, and an empty
    // list gives LB_ERR.
    const QListWidgetItem* item = listWidget != nullptr ? listWidget->itemAt(0, 0) : nullptr;
    return item != nullptr ? listWidget->row(item) : LB_ERR;
}

int CListBox::SetTopIndex(int nIndex)
{
    QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr)
        return LB_ERR;
    QListWidget* listWidget = GetListWidget();
    const OVQtSignalBlocker blocker(listWidget);
    listWidget->scrollToItem(item, QAbstractItemView::EnsureVisible);
    return 0;
}

} // namespace ov
