/*
 * Scrolls a view inside a Qt scroll area, with positions and sizes in device pixels.
 * SetScrollSizes and OnSize feed UpdateBars, which decides which bars are needed and sets their
 * range, page and position. Bar and wheel actions reach OnHScroll or OnVScroll, then OnScroll,
 * which turns a code into a distance, and OnScrollBy, which limits it and moves the bars. The bars
 * hold the scroll position; OnPrepareDC reads it back to shift the drawing origin. OnCreate must
 * have set the widget before the bars can be updated.
 */
#include "Mac/MacMFC/Document/ScrollView.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Input/Cursor.h"
#include "Mac/MacMFC/Document/ScrollAreaKitServices.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Mac/MacMFC/Windows/WndEventBridge.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <climits>

namespace ov {

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_MBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The thickness of a bar the window draws itself (no control).
constexpr int kBarThickness = 15;
constexpr DWORD kBothBarStyles = WS_HSCROLL | WS_VSCROLL;
// The code byte of an axis that does not scroll.
constexpr UINT kNoScroll = 0xFF;

// The Qt events the view takes from its viewport: button press and release,
// mouse move, leave, resize, wheel and the cursor request.
const std::vector<int> kViewportEvents = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                          QEvent::MouseMove,        QEvent::Leave,
                                          QEvent::Resize,           QEvent::Wheel,
                                          kSetCursorEventType};

// The scroll position after the code, from the position; unchanged for the
// codes that move nothing.
int ScrolledPosition(int nPos, UINT nCode, int nLine, int nPage, UINT nTrackPos)
{
    switch (nCode) {
    case SB_LINEUP:
        return nPos - nLine;
    case SB_LINEDOWN:
        return nPos + nLine;
    case SB_PAGEUP:
        return nPos - nPage;
    case SB_PAGEDOWN:
        return nPos + nPage;
    // Only this code takes the position sent with the message; SB_THUMBPOSITION is not listed and
    // leaves the position as it is.
    case SB_THUMBTRACK:
        return static_cast<int>(nTrackPos);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return INT_MAX;
    default:
        return nPos;
    }
}

QAbstractScrollArea* ScrollAreaOf(QWidget* pWidget)
{
    return qobject_cast<QAbstractScrollArea*>(pWidget);
}

} // namespace

CScrollView::~CScrollView()
{
    // The view owns the anchor window: its window is destroyed first, then the object.
    if (m_pAnchorWindow != nullptr) {
        m_pAnchorWindow->DestroyWindow();
        delete m_pAnchorWindow;
    }
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    const int nOldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = sizeTotal;
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    // Heights may come in negative, for mapping modes whose y axis points up; the device sizes
    // need the amount only, while m_totalLog keeps the sign.
    m_totalDev.cy = std::abs(m_totalDev.cy);
    m_pageDev.cy = std::abs(m_pageDev.cy);
    m_lineDev.cy = std::abs(m_lineDev.cy);
    // A page of 0 becomes a tenth of the total and a line of 0 a tenth of the page: a total width
    // of 1000 gives a page of 100 and a line of 10. The page has to be settled before the line.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // Without a widget the sizes are only stored; a later OnSize applies them to the bars.
    if (m_hWnd == nullptr)
        return;
    UpdateBars();
    if (nOldMapMode != m_nMapMode)
        Invalidate(TRUE);
}

void CScrollView::UpdateBars()
{
    // Showing or hiding a bar resizes the viewport, which can bring OnSize back here while the
    // update still runs; the flag stops that nested call.
    if (m_bInsideUpdate)
        return;
    m_bInsideUpdate = TRUE;
    // Bars that appear or go take their room from the viewport while the
    // update runs: the update is repeated once for the client size they
    // leave.
    for (int nPass = 0; nPass < 2 && UpdateBarsForClientSize(); ++nPass) {
    }
    m_bInsideUpdate = FALSE;
}

