// CScrView: creation of the scroll area and its bars, the scroll geometry
// and the scroll, wheel, size and mouse handlers.

#include "UI/ScrView.h"

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Controls/SplitterWnd.h"
#include "Mac/MacMFC/Document/ScrollAreaKitServices.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/Cursor.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Mac/MacMFC/Windows/WndEventBridge.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <climits>

namespace ov {

// Creation through the runtime class needs the default constructor; the widget itself is made
// later, in OnCreate.
IMPLEMENT_DYNCREATE(CScrView, CView)

BEGIN_MESSAGE_MAP(CScrView, CView)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// The code byte of an axis that does not scroll.
constexpr UINT kNoScroll = 0xFF;

// The Qt events the view takes from its viewport, and from its own widget.
const std::vector<int> kViewportEvents = {QEvent::MouseButtonPress,
                                          QEvent::MouseButtonRelease,
                                          QEvent::MouseButtonDblClick,
                                          QEvent::MouseMove,
                                          QEvent::Leave,
                                          QEvent::Resize,
                                          QEvent::Wheel,
                                          kSetCursorEventType};
// Keys go to the widget that has the focus, which is the scroll area, while mouse events arrive at
// the viewport inside it. Hence two lists and two filters.
const std::vector<int> kWidgetEvents = {QEvent::KeyPress, QEvent::KeyRelease, QEvent::InputMethod,
                                        kCharEventType};

// A null widget gives null, so callers can pass m_hWnd before the window exists.
QAbstractScrollArea* ScrollAreaOf(QWidget* pWidget)
{
    return qobject_cast<QAbstractScrollArea*>(pWidget);
}

// Pixels per bar step for a range: 1 up to the largest bar value, else as
// many as keep the bar within it.
int UnitForRange(int nRange)
{
    return nRange <= CScrView::kMaxBarValue ? 1 : nRange / CScrView::kMaxBarValue + 1;
}

// The pixel position after the code, from the position x; the codes that
// move nothing keep x.
long long ScrolledPixel(long long x, UINT nCode, long long nUnit, long long nLine, long long nPage, UINT nPos)
{
    switch (nCode) {
    case SB_LINEUP:
        return x - nUnit * nLine;
    case SB_LINEDOWN:
        return x + nUnit * nLine;
    case SB_PAGEUP:
        return x - nUnit * nPage;
    case SB_PAGEDOWN:
        return x + nUnit * nPage;
    case SB_THUMBTRACK:
        // The position counts bar steps, so step 20 at 3 pixels a step is pixel 60. The other
        // codes ignore it.
        return nUnit * static_cast<long long>(nPos);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        // Stands for as far as possible; OnScrollBy brings it back to the end of the range.
        return INT_MAX;
    // Also catches kNoScroll, which is how one axis stays still while the other moves.
    default:
        return x;
    }
}

} // namespace

CScrView::CScrView() = default;

// The bar widgets belong to the scroll area, which goes with the window.
CScrView::~CScrView() = default;

// Names the base class on purpose: GetScrollPos of this class returns pixels and calls this
// method, while the bar itself counts steps.
int CScrView::GetBarPosition(int nBar) const
{
    return CWnd::GetScrollPos(nBar);
}

