/*
 * Creates combo boxes, keeps their items with the data attached to each, and hands owner drawing
 * to virtual methods. Both AddString overloads go through InsertString, and item data travels
 * under Qt::UserRole, wrapped by MakeItemData and unwrapped by ReadItemData. Methods look the
 * widget up again on each call and give a failure value or do nothing without one. Changes to
 * items run with the combo box's signals blocked. For owner drawing, a delegate owned by this
 * object is set on the list view.
 */
#include "Mac/MacMFC/Controls/ComboBox.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ControlKitServices.h"
#include "Mac/MacMFC/Controls/ItemData.h"
#include "Mac/MacMFC/Controls/OVQtComboBoxItem.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtGui/QIcon>
#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyledItemDelegate>

// Creation, items, item data, look and owner drawing of combo boxes; the
// selection, searches and texts are in ComboBoxSelection.cpp.

namespace ov {

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// The highest a combo box created in code gets, in pixels.
constexpr int kComboHeight = 20;

} // namespace

CComboBox::CComboBox()
{
    SetKindTag(kKindComboBox);
}

// The guarded pointer is taken before DestroyWindow and turns null if that deletes the widget. If
// the widget survives, its view gets a plain delegate, parented to the view, because m_pDelegate
// is deleted once this body ends. A delegate that someone else has set meanwhile is left alone.
CComboBox::~CComboBox()
{
    const QPointer<QComboBox> comboBox = GetComboBox();
    DestroyWindow();
    // A widget that lives on must not keep painting through the delegate
    // about to go.
    if (comboBox != nullptr && m_pDelegate != nullptr && comboBox->view()->itemDelegate() == m_pDelegate.get())
        comboBox->view()->setItemDelegate(new QStyledItemDelegate(comboBox->view()));
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Works on a copy, so the caller's rectangle is unchanged. With top 10 and bottom 200 the
    // height is 190, and bottom becomes 30; a height of 20 or less passes as it is.
    CRect bounds(rect);
    if (bounds.Height() > kComboHeight)
        bounds.bottom = bounds.top + kComboHeight;
    return CWnd::Create("COMBOBOX", nullptr, dwStyle | CBS_HASSTRINGS, bounds, pParentWnd, nID);
}

BOOL CComboBox::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD, LPCSTR, UINT)
{
    if (pParentWidget == nullptr)
        return FALSE;
    auto* comboBox = new QComboBox(pParentWidget);
    comboBox->setGeometry(rect.ToQRect());
    SetControlWidget(comboBox);
    SetKindTag(kKindComboBox);
    return TRUE;
}

// The cast gives null both for no widget and for a widget of another class, so callers need only
// one test.
QComboBox* CComboBox::GetComboBox() const
{
    return qobject_cast<QComboBox*>(m_hWnd.data());
}

// Inserting and deleting go through this stricter lookup; the other methods accept any QComboBox
// whatever its kind tag.
QComboBox* CComboBox::GetItemComboBox() const
{
    if (m_nKindTag != kKindComboBox && m_nKindTag != kKindEditComboBox)
        return nullptr;
    return GetComboBox();
}

// A true result also proves that GetComboBox isn't null, which callers rely on when they use it
// without another test.
bool CComboBox::IsValidIndex(int nIndex) const
{
    const QComboBox* comboBox = GetComboBox();
    return comboBox != nullptr && nIndex >= 0 && nIndex < comboBox->count();
}

int CComboBox::AddString(LPCSTR lpszString)
{
    // Without a widget GetCount gives 0, and InsertString then answers CB_ERR.
    return InsertString(GetCount(), lpszString);
}

int CComboBox::AddString(OVQtComboBoxItem* pItem)
{
    return InsertString(GetCount(), pItem);
}

int CComboBox::InsertString(int nIndex, LPCSTR lpszString)
{
    QComboBox* comboBox = GetItemComboBox();
    // An index equal to the count is allowed and appends: with 3 items, 0 to 3 are accepted.
    if (comboBox == nullptr || nIndex < 0 || nIndex > comboBox->count())
        return CB_ERR;
    const OVQtSignalBlocker blocker(comboBox);
    comboBox->insertItem(nIndex, QIcon(), QString::fromUtf8(lpszString != nullptr ? lpszString : ""));
    return nIndex;
}

