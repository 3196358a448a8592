/*
 * Ties a heap-allocated record to each list item and reports the list's input to the parent
 * window. The insert hook makes the record, the delete and reset hooks free it, and the setters in
 * between find it by index. Keys, presses, scrolling and selection changes all end in
 * ForwardToParent, which posts the message instead of sending it at once. The columns exist only
 * after tab stops have been set, so column settings must come later than those.
 */
#include "QtKit/ListBoxes/ScrollListBox.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "QtKit/TaskEvent.h"
#include "QtKit/Themes/Theme.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QListWidget>

// Creation, records, own operations and the forwarding of input of the
// scroll list box; its drawing is in ScrollListBoxDraw.cpp.

namespace ov {

IMPLEMENT_DYNAMIC(CScrollListBox, CListBox)

BEGIN_MESSAGE_MAP(CScrollListBox, CListBox)
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The scroll code a key sends to the parent.
UINT ScrollListKeyCode(UINT nChar)
{
    switch (nChar) {
    case 0x21: return SB_PAGEUP;
    case 0x22: return SB_PAGEDOWN;
    case 0x23: return SB_BOTTOM;
    case 0x24: return SB_TOP;
    case 0x28: return SB_LINEDOWN;
    // Any key not listed above is reported too, as a line up.
    default: return SB_LINEUP;
    }
}

LPARAM ScrollListPointParam(int x, int y)
{
    // x 5 and y 2 give 0x00020005. The WORD casts keep a negative x from spilling its sign bits
    // into y: x -1 becomes 0xFFFF.
    return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(y)) << 16) | static_cast<WORD>(x));
}

} // namespace

CScrollListBox::CScrollListBox() = default;

CScrollListBox::~CScrollListBox()
{
    // Frees whatever is still attached; records freed earlier have left null pointers, which
    // delete ignores.
    FreeItemRecords();
}

BOOL CScrollListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CListBox::Create(dwStyle | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, rect, pParentWnd, nID);
}

void CScrollListBox::PrepareWidget()
{
    CListBox::PrepareWidget();
    QListWidget* list = GetListWidget();
    if (list == nullptr)
        return;
    InstallItemDelegate();
    // Key presses arrive at the list widget itself but mouse presses at its viewport, hence two
    // filters.
    InstallMessageFilter({QEvent::KeyPress});
    InstallMessageFilter({QEvent::MouseButtonPress}, list->viewport());
    // The window object is looked up at every change: it may be gone
    // before its widget.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        // The cast gives null when no window belongs to the widget any more, and the change is
        // then dropped.
        if (auto* self = dynamic_cast<CScrollListBox*>(CWnd::FromWidget(list)))
            self->OnSelChange();
    });
}

int CScrollListBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CListBox::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CScrollListBox::OnDestroy()
{
    // Resetting comes before the base class's teardown, while the items and their records can
    // still be reached.
    ResetContent();
    CListBox::OnDestroy();
}

TScrollListItem* CScrollListBox::GetItemRecord(int nIndex) const
{
    // MFC's GetItemDataPtr answers -1 for a bad index, which would pass for a record pointer, so
    // the item is checked first.
    if (GetItem(nIndex) == nullptr)
        return nullptr;
    return static_cast<TScrollListItem*>(GetItemDataPtr(nIndex));
}

void CScrollListBox::FreeItemRecords()
{
    for (int nIndex = 0; nIndex < GetCount(); ++nIndex) {
        delete GetItemRecord(nIndex);
        // Clearing the pointer lets a later pass, such as the destructor's, run over the same
        // items without deleting a record twice.
        SetItemDataPtr(nIndex, nullptr);
    }
}

LRESULT CScrollListBox::OnTabStopsChanged(WPARAM wParam, LPARAM lParam)
{
    // wParam is the number of stops and lParam points to that many ints in dialog units. The old
    // positions are replaced, not extended.
    const int nStops = static_cast<int>(wParam);
    const auto* values = reinterpret_cast<const int*>(lParam);
    m_stopPositions.clear();
    for (int n = 0; n < nStops && values != nullptr; ++n) {
        // The rectangle only carries one x value through MapDialogRect, which converts dialog
        // units to pixels; without a parent the value stays as given.
        CRect stop(values[n], 0, values[n], 0);
        if (CWnd* pParent = GetParent())
            pParent->MapDialogRect(&stop);
        m_stopPositions.push_back(stop.left);
    }
    // Three stops separate four columns. All columns start again enabled and in the theme's text
    // colour, so earlier SetColumnEnabled calls are lost.
    m_columns.assign(static_cast<size_t>(nStops) + 1, TScrollListColumn{GetThemeColorRef(TC_TEXT), 1});
    Invalidate();
    return TRUE;
}

