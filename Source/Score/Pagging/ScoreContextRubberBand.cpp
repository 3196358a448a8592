// ScoreContext: the rubber band a drag spans in select, span and zoom mode
// and a right-button drag over measures: it follows the pointer within the
// visible part of the view, highlights what it covers, and while the
// pointer is beyond the view's edge timer 2 scrolls the view towards it.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Parts/Part.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ov {

namespace {

// The band stays this far inside the visible rectangle (view units).
constexpr int kRubberBandInsetLeftTop = 1;
constexpr int kRubberBandInsetRightBottom = 2;

// The span tools whose band collects only the current row's boxes:
// "Ritenuto", "Accelerando", "decel.".
constexpr UINT kRubberBandRowTools[] = { 16526, 16527, 16552 };

// True when at least one of the listed tools is active; CollectRubberBandSelection then limits the
// band to the current row.
bool RubberBandRowToolActive()
{
    const CPaletteManager& palette = GetPaletteManager();
    return std::any_of(std::begin(kRubberBandRowTools), std::end(kRubberBandRowTools),
                       [&palette](UINT tool) { return palette.IsToolActive(tool); });
}

// The scroll of one side: half the distance the point lies beyond it, as
// far as the scroll position may go.
int RubberBandScroll(int point, int low, int high, int scroll, int limit)
{
    // With the point 30 below the low side and a scroll of 100 the result is 100 - 15 = 85. Being
    // 1 beyond gives 1 / 2 = 0, so nothing moves yet. A scroll already at 0 or at the limit is
    // returned as it is.
    if (point < low && scroll > 0)
        return std::max(0, scroll - (low - point) / 2);
    if (point > high && scroll < limit)
        return std::min(limit, scroll + (point - high) / 2);
    return scroll;
}

} // namespace

CRect ScoreContext::GetVisibleRect() const
{
    // The client rectangle is shifted by the scroll position, which puts it in the same
    // coordinates as the device points of the drag. A client width from 0 to 800 scrolled by 300
    // becomes 300 to 1100.
    CRect visible = m_pView->GetContextClientRect();
    const CPoint scroll = m_pView->GetContextScrollPosition();
    visible.OffsetRect(scroll.x, scroll.y);
    return visible;
}

void ScoreContext::StartRubberBand(CPoint devicePoint)
{
    // An existing rectangle object is reused and started afresh, so pointers to it held by a
    // selection stay valid.
    if (!m_pRubberBand)
        m_pRubberBand = std::make_unique<CSelectionRect>();
    m_pRubberBand->Init(CViewPoint{devicePoint, CPoint(ToLayout(devicePoint.x), ToLayout(devicePoint.y))});
}

// Handles one pointer move of the drag. The unclamped point is stored first, because
// ScrollRubberBand later measures from it how far the pointer lies outside; the band itself gets
// the clamped point.
void ScoreContext::FollowRubberBand(CPoint devicePoint, CPoint layoutPoint, int filter)
{
    SetLastPoint(devicePoint, layoutPoint);
    MoveRubberBandTo(devicePoint);
    const CRect client = m_pView->GetContextClientRect();
    const CPoint scroll = m_pView->GetContextScrollPosition();
    const CPoint inClient(devicePoint.x - scroll.x, devicePoint.y - scroll.y);
    // The timer is stopped on each move and started again only at or beyond the edge, so coming
    // back inside ends the scrolling.
    m_pView->StopContextTimer(IScoreContextView::kTimerRubberBand);
    if (inClient.x < client.left || inClient.x >= client.right || inClient.y < client.top + 1
        || inClient.y > client.bottom - 2)
        m_pView->StartContextTimer(IScoreContextView::kTimerRubberBand, 0);
    // A zoom drag needs just the rectangle, so nothing is collected or highlighted for it.
    if (m_mouseMode != kMouseZoomIn)
        CollectRubberBandSelection(filter);
}

void ScoreContext::DeleteRubberBand()
{
    // Both selections may hold the raw pointer that CollectRubberBandSelection gave them, so they
    // must let go of it before the rectangle is destroyed.
    if (m_pSelection)
        m_pSelection->ForgetRubberBand();
    if (m_pPendingSelection)
        m_pPendingSelection->ForgetRubberBand();
    m_pRubberBand.reset();
}

