// CMidiViewBase: the hot rectangle under the mouse and its zone, the
// selection band, border drags, the zoom tool, clicks and double clicks.

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/PianoRoll/MidiPChRect.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"

#include <algorithm>

namespace ov {

namespace {

// A point this close to an edge is on it.
constexpr int kEdgeSlack = 2;
// A click of the zoom tool zooms by this much; a box smaller than this many
// pixels counts as a click.
constexpr double kZoomStep = 1.5;
constexpr int kSmallestZoomBox = 5;
// The autoscroll timer's interval (ms): as soon as the event loop allows.
constexpr UINT kAutoScrollInterval = 20;

// Whether the border lies within the slack of the coordinate.
bool Near(int border, int coordinate)
{
    // The range is lopsided: for coordinate 100, borders 99 to 102 count as near, so the mouse
    // catches a border from two pixels before it to one pixel past it.
    return coordinate - kEdgeSlack < border && border < coordinate + kEdgeSlack + 1;
}

// Accepts null, so callers can pass the event of a rectangle that has none. An event outside a
// track counts as not editable.
bool IsEditableEvent(const CMidiTrackEvent* event)
{
    const CMidiTrack* track = event != nullptr ? event->GetTrack() : nullptr;
    return track != nullptr && track->IsEditable();
}

} // namespace

BEGIN_MESSAGE_MAP(CMidiViewBase, CMidiScrView)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

int CMidiViewBase::ZoneOf(const CMidiRect& rect, CPoint point) const
{
    // An item's rectangle is relative to its measure rectangle, so without that owner there is
    // nothing to place it by, and the point counts as outside.
    const CRect* owner = rect.GetOwner();
    if (owner == nullptr)
        return 0;
    // The point relative to the measure rectangle, in pixels.
    const CSize scroll = GetScrollPosition();
    const int x = point.x + scroll.cx - m_nLeftMargin - MidiToPixels(owner->left, m_dHorzZoom);
    const int y = point.y + scroll.cy - m_nTopMargin - MidiToPixels(owner->top, m_dVertZoom);
    const int l = MidiToPixels(rect.left, m_dHorzZoom);
    const int t = MidiToPixels(rect.top, m_dVertZoom);
    const int r = MidiToPixels(rect.right, m_dHorzZoom);
    const int b = MidiToPixels(rect.bottom, m_dVertZoom);
    if (x < l || x > r || y < t || y > b)
        return 0;
    // The zone is a set of bits, and a point near a corner sets two. The slack reaches inwards:
    // with a left edge at 10, x from 10 to 12 is on it.
    int zone = (x <= l + kEdgeSlack ? kZoneLeft : 0) | (x >= r - kEdgeSlack ? kZoneRight : 0) |
        (y <= t + kEdgeSlack ? kZoneTop : 0) | (y >= b - kEdgeSlack ? kZoneBottom : 0);
    // No bit means the interior. Two opposite bits mean a rectangle so thin that the slacks
    // overlap, as at the middle of one 4 pixels wide; it can then still be moved.
    if (zone == 0 || zone == (kZoneLeft | kZoneRight) || zone == (kZoneTop | kZoneBottom))
        zone = kZoneWhole;
    // The left edge of a later piece is a joint inside the chain, not the start of the event, so
    // it can't be dragged as one. The same holds for the right edge of a piece that has a
    // successor.
    if (rect.GetPrevPiece() != nullptr && (zone & kZoneLeft) != 0)
        zone = kZoneWhole;
    if (rect.GetNextPiece() != nullptr && (zone & kZoneRight) != 0)
        zone = kZoneWhole;
    // At a corner the side wins over the top or bottom, so left with top becomes plain left.
    if (zone != kZoneWhole && (zone & (kZoneLeft | kZoneRight)) != 0)
        zone &= kZoneLeft | kZoneRight;
    return zone;
}

void CMidiViewBase::TrackHot(CPoint point)
{
    // The old highlight goes and the hot state is reset before any early return, so a point over a
    // margin or a switch to the zoom tool leaves no stale rectangle, zone or border behind. If the
    // same rectangle is hit again, it is highlighted anew below.
    if (m_pHotRect != nullptr)
        m_pHotRect->ChangeHighlight(false);
    m_pPrevHotRect = m_pHotRect;
    m_pHotRect = nullptr;
    m_nHotZone = 0;
    m_nHotRowBorder = -1;
    m_nHotMeasureBorder = -1;
    if (IsZoomToolOn())
        return;
    // A point on or before either margin can hit a border but no item, so the hot rectangle stays
    // null there.
    if (point.x <= m_nLeftMargin || point.y <= m_nTopMargin) {
        TrackBorders(point);
        return;
    }
    const CSize scroll = GetScrollPosition();
    const int x = point.x + scroll.cx - m_nLeftMargin;
    const int y = point.y + scroll.cy - m_nTopMargin;
    const int last = std::min(GetRowCount(), static_cast<int>(m_rows.size()));
    // The inner break leaves just one row; the test for a null hot rectangle is what ends the
    // search over the rows.
    for (int row = std::max(0, GetFirstRow()); row < last && m_pHotRect == nullptr; ++row) {
        for (const auto& rect : m_rows[static_cast<std::size_t>(row)]) {
            // Both edges are inclusive, so a point on the border of two measures is tried against
            // the second when the first has no item there.
            if (x < MidiToPixels(rect->left, m_dHorzZoom) || x > MidiToPixels(rect->right, m_dHorzZoom) ||
                y < MidiToPixels(rect->top, m_dVertZoom) || y > MidiToPixels(rect->bottom, m_dVertZoom))
                continue;
            if (CMidiRect* hit = rect->HitTest(x, y, m_dHorzZoom, m_dVertZoom)) {
                m_pHotRect = hit;
                hit->ChangeHighlight(true);
                // Outside notated time, or on an event that can't be edited, the zone stays 0 and
                // the cursor remains an arrow.
                if (GetTimeMode() == kTimeModeNotated && IsEditableEvent(hit->GetEvent()))
                    m_nHotZone = ZoneOf(*hit, point);
                break;
            }
        }
    }
    // Painting is asked for just when the hot rectangle changes. Whole chain rectangles are
    // repainted, so the other pieces of a tied note are covered too.
    if (m_pHotRect != m_pPrevHotRect) {
        if (m_pHotRect != nullptr)
            ShowToolTip(GetToolTipText(*m_pHotRect));
        if (m_pPrevHotRect != nullptr)
            RepaintRect(ModelToClientRect(m_pPrevHotRect->GetChainRect()));
        if (m_pHotRect != nullptr)
            RepaintRect(ModelToClientRect(m_pHotRect->GetChainRect()));
    }
}

bool CMidiViewBase::IsZoomToolOn()
{
    return (GetPaletteManager().GetModeFlags() & kModeZoom) != 0;
}

void CMidiViewBase::TrackBorders(CPoint point)
{
    // Border 0 is the edge of the margin, and border n is the far edge of the nth shown row or
    // measure. With rows of height 100 at zoom 0.5 the borders lie at 50 and 100, so a content y
    // of 101 makes row border 2 hot. FinishResizing relies on this numbering.
    const CSize scroll = GetScrollPosition();
    const int row = GetFirstRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    if (Near(m_nTopMargin, point.y)) {
        m_nHotRowBorder = 0;
    } else if (point.x < m_nLeftMargin && point.y > m_nTopMargin) {
        const int y = point.y + scroll.cy - m_nTopMargin;
        LONG units = 0;
        for (int shown = row; shown < GetRowCount(); ++shown) {
            units += GetRowHeight(shown);
            if (Near(MidiToPixels(units, m_dVertZoom), y)) {
                m_nHotRowBorder = shown - row + 1;
                break;
            }
        }
    }
    // A row border takes precedence, so at most one of the two borders is hot. Where the margins
    // meet, the ruler's edge wins.
    if (m_nHotRowBorder >= 0)
        return;
    if (Near(m_nLeftMargin, point.x)) {
        m_nHotMeasureBorder = 0;
    } else if (point.y < m_nTopMargin && point.x > m_nLeftMargin) {
        const int x = point.x + scroll.cx - m_nLeftMargin;
        int number = 1;
        for (const auto& rect : m_rows[static_cast<std::size_t>(row)]) {
            if (Near(MidiToPixels(rect->right, m_dHorzZoom), x)) {
                m_nHotMeasureBorder = number;
                break;
            }
            ++number;
        }
    }
}

int CMidiViewBase::GetZoneCursor(int zone)
{
    switch (zone) {
    case kZoneLeft:
    case kZoneRight:
        return IDC_SIZEWE;
    case kZoneTop:
    case kZoneBottom:
        return IDC_SIZENS;
    case kZoneLeft | kZoneTop:
    case kZoneRight | kZoneBottom:
        return IDC_SIZENWSE;
    case kZoneRight | kZoneTop:
    case kZoneLeft | kZoneBottom:
        return IDC_SIZENESW;
    case kZoneWhole:
        return IDC_SIZEALL;
    default:
        return IDC_ARROW;
    }
}

BOOL CMidiViewBase::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    constexpr UINT kClientArea = 1;
    if (nHitTest != kClientArea)
        return CMidiScrView::OnSetCursor(pWnd, nHitTest, message);
    // The hot border must survive until the button is released, because FinishResizing reads it.
    // TrackHot would reset it, so the cursor and the state are left as they are.
    if (m_bResizing != 0)
        return TRUE;
    if (IsZoomToolOn()) {
        // With the zoom tool on, TrackHot does no more than clear what was hot before.
        TrackHot(GetLastMousePoint());
        SetCursor(GetPaletteManager().GetCursor());
        return TRUE;
    }
    const int first = GetFirstRow();
    if (first < 0 || first >= static_cast<int>(m_rows.size()))
        return CMidiScrView::OnSetCursor(pWnd, nHitTest, message);
    TrackHot(GetLastMousePoint());
    int cursor = GetZoneCursor(m_nHotZone);
    // Over a border the zone is 0, because TrackHot returned before looking for items, so the
    // border's cursor replaces the arrow.
    if (m_nHotRowBorder >= 0)
        cursor = IDC_SIZENS;
    else if (m_nHotMeasureBorder >= 0)
        cursor = IDC_SIZEWE;
    SetCursor(LoadCursorA(nullptr, static_cast<UINT_PTR>(cursor)));
    return TRUE;
}

