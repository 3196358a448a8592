// CMidiViewBase: the hot rectangle under the mouse and its zone, the
// selection band, clicks and double clicks.

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiPChRect.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <algorithm>

namespace ov {

namespace {

// A point this close to an edge is on it.
constexpr int kEdgeSlack = 2;

int CursorOfZone(int zone)
{
    switch (zone) {
    case CMidiViewBase::kZoneLeft:
    case CMidiViewBase::kZoneRight:
        return IDC_SIZEWE;
    case CMidiViewBase::kZoneTop:
    case CMidiViewBase::kZoneBottom:
        return IDC_SIZENS;
    case CMidiViewBase::kZoneLeft | CMidiViewBase::kZoneTop:
    case CMidiViewBase::kZoneRight | CMidiViewBase::kZoneBottom:
        return IDC_SIZENWSE;
    case CMidiViewBase::kZoneRight | CMidiViewBase::kZoneTop:
    case CMidiViewBase::kZoneLeft | CMidiViewBase::kZoneBottom:
        return IDC_SIZENESW;
    case CMidiViewBase::kZoneWhole:
        return IDC_SIZEALL;
    default:
        return IDC_ARROW;
    }
}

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
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

int CMidiViewBase::ZoneOf(const CMidiRect& rect, CPoint point) const
{
    const CMidiMeasureRect* owner = rect.GetOwner();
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
    int zone = (x <= l + kEdgeSlack ? kZoneLeft : 0) | (x >= r - kEdgeSlack ? kZoneRight : 0) |
        (y <= t + kEdgeSlack ? kZoneTop : 0) | (y >= b - kEdgeSlack ? kZoneBottom : 0);
    if (zone == 0 || zone == (kZoneLeft | kZoneRight) || zone == (kZoneTop | kZoneBottom))
        zone = kZoneWhole;
    if (rect.GetPrevPiece() != nullptr && (zone & kZoneLeft) != 0)
        zone = kZoneWhole;
    if (rect.GetNextPiece() != nullptr && (zone & kZoneRight) != 0)
        zone = kZoneWhole;
    if (zone != kZoneWhole && (zone & (kZoneLeft | kZoneRight)) != 0)
        zone &= kZoneLeft | kZoneRight;
    return zone;
}

void CMidiViewBase::TrackHot(CPoint point)
{
    if (m_pHotRect != nullptr)
        m_pHotRect->ChangeHighlight(false);
    m_pPrevHotRect = m_pHotRect;
    m_pHotRect = nullptr;
    m_nHotZone = 0;
    m_nHotRowBorder = -1;
    m_nHotMeasureBorder = -1;
    if (point.x <= m_nLeftMargin || point.y <= m_nTopMargin)
        return;
    const CSize scroll = GetScrollPosition();
    const int x = point.x + scroll.cx - m_nLeftMargin;
    const int y = point.y + scroll.cy - m_nTopMargin;
    const int last = std::min(GetRowCount(), static_cast<int>(m_rows.size()));
    for (int row = std::max(0, GetFirstRow()); row < last && m_pHotRect == nullptr; ++row) {
        for (const auto& rect : m_rows[static_cast<std::size_t>(row)]) {
            if (x < MidiToPixels(rect->left, m_dHorzZoom) || x > MidiToPixels(rect->right, m_dHorzZoom) ||
                y < MidiToPixels(rect->top, m_dVertZoom) || y > MidiToPixels(rect->bottom, m_dVertZoom))
                continue;
            if (CMidiRect* hit = rect->HitTest(x, y, m_dHorzZoom, m_dVertZoom)) {
                m_pHotRect = hit;
                hit->ChangeHighlight(true);
                if (GetTimeMode() == kTimeModeNotated && IsEditableEvent(hit->GetEvent()))
                    m_nHotZone = ZoneOf(*hit, point);
                break;
            }
        }
    }
    if (m_pHotRect != m_pPrevHotRect) {
        if (m_pHotRect != nullptr)
            ShowToolTip(GetToolTipText(*m_pHotRect));
        if (m_pPrevHotRect != nullptr)
            RepaintRect(ModelToClientRect(m_pPrevHotRect->GetChainRect()));
        if (m_pHotRect != nullptr)
            RepaintRect(ModelToClientRect(m_pHotRect->GetChainRect()));
    }
}

BOOL CMidiViewBase::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    constexpr UINT kClientArea = 1;
    if (nHitTest != kClientArea)
        return CMidiScrView::OnSetCursor(pWnd, nHitTest, message);
    if (m_bResizing != 0)
        return TRUE;
    TrackHot(GetLastMousePoint());
    SetCursor(LoadCursorA(nullptr, static_cast<UINT_PTR>(CursorOfZone(m_nHotZone))));
    return TRUE;
}

void CMidiViewBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_ptPress = point;
    m_ptDragLast = point;
    if (point.x > m_nLeftMargin && point.y > m_nTopMargin && GetTimeMode() == kTimeModeNotated) {
        m_bFirstMove = 1;
        m_bBand = 1;
        SetCapture(this);
    }
    CMidiScrView::OnLButtonDown(nFlags, point);
}