// Recomputes page, range and units, sets both bars and then returns to the earlier pixel position
// as far as the new range allows. OnSize calls it again with the stored sizes.
void CScrView::SetScrollSizes(CSize sizeTotal, CSize sizeLine)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    rectClient.right -= m_nLeftMargin;
    rectClient.bottom -= m_nTopMargin;
    // A client smaller than the margins has an empty page, not a negative one.
    const CSize sizeClient(std::max(0, static_cast<int>(rectClient.Width())),
                           std::max(0, static_cast<int>(rectClient.Height())));

    // Must be read before the units change, because the bar's step count has its pixel meaning
    // only with the old unit.
    const CPoint ptKept(GetBarPosition(SB_HORZ) * m_nHorzUnit, GetBarPosition(SB_VERT) * m_nVertUnit);

    m_sizeTotal = sizeTotal;
    m_sizeLine = sizeLine;
    m_sizePage = sizeClient;
    // The range is what does not fit: a total of 1000 with a page of 300 leaves 700 pixels, and
    // contents smaller than the page leave 0.
    m_sizeRange = CSize(std::max(0, static_cast<int>(sizeTotal.cx - sizeClient.cx)),
                        std::max(0, static_cast<int>(sizeTotal.cy - sizeClient.cy)));
    m_nHorzUnit = UnitForRange(m_sizeRange.cx);
    m_nVertUnit = UnitForRange(m_sizeRange.cy);
    m_sizeBarMax = CSize(m_sizeRange.cx / m_nHorzUnit, m_sizeRange.cy / m_nVertUnit);

    // Before the window exists, the sizes are stored and the bars are left alone.
    if (m_hWnd != nullptr) {
        ApplyBar(SB_HORZ, m_sizeTotal.cx, m_sizePage.cx, m_sizeBarMax.cx, m_nHorzUnit);
        ApplyBar(SB_VERT, m_sizeTotal.cy, m_sizePage.cy, m_sizeBarMax.cy, m_nVertUnit);
    }
    // Goes through the normal scroll path, which divides by the new unit and clamps. A kept pixel
    // of 250 with a unit of 3 becomes step 83, which is pixel 249.
    ScrollHorz(SB_THUMBTRACK, static_cast<UINT>(std::max(0, static_cast<int>(ptKept.x))));
    ScrollVert(SB_THUMBTRACK, static_cast<UINT>(std::max(0, static_cast<int>(ptKept.y))));
}

// Totals and pages arrive in pixels and are divided by the unit here; nBarMax is already in steps.
void CScrView::ApplyBar(int nBar, int nTotal, int nPage, int nBarMax, int nUnit)
{
    if (nBarMax <= 0) {
        // A hidden bar is an empty range: the scroll area shows none.
        SetScrollPos(nBar, 0, FALSE);
        SetScrollRange(nBar, 0, 0, FALSE);
        return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = nTotal / nUnit;
    info.nPage = static_cast<UINT>(nPage / nUnit);
    // The first form gives the bar the whole length and the page, for example 1000 and 300. If
    // that is refused, the bar gets a plain range up to the last position, here 700.
    if (!SetScrollInfo(nBar, &info, TRUE))
        SetScrollRange(nBar, 0, nBarMax, TRUE);
}

CSize CScrView::GetScrollPosition() const
{
    return CSize(GetBarPosition(SB_HORZ) * m_nHorzUnit, GetBarPosition(SB_VERT) * m_nVertUnit);
}

// Returns pixels, although SetScrollPos is given steps in this class. Any bar other than SB_HORZ
// is read with the vertical unit.
int CScrView::GetScrollPos(int nBar) const
{
    return GetBarPosition(nBar) * (nBar == SB_HORZ ? m_nHorzUnit : m_nVertUnit);
}

// Results are in pixels, either pointer may be null, and without a bar both ends are 0.
void CScrView::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    int nMin = 0;
    int nMax = 0;
    if (const CScrollBar* pBar = GetScrollBarCtrl(nBar))
        pBar->GetScrollRange(&nMin, &nMax);
    const int nUnit = nBar == SB_HORZ ? m_nHorzUnit : m_nVertUnit;
    if (lpMinPos != nullptr)
        *lpMinPos = nMin * nUnit;
    if (lpMaxPos != nullptr)
        *lpMaxPos = nMax * nUnit;
}

int CScrView::GetScrollLimit(int nBar)
{
    int nMax = 0;
    GetScrollRange(nBar, nullptr, &nMax);
    return nMax;
}

// Takes a pixel position and divides it into steps, because OnScroll expects steps for
// SB_THUMBTRACK and multiplies them back.
void CScrView::ScrollHorz(UINT nSBCode, UINT nPos)
{
    OnScroll(MAKEWORD(nSBCode, kNoScroll), nPos / static_cast<UINT>(m_nHorzUnit), TRUE);
}