// Decides what the drag will be: the zoom tool comes before a hot border, a border before the
// shuttle, and the shuttle before the selection band. The flag set here steers OnMouseMove and
// OnLButtonUp, so the order of these tests matters. The hot borders are those left by the last
// TrackHot.
void CMidiViewBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Both points start at the press, so a release without a move yields a band of no size, which
    // OnLButtonUp treats as a click.
    m_ptPress = point;
    m_ptDragLast = point;
    const bool inGrid = point.x > m_nLeftMargin && point.y > m_nTopMargin;
    if (IsZoomToolOn()) {
        if (inGrid) {
            m_bFirstMove = 1;
            m_bBand = 1;
            SetCapture(this);
        }
    } else if (m_nHotRowBorder >= 0 || m_nHotMeasureBorder >= 0) {
        m_bResizing = 1;
        m_bFirstMove = 1;
        SetCapture(this);
    } else if (IsShuttleMode() && point.x > m_nLeftMargin) {
        StartShuttle(point);
    } else if (inGrid && GetTimeMode() == kTimeModeNotated) {
        m_bFirstMove = 1;
        m_bBand = 1;
        SetCapture(this);
    }
    m_autoStep = CSize(0, 0);
    // The timer keeps a band or shuttle drag going while the mouse rests outside the grid and
    // sends no moves. Dragging a border doesn't scroll, so it needs none.
    if (m_bBand != 0 || m_bShuttle != 0)
        SetTimer(kAutoScrollTimer, kAutoScrollInterval);
    CMidiScrView::OnLButtonDown(nFlags, point);
}