// One pass of the bar update. Returns true when the client size changed during the pass, which
// makes UpdateBars run a second and last one.
bool CScrollView::UpdateBarsForClientSize()
{
    CRect rectClient;
    GetClientRect(&rectClient);
    CSize sizeClient(rectClient.right, rectClient.bottom);
    // A bar that is a control counts as 0 thick here, since its effect on the viewport is caught
    // by the second pass; a bar the window draws itself counts as 15.
    const int cxVertBar = GetScrollBarCtrl(SB_VERT) != nullptr ? 0 : kBarThickness;
    const int cyHorzBar = GetScrollBarCtrl(SB_HORZ) != nullptr ? 0 : kBarThickness;
    const DWORD dwStyle = GetStyle();
    // Adds back the room of bars now shown, so the decision starts from the client size without
    // any bars.
    if ((dwStyle & WS_VSCROLL) != 0 && cxVertBar != 0)
        sizeClient.cx += cxVertBar;
    if ((dwStyle & WS_HSCROLL) != 0 && cyHorzBar != 0)
        sizeClient.cy += cyHorzBar;

    // No room is left for content beside the bars: both are switched off if there is a client area
    // at all, and position and ranges stay as they were.
    if (sizeClient.cx <= cxVertBar || sizeClient.cy <= cyHorzBar) {
        if (rectClient.right > 0 && rectClient.bottom > 0)
            EnableScrollBarCtrl(SB_BOTH, FALSE);
        return ClientSizeChanged(rectClient);
    }

    // The range is the part of the total that does not fit. Each bar that is needed takes room
    // from the other axis, so that axis's range grows by the bar's thickness.
    CSize sizeRange(m_totalDev.cx - sizeClient.cx, m_totalDev.cy - sizeClient.cy);
    CPoint ptMove(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
    bool bNeedHorz = sizeRange.cx > 0;
    if (bNeedHorz)
        sizeRange.cy += cyHorzBar;
    else
        ptMove.x = 0;
    const bool bNeedVert = sizeRange.cy > 0;
    if (bNeedVert)
        sizeRange.cx += cxVertBar;
    else
        ptMove.y = 0;
    // The vertical bar can make the horizontal one necessary. With 15 pixel bars, a client of 400
    // by 400 and a total of 390 by 500, the ranges start at -10 and 100; the vertical bar lifts
    // the first to 5, so the horizontal bar comes too and the second becomes 115.
    if (bNeedVert && !bNeedHorz && sizeRange.cx > 0) {
        bNeedHorz = true;
        sizeRange.cy += cyHorzBar;
    }
    // A position beyond the new range is pulled back to its end, for example from 200 to 115 after
    // the window has grown.
    if (sizeRange.cx > 0 && ptMove.x >= sizeRange.cx)
        ptMove.x = sizeRange.cx;
    if (sizeRange.cy > 0 && ptMove.y >= sizeRange.cy)
        ptMove.y = sizeRange.cy;
    if (bNeedHorz)
        sizeClient.cy -= cyHorzBar;
    if (bNeedVert)
        sizeClient.cx -= cxVertBar;

    ScrollToDevicePosition(ptMove);

    // The bar's range ends at the total size, so that its last position
    // shows the last pixel row or column (the bar subtracts the page).
    const struct {
        int nBar;
        bool bNeeded;
        int nPage;
        int nTotal;
        int nRange;
    } axes[] = {{SB_HORZ, bNeedHorz, sizeClient.cx, m_totalDev.cx, sizeRange.cx},
                {SB_VERT, bNeedVert, sizeClient.cy, m_totalDev.cy, sizeRange.cy}};
    // For a total of 500 and a page of 385 the last position is 115. If SetScrollInfo fails, the
    // plain range of 0 to 115 is set instead, with the page already taken off.
    for (const auto& axis : axes) {
        EnableScrollBarCtrl(axis.nBar, axis.bNeeded ? TRUE : FALSE);
        if (!axis.bNeeded)
            continue;
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_PAGE | SIF_RANGE;
        info.nMin = 0;
        info.nMax = axis.nTotal;
        info.nPage = static_cast<UINT>(axis.nPage);
        if (!SetScrollInfo(axis.nBar, &info, TRUE))
            SetScrollRange(axis.nBar, 0, axis.nRange, TRUE);
    }
    return ClientSizeChanged(rectClient);
}

bool CScrollView::ClientSizeChanged(const CRect& rectBefore) const
{
    CRect rectClient;
    GetClientRect(&rectClient);
    return rectClient != rectBefore;
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return m_nMapMode == kScaleToFit ? CPoint(0, 0) : CentredScrollPosition();
}

CPoint CScrollView::CentredScrollPosition() const
{
    CPoint pt(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
    // Content smaller than the client area gets a negative position: 300 pixels in a client width
    // of 500 give -100, which OnPrepareDC turns into a left margin of 100.
    if (m_bCenter) {
        CRect rectClient;
        GetClientRect(&rectClient);
        if (m_totalDev.cx < rectClient.Width())
            pt.x = -((rectClient.Width() - m_totalDev.cx) / 2);
        if (m_totalDev.cy < rectClient.Height())
            pt.y = -((rectClient.Height() - m_totalDev.cy) / 2);
    }
    return pt;
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    SetScrollPos(SB_HORZ, ptDev.x, TRUE);
    SetScrollPos(SB_VERT, ptDev.y, TRUE);
}

void CScrollView::DoMouseWheel(UINT nFlags, short zDelta)
{
    // Only the sign of the delta counts: each wheel message moves two lines, whatever its size.
    // The line size is doubled just for the call, because OnScroll reads it from the member, and
    // is restored afterwards.
    const UINT nCode = zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP;
    if ((nFlags & MK_HWHEEL) != 0) {
        const int nLine = m_lineDev.cx;
        m_lineDev.cx = nLine * 2;
        OnHScroll(nCode, 0, GetScrollBarCtrl(SB_HORZ));
        m_lineDev.cx = nLine;
    } else {
        const int nLine = m_lineDev.cy;
        m_lineDev.cy = nLine * 2;
        OnVScroll(nCode, 0, GetScrollBarCtrl(SB_VERT));
        m_lineDev.cy = nLine;
    }
}

// The client area is the viewport, without the bars and the area's frame; before the scroll area
// exists the base class answers.
void CScrollView::GetClientRect(LPRECT lpRect) const
{
    QAbstractScrollArea* pArea = ScrollAreaOf(m_hWnd);
    if (pArea == nullptr || lpRect == nullptr) {
        CView::GetClientRect(lpRect);
        return;
    }
    *lpRect = RECT{0, 0, pArea->viewport()->width(), pArea->viewport()->height()};
}

BOOL CScrollView::SetCursor(HCURSOR hCursor)
{
    QAbstractScrollArea* pArea = ScrollAreaOf(m_hWnd);
    if (hCursor == nullptr || pArea == nullptr)
        return FALSE;
    return hCursor->Apply(pArea->viewport());
}

void CScrollView::Repaint()
{
    // The content is painted on the viewport, so the update has to go there; updating the scroll
    // area itself would not repaint it.
    if (QAbstractScrollArea* pArea = ScrollAreaOf(m_hWnd))
        pArea->viewport()->update();
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    const int nOrigX = GetScrollPos(SB_HORZ);
    const int nOrigY = GetScrollPos(SB_VERT);
    // The low byte holds the horizontal code and the high byte the vertical one. An axis with the
    // byte 0xFF keeps its position and adds a distance of 0.
    const int x = ScrolledPosition(nOrigX, nScrollCode & 0xFF, m_lineDev.cx, m_pageDev.cx, nPos);
    const int y = ScrolledPosition(nOrigY, (nScrollCode >> 8) & 0xFF, m_lineDev.cy, m_pageDev.cy, nPos);
    // The sizes are taken in 64 bits: bottom lies at the largest position.
    const auto Clip = [](long long value) {
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    };
    const BOOL bResult = OnScrollBy(CSize(Clip(static_cast<long long>(x) - nOrigX),
                                          Clip(static_cast<long long>(y) - nOrigY)),
                                    bDoScroll);
    // Paints at once after a real move, so that the content keeps up while a bar is dragged.
    if (bResult && bDoScroll)
        UpdateWindow();
    return bResult;
}

// Moves by a distance within the limits and tells whether the position changes. With bDoScroll
// FALSE it only answers and moves nothing.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const DWORD dwStyle = GetStyle();
    // A bar control takes part while it is enabled; without a control the window style decides.
    // The distance of an axis that takes no part is dropped.
    const auto TakesPart = [&](int nBar, DWORD dwBarStyle) {
        if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
            return pBar->IsWindowEnabled() != FALSE;
        return (dwStyle & dwBarStyle) != 0;
    };
    if (!TakesPart(SB_HORZ, WS_HSCROLL))
        sizeScroll.cx = 0;
    if (!TakesPart(SB_VERT, WS_VSCROLL))
        sizeScroll.cy = 0;

    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    const auto Moved = [](int nOrig, int nBy, int nLimit) {
        const long long value = static_cast<long long>(nOrig) + nBy;
        // Sums in 64 bits, then limits: position 100 plus 20 with a limit of 115 gives 115. A
        // negative limit is raised to 0, because clamp needs its lower bound not above the upper
        // one.
        return static_cast<int>(std::clamp<long long>(value, 0, std::max(nLimit, 0)));
    };
    const int x = Moved(xOrig, sizeScroll.cx, GetScrollLimit(SB_HORZ));
    const int y = Moved(yOrig, sizeScroll.cy, GetScrollLimit(SB_VERT));
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (!bDoScroll)
        return TRUE;
    if (x != xOrig)
        SetScrollPos(SB_HORZ, x, TRUE);
    if (y != yOrig)
        SetScrollPos(SB_VERT, y, TRUE);
    return TRUE;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Scaling maps the logical total onto the device total, so 1000 units over 500 pixels draw at
    // half size. The mapping mode goes first, since fixed modes ignore the extents.
    if (m_nMapMode == kScaleToFit) {
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(m_totalLog.cx, m_totalLog.cy);
        pDC->SetViewportExt(m_totalDev.cx, m_totalDev.cy);
    } else {
        pDC->SetMapMode(m_nMapMode);
    }
    CPoint ptOrigin(0, 0);
    // On screen the origin moves against the scroll position: scrolled down by 200, it lies at
    // -200. Printing ignores the scroll position and starts at 0, 0.
    if (!pDC->IsPrinting()) {
        const CPoint ptScroll = CentredScrollPosition();
        ptOrigin = CPoint(-ptScroll.x, -ptScroll.y);
    }
    pDC->SetViewportOrg(ptOrigin.x, ptOrigin.y);
    CView::OnPrepareDC(pDC, pInfo);
}

int CScrollView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    CWnd* pParent = GetParent();
    // A parent frame creates its bar controls first, as AfxAttachScrollBars further down installs
    // the controls it finds.
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParent)) {
        pFrame->CreateScrollBarCtrl(WS_HSCROLL);
        pFrame->CreateScrollBarCtrl(WS_VSCROLL);
    }

    QWidget* pParentWidget = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
    QAbstractScrollArea* pArea = AfxCreateScrollArea(pParentWidget, this);
    m_hWnd = pArea;
    SetControlWidget(pArea);
    // A document window's content lives in the widget of its sub-window.
    QWidget* pContent = pParentWidget;
    if (auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pParentWidget); pSubWindow != nullptr)
        pContent = pSubWindow->widget();
    // Without a layout the area simply stays a child of the parent widget.
    if (pContent != nullptr && pContent->layout() != nullptr)
        pContent->layout()->addWidget(pArea);

    // Qt delivers mouse, wheel and resize events of a scroll area to its viewport, so the filter
    // is installed there and not on the area.
    InstallMessageFilter(kViewportEvents, pArea->viewport());
    BindWidget();
    SetControlID(pArea, pParent != nullptr ? pParent->FindChildId(this) : 0, kKindView);
    AfxAttachScrollBars(pArea, nullptr);
    CView::OnCreate(lpCreateStruct);
    return 0;
}