LRESULT CScrollListBox::OnItemInserted(WPARAM wParam, LPARAM)
{
    const int nIndex = static_cast<int>(wParam);
    // A negative index reports a failed insertion and is passed back without making a record.
    if (nIndex < 0)
        return nIndex;
    auto* record = new TScrollListItem{GetThemeColorRef(TC_TEXT), 1, 0};
    // The item takes over the record only if it can be stored; otherwise it is freed here, as
    // nothing else would point to it.
    if (SetItemDataPtr(nIndex, record) == LB_ERR) {
        delete record;
        return -1;
    }
    return nIndex;
}

LRESULT CScrollListBox::OnAddItemHook(WPARAM wParam, LPARAM lParam)
{
    // Insertion has given the item its record already in this layer.
    if (GetItemRecord(static_cast<int>(wParam)) != nullptr)
        return static_cast<LRESULT>(wParam);
    // A second record for the same item would overwrite the pointer and leak the first.
    return OnItemInserted(wParam, lParam);
}

// Must run while the item is still in the list, because its record is found by index.
LRESULT CScrollListBox::OnItemDeleting(WPARAM wParam, LPARAM)
{
    const int nIndex = static_cast<int>(wParam);
    TScrollListItem* record = GetItemRecord(nIndex);
    if (record == nullptr)
        return -1;
    delete record;
    SetItemDataPtr(nIndex, nullptr);
    return 0;
}

LRESULT CScrollListBox::OnContentReset(WPARAM, LPARAM)
{
    FreeItemRecords();
    return 0;
}

void CScrollListBox::SetStyle(int nStyle)
{
    // Only the low 16 bits are kept, so the defer bit is never stored: 0x10011 stores 0x11 and
    // returns without repainting.
    m_nStyle = nStyle & 0xFFFF;
    if ((nStyle & kStyleDefer) != 0)
        return;
    const int nSelected = GetCurSel();
    CRect item;
    if (nSelected >= 0 && GetItemRect(nSelected, &item) != LB_ERR)
        InvalidateRect(&item);
    // These bits can change the look of every row; for the others, repainting the selected row is
    // enough.
    if ((m_nStyle & (kStyleItemColors | kStyleEitherEnabled | kStyleShorten)) != 0)
        Invalidate();
}

void CScrollListBox::SetBackgroundColorIndex(int nIndex)
{
    m_nBackgroundIndex = nIndex;
    Invalidate(TRUE);
}

int CScrollListBox::SetColumnGap(int nGap)
{
    if (nGap < 0)
        return -1;
    const int nPrevious = m_nColumnGap;
    m_nColumnGap = nGap;
    Invalidate();
    return nPrevious;
}

int CScrollListBox::SetColumnEnabled(int nColumn, int nEnabled)
{
    // Before the first tab stops are set there are no columns, and even column 0 is refused.
    if (nColumn < 0 || nColumn >= static_cast<int>(m_columns.size()))
        return -1;
    m_columns[static_cast<size_t>(nColumn)].nEnabled = nEnabled;
    Invalidate();
    return nColumn;
}

int CScrollListBox::SetItemEnabled(int nIndex, int nEnabled)
{
    TScrollListItem* record = GetItemRecord(nIndex);
    if (record == nullptr)
        return -1;
    record->nEnabled = nEnabled;
    CRect item;
    if (GetItemRect(nIndex, &item) != LB_ERR)
        InvalidateRect(&item);
    return nIndex;
}

int CScrollListBox::GetItemEnabled(int nIndex) const
{
    const TScrollListItem* record = GetItemRecord(nIndex);
    return record != nullptr ? record->nEnabled : -1;
}

int CScrollListBox::SetItemUserData(int nIndex, DWORD_PTR data)
{
    TScrollListItem* record = GetItemRecord(nIndex);
    if (record == nullptr)
        return -1;
    record->userData = data;
    return 0;
}