void CMidiViewBase::OnMouseMove(UINT nFlags, CPoint point)
{
    // The drag's band or lines are drawn while painting.
    if (IsTracking())
        Repaint();
    ShowTimeAt(point);
    // The point may be shifted below for a border drag; the base class must still get the real
    // mouse position.
    const CPoint mouse = point;
    if (m_bBand != 0 || m_bResizing != 0) {
        const CSize step = GetAutoScrollDelta(point);
        m_autoStep = step;
        if (m_bBand != 0 && (step.cx != 0 || step.cy != 0)) {
            // The scroll is read again after the move because the position reached may differ from
            // the one asked for. Going from 100 to 112 shifts the press point by -12, whatever the
            // step was.
            const CSize scroll = GetScrollPosition();
            ScrollToPosition(CPoint(scroll.cx + step.cx, scroll.cy + step.cy));
            // The press point stays on the content it was pressed on.
            const CSize moved = GetScrollPosition();
            m_ptPress.Offset(scroll.cx - moved.cx, scroll.cy - moved.cy);
        }
        // A measure's or row's border does not scroll the grid: its line
        // stops at the grid's edge.
        if (m_bResizing != 0 && (m_nHotRowBorder > 0 || m_nHotMeasureBorder > 0))
            point.Offset(-step.cx, -step.cy);
        // The point stored here becomes the second corner of the band in OnLButtonUp.
        m_bFirstMove = 0;
        m_ptDragLast = point;
    } else if (m_bShuttle != 0) {
        MoveShuttle(point);
    }
    CMidiScrView::OnMouseMove(nFlags, mouse);
}