void ScoreContext::CollectRubberBandSelection(int filter)
{
    if (!m_pRubberBand || m_pPart == nullptr)
        return;
    // An empty selection stands in on the first move, so the comparison with the previous state
    // below needs no special case.
    if (!m_pPendingSelection)
        m_pPendingSelection = std::make_unique<CScoreSelection>();
    auto fresh = std::make_unique<CScoreSelection>();
    fresh->SetRect(m_pRubberBand.get());
    const CPaletteManager& palette = GetPaletteManager();
    // The drag over measures gathers measures, a row tool in span mode gathers boxes of the
    // current row, and other drags gather boxes across the part under the caller's filter.
    if (m_mouseMode == kMouseRubberBand) {
        m_pPart->AddMeasuresInRubberBand(*fresh, m_drawContext);
        m_pView->StartContextTimer(IScoreContextView::kTimerRepaint, IScoreContextView::kRepaintMilliseconds);
    } else if (m_mouseMode == kMouseSpanNotes && m_pStaffRow != nullptr
               && RubberBandRowToolActive()) {
        std::vector<int> boxes;
        m_pStaffRow->CollectBoxesInRect(m_pRubberBand->GetCollectRect(), m_drawContext,
                                        palette.GetModeFlags() & kExclusiveModeMask, palette.GetCheckedTool(), 0,
                                        boxes);
        for (const int box : boxes)
            fresh->AddHitArea(box);
    } else {
        m_pPart->AddBoxesInRubberBand(*fresh, m_drawContext, palette, filter);
    }
    // The highlight is first taken off where the old and new selections differ, then drawn for the
    // new one. Only after that does the new selection replace the old, which the comparison still
    // needs.
    DrawSelectionState(*m_pPendingSelection->Difference(*fresh), false);
    DrawSelectionState(*fresh, true);
    m_pPendingSelection = std::move(fresh);
    // MoveRubberBandTo drew the band before these highlights were painted, so it is drawn once
    // more on top of them.
    CDC* painter = m_pView->AcquirePainter();
    m_drawContext.BeginPaint(painter, false, false);
    m_drawContext.DrawSelectionRect(m_pRubberBand->GetRect());
    m_drawContext.EndPaint();
    m_pView->ReleasePainter(painter);
}

void ScoreContext::MoveRubberBandTo(CPoint devicePoint)
{
    if (!m_pRubberBand)
        return;
    const CRect visible = GetVisibleRect();
    // With a visible range from 100 to 500 the point is held between 101 and 498. The inner
    // maximum keeps the upper bound from falling below the lower one in a very small view, which
    // std::clamp does not allow.
    const CPoint clamped(
        std::clamp(static_cast<int>(devicePoint.x), static_cast<int>(visible.left) + kRubberBandInsetLeftTop,
                   std::max(static_cast<int>(visible.left) + kRubberBandInsetLeftTop,
                            static_cast<int>(visible.right) - kRubberBandInsetRightBottom)),
        std::clamp(static_cast<int>(devicePoint.y), static_cast<int>(visible.top) + kRubberBandInsetLeftTop,
                   std::max(static_cast<int>(visible.top) + kRubberBandInsetLeftTop,
                            static_cast<int>(visible.bottom) - kRubberBandInsetRightBottom)));
    m_pRubberBand->Update(CViewPoint{clamped, CPoint(ToLayout(clamped.x), ToLayout(clamped.y))});
    // The areas come from the updated rectangle, so Update has to run before they are asked for.
    for (const CRect& area : m_pRubberBand->GetRedrawRects())
        m_pView->InvalidateContext(&area);
    CDC* painter = m_pView->AcquirePainter();
    m_drawContext.BeginPaint(painter, false, false);
    m_drawContext.DrawSelectionRect(m_pRubberBand->GetRect());
    m_drawContext.EndPaint();
    m_pView->ReleasePainter(painter);
}

// Does one step of the automatic scroll, working from the last stored pointer position because the
// mouse itself may be at rest.
void ScoreContext::ScrollRubberBand()
{
    // A timer that outlives the band stops itself here.
    if (!m_pRubberBand) {
        m_pView->StopContextTimer(IScoreContextView::kTimerRubberBand);
        return;
    }
    const CRect client = m_pView->GetContextClientRect();
    const CPoint scroll = m_pView->GetContextScrollPosition();
    const CSize extent = GetTotalExtent();
    const CPoint inClient(m_lastDevicePoint.x - scroll.x, m_lastDevicePoint.y - scroll.y);
    // The furthest scroll is the content's extent less the client size: 2000 wide in a view of 800
    // gives 1200. Content smaller than the view gives 0, so that direction stays put.
    const CPoint target(
        RubberBandScroll(inClient.x, client.left, client.right, scroll.x,
                         std::max(0, static_cast<int>(extent.cx) - client.Width())),
        RubberBandScroll(inClient.y, client.top, client.bottom, scroll.y,
                         std::max(0, static_cast<int>(extent.cy) - client.Height())));
    // Reached when the pointer is inside, barely outside, or the view is already at its end; the
    // timer keeps running for a later move.
    if (target == scroll)
        return;
    m_pView->ScrollContextTo(target, IScoreContextView::kScrollToTopLeft, true);
    // The pointer stays where it is on the screen: its point in the view
    // moves with the scroll.
    const CPoint moved(m_lastDevicePoint.x + target.x - scroll.x, m_lastDevicePoint.y + target.y - scroll.y);
    // Storing the shifted point keeps the next step measuring the same distance from the edge.
    // Without it the pointer would seem to drift back inside as the view scrolls.
    SetLastPoint(moved, CPoint(ToLayout(moved.x), ToLayout(moved.y)));
    m_pView->InvalidateContext(nullptr);
    MoveRubberBandTo(moved);
}

} // namespace ov
