// CMidiPianoRoll: the program-change markers of the ruler under the mouse.
// A marker hangs from the ruler's middle, drawn 0.55 ruler heights tall;
// it becomes hot like a note bar and its drag moves the program change
// along the time line (the start-time drag of a note).

#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/PianoRoll/MidiPChRect.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>

namespace ov {

namespace {

// A marker is this many ruler heights tall (as drawn).
constexpr double kMarkerHeight = 0.55;
// The drag's autoscroll timer interval (ms).
constexpr UINT kMarkerScrollInterval = 20;

} // namespace

double CMidiPianoRoll::LaneZoom() const
{
    return m_nTopMargin * kMarkerHeight / kPitchUnits;
}

CRect CMidiPianoRoll::MarkerClientRect(const CMidiPChRect& marker, bool clipped) const
{
    CRect rect = marker.GetScreenRect(m_dHorzZoom, LaneZoom());
    rect.OffsetRect(m_nLeftMargin - GetScrollPosition().cx, m_nTopMargin / 2);
    if (clipped)
        rect.left = std::max<LONG>(rect.left, m_nLeftMargin);
    return rect;
}

void CMidiPianoRoll::TrackLaneMarker(CPoint point)
{
    if (m_pTrack != nullptr && m_pHotRect == nullptr && GetTimeMode() == kTimeModeNotated && !IsZoomToolOn() &&
        point.x > m_nLeftMargin && point.y >= 0 && point.y < m_nTopMargin) {
        const double v = LaneZoom();
        const int x = point.x + GetScrollPosition().cx - m_nLeftMargin;
        const int y = point.y - m_nTopMargin / 2;
        for (const auto& lane : m_lane) {
            if (x < MidiToPixels(lane->left, m_dHorzZoom) || x > MidiToPixels(lane->right, m_dHorzZoom) ||
                y < MidiToPixels(lane->top, v) || y > MidiToPixels(lane->bottom, v))
                continue;
            for (const auto& item : lane->GetItems()) {
                auto* marker = dynamic_cast<CMidiPChRect*>(item.get());
                if (marker == nullptr || !marker->HitTest(x, y, m_dHorzZoom, v))
                    continue;
                if (m_pHotRect != nullptr)
                    m_pHotRect->ChangeHighlight(false);
                // The last marker hit stays hot.
                m_pHotRect = marker;
                marker->ChangeHighlight(true);
                const CMidiTrackEvent* event = marker->GetEvent();
                const CMidiTrack* track = event != nullptr ? event->GetTrack() : nullptr;
                if (track != nullptr && track->IsEditable()) {
                    m_nHotZone = kZoneWhole;
                    SetCursor(LoadCursorA(nullptr, static_cast<UINT_PTR>(IDC_SIZEALL)));
                }
            }
        }
    }
    if (m_pHotRect == m_pPrevHotRect)
        return;
    if (auto* hot = dynamic_cast<CMidiPChRect*>(m_pHotRect)) {
        ShowToolTip(GetToolTipText(*hot));
        RepaintRect(MarkerClientRect(*hot, true));
    }
    // The base repaints a previous marker where a note bar would lie.
    if (auto* previous = dynamic_cast<CMidiPChRect*>(m_pPrevHotRect))
        RepaintRect(MarkerClientRect(*previous, true));
}

bool CMidiPianoRoll::StartMarkerDrag(CPoint point)
{
    auto* marker = dynamic_cast<CMidiPChRect*>(m_pHotRect);
    CMidiTrackEvent* event = marker != nullptr ? marker->GetEvent() : nullptr;
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (event == nullptr || recorder == nullptr || m_nHotZone != kZoneWhole)
        return false;
    // The automatic program change of a score's instrument stays where the
    // notation puts it.
    if (event->FollowsInstrument() && model->GetScore() != nullptr) {
        model->UnmarkAll(true);
        event->Mark();
        SetCurrentTime(event->GetSecondAbsoluteTime());
        if (CDocument* document = GetDocument())
            document->UpdateAllViews(nullptr, kHintSelection, nullptr);
        CMidiViewBase::OnLButtonDown(0, point);
        return true;
    }
    m_ptPress = point;
    m_ptDragLast = point;
    const CRect rect = MarkerClientRect(*marker, false);
    m_grabOffset = CPoint(point.x - rect.left, point.y - rect.top);
    recorder->Begin(kDragStart);
    m_nDragOperation = kDragStart;
    m_pDragEvent = event;
    m_pDragNote = nullptr;
    m_nCurrentTime = m_nAnchorTime = m_nOtherEnd = event->GetSecondAbsoluteTime();
    m_bDragActive = 1;
    SetCapture(this);
    ShowToolTip(CString());
    SetTimer(kAutoScrollTimer, kMarkerScrollInterval);
    return true;
}

void CMidiPianoRoll::FollowMarkerDrag(CPoint point)
{
    const auto* marker = dynamic_cast<const CMidiPChRect*>(m_pHotRect);
    if (marker == nullptr)
        return;
    // The marker lives in the ruler, above the grid: only the horizontal
    // autoscroll applies (the vertical one would scroll the grid to its top
    // at every move).
    const CSize step(GetAutoScrollDelta(point).cx, 0);
    point.Offset(-step.cx, 0);
    const LONG t = std::max<LONG>(0, SnapTime(ClientToModel(point).x, m_nAnchorTime));
    CRect ghost = MarkerClientRect(*marker, false);
    ghost.OffsetRect(ModelToClient(t, 0).x - ghost.CenterPoint().x, 0);
    CRect client;
    GetClientRect(&client);
    client.left = m_nLeftMargin;
    SetDragGhostPixels(ghost, client);
    m_ghostStep = CPoint(step.cx, step.cy);
    m_nCurrentTime = t;
    m_ptDragLast = point;
}

} // namespace ov