// The step is half the distance past the edge, cut so that the scroll stays between 0 and its
// limit. A mouse 30 pixels beyond the right edge asks for 15, but gets 4 if just 4 remain; one
// pixel beyond gives 0. The sideways direction has priority: the vertical one is looked at when x
// lies inside the grid, so a corner scrolls horizontally.
CSize CMidiViewBase::GetAutoScrollDelta(CPoint point)
{
    const CRect grid = GetGridArea();
    const CSize scroll = GetScrollPosition();
    CSize step(0, 0);
    if (point.x <= grid.left) {
        if (scroll.cx > 0)
            step.cx = std::max((point.x - grid.left) / 2, -static_cast<int>(scroll.cx));
    } else if (point.x < grid.right) {
        if (point.y <= grid.top) {
            if (scroll.cy > 0)
                step.cy = std::max((point.y - grid.top) / 2, -static_cast<int>(scroll.cy));
        } else if (point.y >= grid.bottom) {
            const int limit = GetScrollLimit(SB_VERT);
            if (scroll.cy < limit)
                step.cy = std::min((point.y - grid.bottom) / 2, limit - scroll.cy);
        }
    } else {
        const int limit = GetScrollLimit(SB_HORZ);
        if (scroll.cx < limit)
            step.cx = std::min((point.x - grid.right) / 2, limit - scroll.cx);
    }
    return step;
}

void CMidiViewBase::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAutoScrollTimer) {
        CMidiScrView::OnTimer(nIDEvent);
        return;
    }
    const CPoint point = GetLastMousePoint();
    const CSize step = GetAutoScrollDelta(point);
    // Replays the last mouse position as a move, so that scrolling goes on with the mouse held
    // still. Inside the grid the step is 0 and nothing happens.
    if (step.cx != 0 || step.cy != 0)
        OnMouseMove(0, point);
}

void CMidiViewBase::OnLButtonUp(UINT nFlags, CPoint point)
{
    KillTimer(kAutoScrollTimer);
    // A drag may run up or to the left, so the corners are put in order before the size is
    // measured or the band is used for selecting.
    CRect band(m_ptPress, m_ptDragLast);
    band.NormalizeRect();
    CDocument* document = GetDocument();
    const bool zoomTool = IsZoomToolOn();
    // Both sides have to exceed the limit: 6 by 6 is a box, while 40 by 5 still counts as a click.
    const bool bigBox = band.Width() > kSmallestZoomBox && band.Height() > kSmallestZoomBox;
    if (m_bResizing != 0) {
        // The press point is not shifted during a border drag, so this difference is the full
        // distance the mouse travelled.
        FinishResizing(CPoint(point.x - m_ptPress.x, point.y - m_ptPress.y));
    } else if (zoomTool && m_bBand != 0 && bigBox) {
        // The box is made to fill the grid. With a client width of 860, a left margin of 60 and a
        // box 400 ticks wide, the zoom becomes 800 / 400 = 2. The sides are scaled separately, so
        // the proportions may change, and the setters still clamp the result.
        const CRect model = ClientToModelRect(band);
        CRect client;
        GetClientRect(&client);
        // The box is wider and taller than the smallest one, so neither
        // side is empty in model units but at the smallest zooms; an empty
        // side keeps its zoom.
        const double horz = model.Width() > 0 ? (client.Width() - m_nLeftMargin) / static_cast<double>(model.Width())
                                              : m_dHorzZoom;
        const double vert = model.Height() > 0
            ? (client.Height() - m_nTopMargin) / static_cast<double>(model.Height())
            : m_dVertZoom;
        ZoomAt(horz, vert, band.CenterPoint());
    } else if (zoomTool) {
        ZoomStepAt(point, kZoomStep);
    } else if (m_bBand != 0) {
        // A click without moving is a band of one point: it marks the
        // chain under it.
        if (GetTimeMode() == kTimeModeNotated)
            SelectInRect(band);
        if (document != nullptr)
            document->UpdateAllViews(nullptr, kHintSelection, nullptr);
    } else if (m_bShuttle != 0) {
        EndShuttle();
    } else {
        // Reached by a plain click that started no drag, for instance in the grid outside notated
        // time. It moves the current time to the clicked tick and drops the marks.
        SetCurrentTime(ClientToModel(point).x);
        if (CMidi* model = GetMidi())
            model->UnmarkAll(true);
        if (document != nullptr)
            document->UpdateAllViews(nullptr, kHintSelection, nullptr);
    }
    // Cleared whichever branch ran; a flag left set would make later mouse moves count as a drag.
    m_bBand = 0;
    m_bFirstMove = 0;
    m_bResizing = 0;
    ReleaseCapture();
    CMidiScrView::OnLButtonUp(nFlags, point);
}