void CScrollView::OnDestroy()
{
    // Cuts the area off from the view first, so that no paint event or bar action reaches it while
    // the base class tears it down.
    AfxClearScrollAreaOwner(ScrollAreaOf(m_hWnd));
    CView::OnDestroy();
}

void CScrollView::OnSize(UINT, int, int)
{
    SetMessageHandled(FALSE);
    if (m_nMapMode != kScaleToFit) {
        UpdateBars();
        return;
    }
    if (m_hWnd != nullptr && (GetStyle() & kBothBarStyles) != 0) {
        SetScrollPos(SB_HORZ, 0, TRUE);
        SetScrollPos(SB_VERT, 0, TRUE);
        EnableScrollBarCtrl(SB_BOTH, FALSE);
    }
    CRect rectClient;
    GetClientRect(&rectClient);
    // When scaling, the total is the client size itself, so UpdateBars finds nothing to scroll.
    // The scale changes with the size, hence the full repaint.
    m_totalDev = CSize(rectClient.right, rectClient.bottom);
    if (m_hWnd != nullptr) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    NotImplementedWarn(__FILE__, __LINE__);
    if (pScrollBar == nullptr || pScrollBar != GetScrollBarCtrl(SB_HORZ))
        return;
    // The bar has already moved itself when it reports an action, and OnScroll adds the step to
    // the bar's position. From 100 with a line of 10, skipping this would end at 120 instead of
    // 110.
    UndoBarMove(pScrollBar);
    OnScroll(MAKEWORD(nSBCode, kNoScroll), nPos, TRUE);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Messages from any other scroll bar, or with none given, are ignored.
    if (pScrollBar == nullptr || pScrollBar != GetScrollBarCtrl(SB_VERT))
        return;
    UndoBarMove(pScrollBar);
    OnScroll(MAKEWORD(kNoScroll, nSBCode), nPos, TRUE);
}

void CScrollView::UndoBarMove(CScrollBar* pScrollBar)
{
    if (pScrollBar->IsReportingAction())
        pScrollBar->SetScrollPos(pScrollBar->GetPositionBeforeAction(), TRUE);
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // A splitter scrolls its panes itself.
    if ((nFlags & (MK_SHIFT | MK_CONTROL)) != 0 || GetParentSplitter(this, TRUE) != nullptr)
        return FALSE;
    // The message counts as handled even when the view is already at its end and nothing moves.
    DoMouseWheel(nFlags, zDelta);
    return TRUE;
}

// Takes the middle button press and does nothing with it, so it does not go on to the base class.
void CScrollView::OnMButtonDown(UINT, CPoint)
{
}

CSize CScrollView::GetWheelScrollDistance(CSize sizeDistance, BOOL bHorz, BOOL bVert)
{
    // A tenth of the distance for each requested axis, 0 for the other: 400 by 300 with only bVert
    // set gives 0 by 30.
    return CSize(bHorz ? sizeDistance.cx / 10 : 0, bVert ? sizeDistance.cy / 10 : 0);
}

} // namespace ov