void CScrView::ScrollVert(UINT nSBCode, UINT nPos)
{
    OnScroll(MAKEWORD(kNoScroll, nSBCode), nPos / static_cast<UINT>(m_nVertUnit), TRUE);
}

void CScrView::ScrollToPosition(CPoint point)
{
    // Negative coordinates become 0 before the cast; as unsigned values they would turn into huge
    // positions.
    ScrollHorz(SB_THUMBTRACK, static_cast<UINT>(std::max(0, static_cast<int>(point.x))));
    ScrollVert(SB_THUMBTRACK, static_cast<UINT>(std::max(0, static_cast<int>(point.y))));
}

// Does nothing at this level. OnMouseWheel calls it when the wheel turns forward with Ctrl held,
// and OnZoomOut for the opposite direction.
void CScrView::OnZoomIn()
{
}

void CScrView::OnZoomOut()
{
}

// The low byte of the code is the horizontal action and the high byte the vertical one. Both
// become a pixel distance, which OnScrollBy limits and applies.
BOOL CScrView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    // Computed in 64 bits, so that unit times line or page and the INT_MAX of SB_BOTTOM cannot
    // overflow before the result is clipped.
    const long long x = static_cast<long long>(GetBarPosition(SB_HORZ)) * m_nHorzUnit;
    const long long y = static_cast<long long>(GetBarPosition(SB_VERT)) * m_nVertUnit;
    const long long xNew = ScrolledPixel(x, nScrollCode & 0xFF, m_nHorzUnit, m_sizeLine.cx, m_sizePage.cx, nPos);
    // A high byte of 8 or more, which includes kNoScroll, leaves the vertical position alone.
    const long long yNew = nScrollCode >= 0x800
                               ? y
                               : ScrolledPixel(y, (nScrollCode >> 8) & 0xFF, m_nVertUnit, m_sizeLine.cy,
                                               m_sizePage.cy, nPos);
    const auto Clip = [](long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); };
    return OnScrollBy(CSize(Clip(xNew - x), Clip(yNew - y)), bDoScroll);
}

// Moves by a distance in pixels and returns TRUE in every case, even when the position did not
// change.
BOOL CScrView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const DWORD dwStyle = GetStyle();
    // An axis with neither a bar nor the scroll style cannot move.
    if (GetScrollBarCtrl(SB_HORZ) == nullptr && (dwStyle & WS_HSCROLL) == 0)
        sizeScroll.cx = 0;
    if (GetScrollBarCtrl(SB_VERT) == nullptr && (dwStyle & WS_VSCROLL) == 0)
        sizeScroll.cy = 0;

    const long long x = static_cast<long long>(GetBarPosition(SB_HORZ)) * m_nHorzUnit;
    const long long y = static_cast<long long>(GetBarPosition(SB_VERT)) * m_nVertUnit;
    // The end is the last step times the unit, which can fall short of the pixel range: 83 steps
    // of 3 end at 249, not 250.
    const long long xNew =
        std::clamp<long long>(x + sizeScroll.cx, 0, static_cast<long long>(m_sizeBarMax.cx) * m_nHorzUnit);
    const long long yNew =
        std::clamp<long long>(y + sizeScroll.cy, 0, static_cast<long long>(m_sizeBarMax.cy) * m_nVertUnit);
    // With bDoScroll off, nothing is moved or repainted.
    if (!bDoScroll)
        return TRUE;
    // The bar is set in whole steps, so a distance smaller than the unit may leave it on the same
    // step: from 30 to 31 with a unit of 3 stays at step 10.
    if (xNew != x)
        SetScrollPos(SB_HORZ, static_cast<int>(xNew / m_nHorzUnit), TRUE);
    if (yNew != y)
        SetScrollPos(SB_VERT, static_cast<int>(yNew / m_nVertUnit), TRUE);
    // The contents are not shifted: the next paint draws them at the new
    // position.
    if (xNew != x || yNew != y)
        Invalidate(FALSE);
    return TRUE;
}