void CMidiViewBase::FinishResizing(CPoint d)
{
    // Starting from the current zooms lets a branch change one direction while SetZoom receives
    // the other unchanged.
    double horz = m_dHorzZoom;
    double vert = m_dVertZoom;
    const int row = GetFirstRow();
    const bool rows = row >= 0 && row < static_cast<int>(m_rows.size());
    // Border 0 changes the size of a margin, not the zoom, so these two cases return before
    // SetZoom.
    if (m_nHotRowBorder == 0) {
        SetRulerHeight(m_nTopMargin + d.y);
        Repaint();
        return;
    }
    if (m_nHotMeasureBorder == 0) {
        SetRowHeaderWidth(m_nLeftMargin + d.x);
        Repaint();
        return;
    }
    if (!rows)
        return;
    const auto& measures = m_rows[static_cast<std::size_t>(row)];
    if (m_nHotMeasureBorder > 0 && m_nHotMeasureBorder <= static_cast<int>(measures.size())) {
        const CMidiMeasureRect& rect = *measures[static_cast<std::size_t>(m_nHotMeasureBorder - 1)];
        // The new zoom puts the system's end where the border was dropped, if the measure's right
        // edge is that end. An edge at tick 960 and zoom 0.5 lies at 480 pixels; dragged by 48 it
        // gives 528 / 960 = 0.55.
        const CMidiSystem* system = m_pPart != nullptr ? m_pPart->FindSystem(rect.left, false) : nullptr;
        const LONG end = system != nullptr ? system->GetEndTick() : 0;
        // A system ending at tick 0 has no width to scale: the zoom stays.
        if (end > 0)
            horz = (MidiToPixels(rect.right, m_dHorzZoom) + d.x) / static_cast<double>(end);
    } else if (m_nHotRowBorder > 0) {
        // Border n belongs to the row n - 1 places after the first one shown. The distance is
        // turned into units before it is added: 20 pixels at zoom 0.5 are 40 units.
        const int shown = row + m_nHotRowBorder - 1;
        SetRowHeight(shown, GetRowHeight(shown) + MidiTruncate(d.y / m_dVertZoom));
        // SetRowHeight has already changed the member, so it is read again; passing the old value
        // to SetZoom would undo the drag.
        vert = m_dVertZoom;
    }
    SetZoom(horz, vert);
}

// A point in the ruler zooms horizontally and one in the row header vertically. For the other
// direction the grid's centre replaces the point, and since ZoomAt centres on its point, that
// direction keeps its scroll place along with its zoom.
void CMidiViewBase::ZoomStepAt(CPoint point, double factor)
{
    const CRect grid = GetGridArea();
    double horz = m_dHorzZoom * factor;
    double vert = m_dVertZoom * factor;
    if (point.y < m_nTopMargin) {
        point.y = grid.CenterPoint().y;
        vert = m_dVertZoom;
    }
    if (point.x < m_nLeftMargin) {
        point.x = grid.CenterPoint().x;
        horz = m_dHorzZoom;
    }
    ZoomAt(horz, vert, point);
}