int CComboBox::InsertString(int nIndex, OVQtComboBoxItem* pItem)
{
    QComboBox* comboBox = GetItemComboBox();
    if (comboBox == nullptr || pItem == nullptr || nIndex < 0 || nIndex > comboBox->count())
        return CB_ERR;
    const OVQtSignalBlocker blocker(comboBox);
    // InsertInto is the item's own code and may add nothing. Comparing the counts keeps the
    // pointer from being written over the data of an item that was already at this index. The
    // index is returned either way.
    const int countBefore = comboBox->count();
    pItem->InsertInto(comboBox, nIndex);
    // The item's data is the object, when it did insert an item there.
    if (comboBox->count() > countBefore && nIndex < comboBox->count())
        comboBox->setItemData(nIndex, MakeItemData(reinterpret_cast<DWORD_PTR>(pItem)), Qt::UserRole);
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* comboBox = GetItemComboBox();
    // The index is unsigned, so -1 arrives as a huge value and fails this one test. Deleting the
    // last remaining item returns 0, which is success.
    if (comboBox == nullptr || nIndex >= static_cast<UINT>(comboBox->count()))
        return CB_ERR;
    const OVQtSignalBlocker blocker(comboBox);
    comboBox->removeItem(static_cast<int>(nIndex));
    return comboBox->count();
}

void CComboBox::ResetContent()
{
    QComboBox* comboBox = GetComboBox();
    if (comboBox == nullptr)
        return;
    const OVQtSignalBlocker blocker(comboBox);
    comboBox->setCurrentIndex(-1);
    comboBox->clear();
}

int CComboBox::GetCount() const
{
    const QComboBox* comboBox = GetComboBox();
    return comboBox != nullptr ? comboBox->count() : 0;
}

// Failure comes back as CB_ERR cast to DWORD_PTR, so stored data of that same value can't be told
// from a failure.
DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    DWORD_PTR value = 0;
    if (!IsWindow(m_hWnd) || !IsValidIndex(nIndex) ||
        !ReadItemData(GetComboBox()->itemData(nIndex, Qt::UserRole), &value))
        return static_cast<DWORD_PTR>(CB_ERR);
    return value;
}

// Failure is CB_ERR turned into a pointer, not null, so a null test doesn't detect it.
void* CComboBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    if (!IsWindow(m_hWnd) || !IsValidIndex(nIndex))
        return CB_ERR;
    QComboBox* comboBox = GetComboBox();
    const OVQtSignalBlocker blocker(comboBox);
    comboBox->setItemData(nIndex, MakeItemData(dwItemData), Qt::UserRole);
    return 1;
}

int CComboBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

void CComboBox::SetItemEnabled(int nIndex, BOOL bEnable)
{
    QComboBox* comboBox = GetComboBox();
    auto* model = comboBox != nullptr ? qobject_cast<QStandardItemModel*>(comboBox->model()) : nullptr;
    // QStandardItemModel gives null for a row past the end, which is why no upper bound is tested
    // here.
    QStandardItem* item = model != nullptr && nIndex >= 0 ? model->item(nIndex, 0) : nullptr;
    if (item == nullptr)
        return;
    const OVQtSignalBlocker blocker(comboBox);
    item->setEnabled(bEnable != FALSE);
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    if (nIndex != -1)
        return CB_ERR;
    if (QWidget* widget = m_hWnd)
        widget->resize(widget->width(), widget->height() + static_cast<int>(cyItemHeight));
    return 0;
}

// Only WM_COMPAREITEM writes to pResult, and the pointer may be null for it; the other owner-draw
// messages leave the result untouched.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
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
    case WM_COMPAREITEM: {
        const int result = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        if (pResult != nullptr)
            *pResult = result;
        return TRUE;
    }
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT)
{
}

// The old delegate is held in a local until the function returns, so it outlives the switch. A
// view doesn't take ownership of its delegate, so m_pDelegate has to keep the new one alive. A
// repeated call simply replaces the delegate.
void CComboBox::InstallItemDelegate()
{
    QComboBox* comboBox = GetComboBox();
    if (comboBox == nullptr)
        return;
    std::unique_ptr<QAbstractItemDelegate> previous = std::move(m_pDelegate);
    m_pDelegate.reset(AfxNewComboBoxDelegate(this));
    // The view lets go of the previous delegate before it is deleted.
    comboBox->view()->setItemDelegate(m_pDelegate.get());
}

} // namespace ov