// A bar that reports a user action has already moved itself. Its old position is put back first,
// because OnScroll adds the movement to the current one: a bar gone from 100 to 120 would
// otherwise move on to 140. Other senders are left alone.
void CScrView::UndoOwnBarMove(int nBar, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && pScrollBar == GetScrollBarCtrl(nBar) && pScrollBar->IsReportingAction())
        pScrollBar->SetScrollPos(pScrollBar->GetPositionBeforeAction(), FALSE);
}

void CScrView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    UndoOwnBarMove(SB_HORZ, pScrollBar);
    // The position stays in steps here, unlike in ScrollHorz, as it comes from the bar.
    OnScroll(MAKEWORD(nSBCode, kNoScroll), nPos, TRUE);
}

void CScrView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    UndoOwnBarMove(SB_VERT, pScrollBar);
    OnScroll(MAKEWORD(kNoScroll, nSBCode), nPos, TRUE);
}

// Each event moves one line, however large zDelta is. With Ctrl a vertical wheel zooms, and a
// horizontal one changes nothing.
BOOL CScrView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    const bool bHorz = (nFlags & MK_HWHEEL) != 0;
    if ((nFlags & MK_CONTROL) != 0) {
        if (!bHorz) {
            if (zDelta > 0)
                OnZoomIn();
            else
                OnZoomOut();
        }
    } else {
        const UINT nCode = zDelta > 0 ? SB_LINEUP : SB_LINEDOWN;
        OnScroll(bHorz ? MAKEWORD(nCode, kNoScroll) : MAKEWORD(kNoScroll, nCode), 0, TRUE);
    }
    // The wheel is not passed on to Qt: the scroll area would scroll its
    // bars a second time.
    Invalidate(FALSE);
    return TRUE;
}

void CScrView::OnMouseMove(UINT, CPoint point)
{
    m_ptLastMouse = point;
    // The point is stored before the default handling, so code run from there already sees it.
    Default();
}

void CScrView::OnSize(UINT, int, int)
{
    Default();
    // The contents are unchanged, but the page size and therefore the range and units depend on
    // the new client size.
    SetScrollSizes(m_sizeTotal, m_sizeLine);
    if (ICommandActions* actions = AfxGetCommandActions())
        actions->UpdateAllActions();
}

// Shifts drawing so that contents can use unscrolled coordinates: with a margin of 10 and a
// position of 250 the origin is -240, and content at 250 lands at 10. Printing has no margin or
// scroll position.
void CScrView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC->IsPrinting()) {
        pDC->SetViewportOrg(0, 0);
    } else {
        const CSize position = GetScrollPosition();
        pDC->SetViewportOrg(m_nLeftMargin - position.cx, m_nTopMargin - position.cy);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrView::OnDraw(CDC*)
{
}

// A view outside a splitter uses its frame's bar if there is one. A splitter pane, or a view whose
// frame lacks that bar, looks for its own child bar by ID; the result may be null.
CScrollBar* CScrView::GetScrollBarCtrl(int nBar) const
{
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return nullptr;
    if (dynamic_cast<CSplitterWnd*>(GetParent()) == nullptr) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame())) {
            CScrollBar* pFrameBar = nBar == SB_HORZ ? pFrame->m_pHorzScrollBar : pFrame->m_pVertScrollBar;
            if (pFrameBar != nullptr)
                return pFrameBar;
        }
    }
    return dynamic_cast<CScrollBar*>(FindChild(static_cast<int>(nBar == SB_HORZ ? kHorzBarId : kVertBarId)));
}

// Showing means as needed, so a bar with an empty range still stays hidden.
void CScrView::ShowScrollBarPolicy(int nBar, bool bShow)
{
    QAbstractScrollArea* pArea = ScrollAreaOf(m_hWnd);
    if (pArea == nullptr)
        return;
    const Qt::ScrollBarPolicy policy = bShow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (nBar == SB_HORZ)
        pArea->setHorizontalScrollBarPolicy(policy);
    else if (nBar == SB_VERT)
        pArea->setVerticalScrollBarPolicy(policy);
}