void CMidiViewBase::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (IsZoomToolOn()) {
        // The reciprocal factor takes back one left click's zoom, unless a limit cut it short. The
        // base class doesn't get the click while the tool is on.
        ZoomStepAt(point, 1.0 / kZoomStep);
        return;
    }
    CMidiScrView::OnRButtonUp(nFlags, point);
}

// Takes a band in client pixels, marks the events it touches and moves the current time to the
// earliest of them. It compares in content pixels, where the items lie, rather than in model
// units, which would lose precision at high zooms.
void CMidiViewBase::SelectInRect(const CRect& rect)
{
    const CSize scroll = GetScrollPosition();
    CRect content(rect);
    content.OffsetRect(scroll.cx - m_nLeftMargin, scroll.cy - m_nTopMargin);
    LONG earliest = -1;
    const int last = std::min(GetRowCount(), static_cast<int>(m_rows.size()));
    for (int row = std::max(0, GetFirstRow()); row < last; ++row) {
        const auto& rects = m_rows[static_cast<std::size_t>(row)];
        if (rects.empty())
            continue;
        // Rows run from top to bottom, so the first one below the band ends the search, while a
        // row above it is merely skipped.
        if (MidiToPixels(rects.front()->top, m_dVertZoom) > content.bottom)
            break;
        if (MidiToPixels(rects.front()->bottom, m_dVertZoom) < content.top)
            continue;
        for (const auto& measureRect : rects) {
            for (const auto& item : measureRect->GetItems()) {
                CMidiTrackEvent* event = item->GetEvent();
                // The whole chain is tested, so touching one piece of a tied note selects it. The
                // comparisons below include the edges, which lets a band of a single point hit.
                const CRect chain = item->GetChainRect();
                const CRect pixels(MidiToPixels(chain.left, m_dHorzZoom), MidiToPixels(chain.top, m_dVertZoom),
                                   MidiToPixels(chain.right, m_dHorzZoom), MidiToPixels(chain.bottom, m_dVertZoom));
                if (event == nullptr || pixels.right < content.left || pixels.left > content.right ||
                    pixels.bottom < content.top || pixels.top > content.bottom)
                    continue;
                event->Mark();
                const LONG time = GetTimeMode() == kTimeModeNotated ? event->GetSecondAbsoluteTime()
                                                                    : event->GetAbsoluteTime();
                // The -1 stands for nothing found yet, so the first event's time is taken whatever
                // it is.
                if (earliest < 0 || time < earliest)
                    earliest = time;
            }
        }
    }
    // If the band touched no event, the current time goes to the band's left edge.
    SetCurrentTime(earliest >= 0 ? earliest : ClientToModelRect(rect).left);
}

void CMidiViewBase::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsTracking() || IsZoomToolOn())
        return;
    if (point.x < m_nLeftMargin && point.y < m_nTopMargin) {
        OnFileSettings();
        return;
    }
    // The hot rectangle may stem from an earlier mouse position, so it is looked up again for the
    // point that was clicked.
    TrackHot(point);
    CMidiTrackEvent* event = m_pHotRect != nullptr ? m_pHotRect->GetEvent() : nullptr;
    if (point.x > m_nLeftMargin && GetTimeMode() == kTimeModeNotated && IsEditableEvent(event)) {
        const bool marker = dynamic_cast<CMidiPChRect*>(m_pHotRect) != nullptr;
        if (marker == (point.y < m_nTopMargin)) {
            EditEvent(*event, nullptr, true);
            return;
        }
    }
    const int row = GetFirstRow();
    if (point.y < m_nTopMargin && point.x > m_nLeftMargin && row >= 0 && row < static_cast<int>(m_rows.size())) {
        // The right edge is exclusive here, so a point on a border belongs to the measure after
        // it. Rectangles without a measure are passed over. The properties edited are those of the
        // system, which its repeated columns share.
        const int x = point.x + GetScrollPosition().cx - m_nLeftMargin;
        for (const auto& rect : m_rows[static_cast<std::size_t>(row)]) {
            CMidiMeasure* measure = rect->GetMeasure();
            if (measure != nullptr && measure->GetSystem() != nullptr &&
                MidiToPixels(rect->left, m_dHorzZoom) <= x && x < MidiToPixels(rect->right, m_dHorzZoom)) {
                EditMeasureProperties(*measure->GetSystem());
                return;
            }
        }
    }
    CMidiScrView::OnLButtonDblClk(nFlags, point);
}

} // namespace ov