void CMidiViewBase::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bBand != 0) {
        m_bFirstMove = 0;
        m_ptDragLast = point;
    }
    CMidiScrView::OnMouseMove(nFlags, point);
}

void CMidiViewBase::OnLButtonUp(UINT nFlags, CPoint point)
{
    CRect band(m_ptPress, m_ptDragLast);
    band.NormalizeRect();
    CDocument* document = GetDocument();
    if (m_bBand != 0 && m_bFirstMove == 0 && GetTimeMode() == kTimeModeNotated) {
        SelectInRect(band);
    } else {
        SetCurrentTime(ClientToModel(point).x);
        if (CMidi* model = GetMidi())
            model->UnmarkAll(true);
    }
    if (document != nullptr)
        document->UpdateAllViews(nullptr, kHintSelection, nullptr);
    m_bBand = 0;
    m_bFirstMove = 0;
    m_bResizing = 0;
    ReleaseCapture();
    CMidiScrView::OnLButtonUp(nFlags, point);
}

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
        if (MidiToPixels(rects.front()->top, m_dVertZoom) > content.bottom)
            break;
        if (MidiToPixels(rects.front()->bottom, m_dVertZoom) < content.top)
            continue;
        for (const auto& measureRect : rects) {
            for (const auto& item : measureRect->GetItems()) {
                CMidiTrackEvent* event = item->GetEvent();
                const CRect chain = item->GetChainRect();
                const CRect pixels(MidiToPixels(chain.left, m_dHorzZoom), MidiToPixels(chain.top, m_dVertZoom),
                                   MidiToPixels(chain.right, m_dHorzZoom), MidiToPixels(chain.bottom, m_dVertZoom));
                if (event == nullptr || pixels.right < content.left || pixels.left > content.right ||
                    pixels.bottom < content.top || pixels.top > content.bottom)
                    continue;
                event->Mark();
                const LONG time = GetTimeMode() == kTimeModeNotated ? event->GetSecondAbsoluteTime()
                                                                    : event->GetAbsoluteTime();
                if (earliest < 0 || time < earliest)
                    earliest = time;
            }
        }
    }
    SetCurrentTime(earliest >= 0 ? earliest : ClientToModelRect(rect).left);
}

void CMidiViewBase::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsTracking())
        return;
    if (point.x < m_nLeftMargin && point.y < m_nTopMargin) {
        OnFileSettings();
        return;
    }
    TrackHot(point);
    CMidiTrackEvent* event = m_pHotRect != nullptr ? m_pHotRect->GetEvent() : nullptr;
    if (point.x > m_nLeftMargin && GetTimeMode() == kTimeModeNotated && IsEditableEvent(event)) {
        const bool marker = dynamic_cast<CMidiPChRect*>(m_pHotRect) != nullptr;
        if (marker == (point.y < m_nTopMargin)) {
            EditEvent(*event, nullptr, true);
            return;
        }
    }
    CMidiScrView::OnLButtonDblClk(nFlags, point);
}

} // namespace ov