DWORD_PTR CScrollListBox::GetItemUserData(int nIndex) const
{
    const TScrollListItem* record = GetItemRecord(nIndex);
    // A stored value of -1 looks the same as a missing record.
    return record != nullptr ? record->userData : static_cast<DWORD_PTR>(-1);
}

int CScrollListBox::SetItemText(int nIndex, LPCSTR lpszText)
{
    QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr)
        return -1;
    QListWidget* list = GetListWidget();
    // The current row is noted before the change and selected again after it; with no current row,
    // none is selected.
    const int nCurrent = list->currentRow();
    item->setText(QString::fromUtf8(lpszText != nullptr ? lpszText : ""));
    if (nCurrent >= 0)
        SetCurSel(nCurrent);
    Invalidate();
    return nIndex;
}

void CScrollListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct == nullptr)
        return;
    CDC* pDC = GetDC();
    // The list's font must be selected before measuring, or the height would be that of the
    // context's own font.
    CFont* pOldFont = pDC != nullptr && GetFont() != nullptr ? pDC->SelectFont(GetFont()) : nullptr;
    TEXTMETRIC metrics{};
    if (pDC != nullptr && pDC->GetTextMetrics(&metrics))
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(metrics.tmHeight);
    // Cast back to int this is -1, not a usable width.
    lpMeasureItemStruct->itemWidth = static_cast<UINT>(-1);
    if (pDC != nullptr) {
        // The old font goes back before the context is released, under the same condition as the
        // selection above.
        if (GetFont() != nullptr)
            pDC->SelectFont(pOldFont);
        ReleaseDC(pDC);
    }
}

BOOL CScrollListBox::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, GetSysColor(m_nBackgroundIndex));
    // TRUE says that the background is done, so no default erasing follows.
    return TRUE;
}

void CScrollListBox::ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
        return;
    // Either window may be gone when the task runs; the scroll message's
    // parameter is this list's own handle, so it is only sent while the
    // list still exists.
    const QPointer<QWidget> parentWidget = pParent->GetSafeHwnd();
    // A QPointer turns null when its widget is destroyed, whereas a captured CWnd pointer would
    // dangle.
    const QPointer<QWidget> listWidget = GetSafeHwnd();
    PostTask([parentWidget, listWidget, message, wParam, lParam] {
        if (listWidget.isNull())
            return;
        if (CWnd* pWnd = CWnd::FromWidget(parentWidget.data()))
            pWnd->SendMessage(message, wParam, lParam);
    });
}

void CScrollListBox::OnKeyDown(UINT nChar, UINT, UINT)
{
    Default();
    // A key that also changes the selection causes two messages: this one and the one from
    // OnSelChange.
    ForwardToParent(WM_VSCROLL, ScrollListKeyCode(nChar), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CScrollListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    Default();
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    // The point goes from viewport to list to screen to parent. With the viewport at (1, 1) in the
    // list and the list at (100, 50) in the parent, (10, 20) becomes (11, 21) and finally (111,
    // 71).
    if (QListWidget* list = GetListWidget())
        point = CPoint(list->viewport()->mapTo(list, QPoint(point.x, point.y)));
    ClientToScreen(&point);
    pParent->ScreenToClient(&point);
    ForwardToParent(WM_LBUTTONDOWN, nFlags, ScrollListPointParam(point.x, point.y));
}

void CScrollListBox::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CListBox::OnVScroll(nSBCode, nPos, pScrollBar);
    // Position in the high word, scroll code in the low: position 7 with code 4 gives 0x00070004.
    const WPARAM wParam = (static_cast<WPARAM>(nPos & 0xFFFF) << 16) | (nSBCode & 0xFFFF);
    ForwardToParent(WM_VSCROLL, wParam, reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

CScrollBar* CScrollListBox::GetScrollBarCtrl(int nBar) const
{
    if (nBar != SB_VERT)
        return nullptr;
    CWnd* pParent = GetParent();
    // Looked up at each call, so the parent may create the control later; a control of another
    // class gives null.
    return pParent != nullptr ? dynamic_cast<CScrollBar*>(pParent->GetDlgItem(kScrollBarID)) : nullptr;
}

void CScrollListBox::OnSelChange()
{
    // An unlisted key sends the same message, so the parent cannot tell the two apart and has to
    // read the list's state.
    ForwardToParent(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

} // namespace ov