// Measures the viewport, so the space taken by visible bars is not counted. SetScrollSizes relies
// on this for the page size.
void CScrView::GetClientRect(LPRECT lpRect) const
{
    QAbstractScrollArea* pArea = ScrollAreaOf(m_hWnd);
    if (pArea == nullptr || lpRect == nullptr) {
        CView::GetClientRect(lpRect);
        return;
    }
    *lpRect = RECT{0, 0, pArea->viewport()->width(), pArea->viewport()->height()};
}

BOOL CScrView::SetCursor(HCURSOR hCursor)
{
    QAbstractScrollArea* pArea = ScrollAreaOf(m_hWnd);
    if (hCursor == nullptr || pArea == nullptr)
        return FALSE;
    // Applied to the viewport, as that is the widget under the pointer.
    return hCursor->Apply(pArea->viewport());
}

void CScrView::Repaint()
{
    // Drawing happens in the viewport, so that is the widget to update. Qt queues the paint
    // instead of doing it at once.
    if (QAbstractScrollArea* pArea = ScrollAreaOf(m_hWnd))
        pArea->viewport()->update();
}

void CScrView::RepaintRect(const CRect& rect)
{
    if (QAbstractScrollArea* pArea = ScrollAreaOf(m_hWnd))
        pArea->viewport()->update(rect.ToQRect());
}

// Builds the scroll area, routes its events to this view, and then provides bars: own ones in a
// splitter pane, otherwise the frame's.
int CScrView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    CWnd* pParent = GetParent();
    auto* pSplitter = dynamic_cast<CSplitterWnd*>(pParent);
    QWidget* pParentWidget = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
    QAbstractScrollArea* pArea = AfxCreateScrollArea(pParentWidget, this);
    // Set before the steps below, since from here on the methods that look for the scroll area
    // through m_hWnd can find it.
    m_hWnd = pArea;
    SetControlWidget(pArea);

    InstallMessageFilter(kViewportEvents, pArea->viewport());
    InstallMessageFilter(kWidgetEvents, pArea);
    BindWidget();
    SetControlID(pArea, pParent != nullptr ? pParent->FindChildId(this) : 0, kKindView);

    if (pSplitter != nullptr) {
        CreatePaneBars();
    } else {
        // A document window's content lives in the widget of its sub-window.
        QWidget* pContent = pParentWidget;
        if (auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pParentWidget))
            pContent = pSubWindow->widget();
        // Without a layout the area is not placed here and stays a plain child of its parent.
        if (pContent != nullptr && pContent->layout() != nullptr)
            pContent->layout()->addWidget(pArea);
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParent)) {
            // Bars are created just where the frame has none, so a frame that already has them
            // keeps its own.
            if (pFrame->m_pHorzScrollBar == nullptr)
                pFrame->CreateScrollBarCtrl(WS_HSCROLL);
            if (pFrame->m_pVertScrollBar == nullptr)
                pFrame->CreateScrollBarCtrl(WS_VSCROLL);
        }
    }
    // Each view scrolls by its own bars: a splitter would route a pane's
    // bar by its id, which is the same in every pane.
    AfxAttachScrollBars(pArea, nullptr);
    // The base class runs last, when the widget and bars exist. Of its results, -1 is passed on as
    // failure and anything else becomes 0.
    return CView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

// The view owns both bar objects. They start as one-pixel rectangles, and their IDs are what
// GetScrollBarCtrl uses to find them among the children.
void CScrView::CreatePaneBars()
{
    m_pHorzBar = std::make_unique<CScrollBar>();
    m_pVertBar = std::make_unique<CScrollBar>();
    const RECT rect{0, 0, 1, 1};
    m_pHorzBar->Create(WS_CHILD | WS_VISIBLE, rect, this, kHorzBarId);
    m_pVertBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rect, this, kVertBarId);
}

void CScrView::OnDestroy()
{
    // Done before the base class handles the destruction, while m_hWnd can still lead to the area,
    // so that the area no longer refers to this view.
    AfxClearScrollAreaOwner(ScrollAreaOf(m_hWnd));
    CView::OnDestroy();
}

} // namespace ov
