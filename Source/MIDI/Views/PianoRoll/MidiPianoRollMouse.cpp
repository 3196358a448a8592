// CMidiPianoRoll: editing notes with the mouse. The left button drags a
// note's start, velocity, end or whole body (by the zone under the mouse);
// the right button draws a new note. Velocity and pitch change during the
// drag inside its step; times show as a ghost and apply at release.

#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"

#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiModelPlayback.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// Pitch and row run in opposite directions: row 0 at the top is pitch 127, so row = 127 - pitch.
constexpr int kHighestPitch = 127;
constexpr int kLoudestVelocity = 127;
constexpr int kVoiceCount = 4;
// The drag's autoscroll timer interval (ms): as soon as the loop allows.
constexpr UINT kDragScrollInterval = 20;

// Zero means that the zone starts no drag, and OnLButtonDown then leaves the press to the base
// class. Both horizontal edges change the velocity; FollowDrag looks at m_nHotZone again to tell
// which way it goes.
UINT OperationOfZone(int zone)
{
    switch (zone) {
    case CMidiViewBase::kZoneLeft:
        return CMidiViewBase::kDragStart;
    case CMidiViewBase::kZoneTop:
    case CMidiViewBase::kZoneBottom:
        return CMidiPianoRoll::kDragVelocity;
    case CMidiViewBase::kZoneRight:
        return CMidiViewBase::kDragEnd;
    case CMidiViewBase::kZoneWhole:
        return CMidiViewBase::kDragMove;
    default:
        return 0;
    }
}

} // namespace

bool CMidiPianoRoll::IsTrackEditable() const
{
    return m_pTrack != nullptr && m_pTrack->IsEditable();
}

// After the base class has chosen its cursor, this looks at the right quarter of the key margin.
// There m_nHotRowBorder becomes row + 1 when the mouse is near the middle of a black key's row. A
// running drag or resize returns TRUE at once, so its cursor stays.
BOOL CMidiPianoRoll::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bDragActive != 0 || m_bResizing != 0)
        return TRUE;
    const BOOL result = CMidiViewBase::OnSetCursor(pWnd, nHitTest, message);
    constexpr UINT kClientArea = 1;
    const CPoint point = GetLastMousePoint();
    if (nHitTest == kClientArea)
        TrackLaneMarker(point);
    if (nHitTest != kClientArea || m_pTrack == nullptr || point.x <= m_nLeftMargin * 3 / 4 ||
        point.x >= m_nLeftMargin || point.y <= m_nTopMargin)
        return result;
    // The scroll position is added so that y counts pixels from the top of the grid, not of the
    // window.
    const int y = point.y + GetScrollPosition().cy - m_nTopMargin;
    const double rowPixels = kPitchUnits * m_dVertZoom;
    if (m_nHotRowBorder <= 0) {
        for (int row = 0; row < kPitchCount; ++row) {
            if (!IsBlackKey(kHighestPitch - row))
                continue;
            // With 10 pixels a row, row 1 (pitch 126, a black key) spans 10 to 20. Its middle is
            // 15, and y from 14 to 16 hits it.
            const int middle = (MidiTruncate(row * rowPixels) + MidiTruncate((row + 1) * rowPixels)) / 2;
            if (middle - 2 < y && y < middle + 2) {
                m_nHotRowBorder = row + 1;
                SetCursor(LoadCursorA(nullptr, static_cast<UINT_PTR>(IDC_SIZENS)));
                break;
            }
        }
    } else {
        // The border below row k - 1: between the pitches 128 - k and
        // 127 - k.
        const int above = kPitchCount - m_nHotRowBorder;
        if (IsBlackKey(above) || IsBlackKey(above - 1)) {
            // OnLButtonDown starts a key preview only while this value is negative.
            m_nHotRowBorder = -1;
            SetCursor(LoadCursorA(nullptr, static_cast<UINT_PTR>(IDC_ARROW)));
        }
    }
    return result;
}

// A press ends in one of three ways: a held preview in the key margin, a drag of the hot note or a
// marker, or the base class. A note drag opens a recorder step here that stays open until
// OnLButtonUp, or until FollowDrag ends the drag early.
void CMidiPianoRoll::OnLButtonDown(UINT nFlags, CPoint point)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    auto* note = m_pHotRect != nullptr ? dynamic_cast<CMidiNote*>(m_pHotRect->GetEvent()) : nullptr;
    const UINT operation = OperationOfZone(m_nHotZone);
    if (m_pTrack != nullptr && point.x < m_nLeftMargin && point.y > m_nTopMargin && m_nHotRowBorder < 0 &&
        m_nHotMeasureBorder < 0 && !IsZoomToolOn()) {
        m_bPreview = 1;
        // No key has pitch -1, so the first PreviewKey call is not taken for a repeat.
        m_nLastPreviewPitch = -1;
        PreviewKey(point);
        return;
    }
    // StartMarkerDrag stands last in the condition, so it is tried only when no other test has
    // sent the press to the base class and no note is hot. If it accepts the press, the null check
    // below ends the method.
    if (recorder == nullptr || operation == 0 || IsZoomToolOn() || point.x <= m_nLeftMargin ||
        GetTimeMode() != kTimeModeNotated || !IsTrackEditable() || IsShuttleMode() || IsTracking() ||
        (note == nullptr && !StartMarkerDrag(point))) {
        CMidiViewBase::OnLButtonDown(nFlags, point);
        return;
    }
    if (note == nullptr)
        return;
    // The drag works on the first piece of a tie chain, so that tied pieces move as one note. If
    // that piece has no rectangle in this view, the hot rectangle stays as it was.
    CMidiNote* head = note->GetFirstTiePiece();
    if (CMidiRect* rect = head->GetViewRect(this))
        m_pHotRect = rect;
    recorder->Begin(operation);
    m_nDragOperation = operation;
    m_ptPress = point;
    m_ptDragLast = point;
    const CPoint corner = ModelToClient(m_pHotRect->GetChainRect().left, m_pHotRect->GetChainRect().top);
    // A press at x 130 on a note whose left edge is at 100 gives an offset of 30. The move drag
    // takes it off again, so that the note's start is snapped and not the mouse position.
    m_grabOffset = CPoint(point.x - corner.x, point.y - corner.y);
    m_pDragNote = head;
    m_pDragEvent = head;
    const LONG s = head->GetSecondAbsoluteTime();
    const LONG d = head->GetTiedDuration(1);
    // m_nCurrentTime holds the dragged end and m_nOtherEnd the one that must not be crossed. For a
    // note at 480 with length 240, an end drag starts with 720 and 480, the other drags with 480
    // and 720.
    if (operation == kDragEnd) {
        m_nCurrentTime = m_nAnchorTime = s + d;
        m_nOtherEnd = s;
    } else {
        m_nCurrentTime = m_nAnchorTime = s;
        m_nOtherEnd = s + d;
    }
    m_bDragActive = 1;
    // With the mouse captured, moves and the release still reach this view when the pointer leaves
    // it.
    SetCapture(this);
    ShowToolTip(CString());
    SetTimer(kAutoScrollTimer, kDragScrollInterval);
}

// Drawing starts only on an empty spot of the grid in notated time. No recorder step is opened
// yet: OnRButtonUp does that once the note has a length, so a plain click records nothing here.
void CMidiPianoRoll::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_pHotRect != nullptr || point.x <= m_nLeftMargin || point.y <= m_nTopMargin ||
        GetTimeMode() != kTimeModeNotated || !IsTrackEditable() || IsZoomToolOn() || IsShuttleMode() ||
        IsTracking()) {
        CMidiViewBase::OnRButtonDown(nFlags, point);
        return;
    }
    const LONG t = SnapTime(ClientToModel(point).x, 0);
    m_nInsertPitch = std::clamp(PitchAtY(point.y), 0, kHighestPitch);
    m_nDragOperation = kInsertNote;
    m_ptPress = point;
    m_ptDragLast = point;
    m_grabOffset = CPoint(0, 0);
    m_pDragNote = nullptr;
    m_pDragEvent = nullptr;
    m_nOtherEnd = 0;
    m_nCurrentTime = m_nAnchorTime = t;
    m_bDragActive = 1;
    SetCapture(this);
    ShowToolTip(CString());
    SetTimer(kAutoScrollTimer, kDragScrollInterval);
}

void CMidiPianoRoll::OnMouseMove(UINT nFlags, CPoint point)
{
    // A held preview comes before a drag. Both paths call CScrView directly and so pass over the
    // base view's own mouse handling.
    if (m_bPreview != 0) {
        PreviewKey(point);
        CScrView::OnMouseMove(nFlags, point);
        return;
    }
    if (m_bDragActive == 0 || m_pTrack == nullptr) {
        CMidiViewBase::OnMouseMove(nFlags, point);
        return;
    }
    FollowDrag(point);
    CScrView::OnMouseMove(nFlags, point);
}

// Applies one mouse position to the running drag. Velocity and pitch go into the model through the
// open recorder step, while the time cases change just m_nCurrentTime and the ghost. OnLButtonUp
// or OnRButtonUp later reads m_nCurrentTime.
void CMidiPianoRoll::FollowDrag(CPoint point)
{
    Repaint();
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder == nullptr)
        return;
    const CSize step = GetAutoScrollDelta(point);
    CRect ghost = m_pHotRect != nullptr ? m_pHotRect->GetChainRect() : CRect();
    switch (m_nDragOperation) {
    case kDragVelocity: {
        const int w = m_pDragNote->GetVelocity(1);
        // With a zoom of 0.5, a move 10 pixels up gives n = 20. From velocity 64 the top edge then
        // leads to 84 and the bottom edge to 44, since raising the bottom edge makes the bar
        // thinner.
        const int n = MidiTruncate((m_ptPress.y - point.y) / m_dVertZoom);
        const int u = m_nHotZone == kZoneBottom ? w - n : w + n;
        const int c = std::clamp(u, 0, kLoudestVelocity);
        // Within the range the next move counts from here.
        if (u == c)
            m_ptPress = point;
        if (c != w) {
            m_pDragNote->SetVelocity(*recorder, c);
            UpdateAllDocumentViews();
        }
        m_ptDragLast = point;
        return;
    }
    case kDragStart: {
        // A start drag without a note is the drag of a marker.
        if (m_pDragNote == nullptr) {
            FollowMarkerDrag(point);
            return;
        }
        point.Offset(-step.cx, -step.cy);
        // The start may not go below 0 or reach the note's end. With the end at 720, a snapped
        // time of 720 is refused and the last accepted time stays, so the note keeps some length.
        LONG t = std::max<LONG>(0, SnapTime(ClientToModel(point).x, m_nAnchorTime));
        if (t >= m_nOtherEnd)
            t = m_nCurrentTime;
        ghost.left = t;
        m_nCurrentTime = t;
        break;
    }
    case kDragEnd: {
        point.Offset(-step.cx, -step.cy);
        const LONG t = SnapTime(ClientToModel(point).x, m_nAnchorTime);
        // The mirror case: an end at or before the note's start is refused and the last accepted
        // end stays.
        const LONG end = t > m_nOtherEnd ? t : m_nCurrentTime;
        ghost.right = end;
        m_nCurrentTime = end;
        break;
    }
    case kDragMove: {
        const int pitch = std::clamp(PitchAtY(point.y), 0, kHighestPitch);
        // The model is written, the preview played and the views updated only when the mouse
        // enters another row, not on each move.
        if (pitch != m_pDragNote->GetPitch()) {
            m_pDragNote->SetPitch(*recorder, pitch);
            if (IMidiModelPlayback* playback = GetMidiModelPlayback())
                playback->PlayPreview(*model, pitch, m_pDragNote->GetTiedDuration(1) / 2,
                                      m_pDragNote->GetInstrument());
            UpdateAllDocumentViews();
            // RebuildRects deletes the view's rectangles, so the old pointer must not be carried
            // across an update of the views.
            m_pHotRect = m_pDragNote->GetViewRect(this);
            // The note left the view with its pitch: the drag ends with
            // what it changed.
            if (m_pHotRect == nullptr) {
                // EndDrag does not close the recorder step, so it has to be closed here first.
                recorder->End();
                EndDrag();
                return;
            }
            ghost = m_pHotRect->GetChainRect();
            UpdateWindow();
        }
        point.Offset(-step.cx, -step.cy);
        const LONG t = std::max<LONG>(
            0, SnapTime(ClientToModel(CPoint(point.x - m_grabOffset.x, point.y - m_grabOffset.y)).x, m_nAnchorTime));
        // Shifting the whole rectangle by the distance to its new left edge keeps its width, and
        // with it the note's length.
        ghost.OffsetRect(t - ghost.left, 0);
        m_nCurrentTime = t;
        break;
    }
    case kInsertNote: {
        point.Offset(-step.cx, -step.cy);
        m_nInsertPitch = std::clamp(PitchAtY(point.y), 0, kHighestPitch);
        const LONG t = std::max<LONG>(0, SnapTime(ClientToModel(point).x, m_nAnchorTime));
        // Pitch 127 lies at the top with 0; pitch 60 starts 67 rows further down.
        const LONG top = (kHighestPitch - m_nInsertPitch) * kPitchUnits;
        ghost = CRect(m_nAnchorTime, top, t, top + kPitchUnits);
        // Drawing to the left of the anchor gives a rectangle whose left is greater than its
        // right; this swaps them.
        ghost.NormalizeRect();
        m_nCurrentTime = t;
        break;
    }
    default:
        return;
    }
    SetDragGhost(ghost, CPoint(step.cx, step.cy));
    m_ptDragLast = point;
}

// Sounds the key under the mouse while the button is held; OnLButtonUp stops it. A position
// outside the 128 pitches or right of the key margin changes nothing, so the last key goes on.
void CMidiPianoRoll::PreviewKey(CPoint point)
{
    CMidi* model = GetMidi();
    int pitch = PitchAtY(point.y);
    if (model == nullptr || m_pTrack == nullptr || pitch < 0 || pitch > kHighestPitch || point.x > m_nLeftMargin)
        return;
    // In the right quarter of the margin a black key's row belongs to its neighbours: the upper
    // half to the pitch above, the lower half to the one below. For pitch 61 that gives 62 or 60.
    if (IsBlackKey(pitch) && point.x > m_nLeftMargin * 3 / 4) {
        const double rowPixels = kPitchUnits * m_dVertZoom;
        const int row = kHighestPitch - pitch;
        const int middle = (MidiTruncate(row * rowPixels) + MidiTruncate((row + 1) * rowPixels)) / 2;
        const int y = point.y + GetScrollPosition().cy - m_nTopMargin;
        pitch = std::clamp(y < middle ? pitch + 1 : pitch - 1, 0, kHighestPitch);
    }
    // Moving within one key must not strike it again.
    if (pitch == m_nLastPreviewPitch)
        return;
    m_nLastPreviewPitch = pitch;
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->PlayHeldPreview(*model, pitch, m_pTrack->GetInstrumentAt(0));
}

// Clears the state that the press handlers set. It neither closes the recorder step nor stops the
// autoscroll timer: the callers end the step beforehand, and the button-up handlers stop the
// timer.
void CMidiPianoRoll::EndDrag()
{
    m_bDragActive = 0;
    m_pDragNote = nullptr;
    m_pDragEvent = nullptr;
    m_nDragOperation = 0;
    m_bGhostPending = 0;
    ReleaseCapture();
}

void CMidiPianoRoll::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The timer stops before any early return, so no path of the release leaves it running.
    KillTimer(kAutoScrollTimer);
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (m_bPreview != 0) {
        m_bPreview = 0;
        if (IMidiModelPlayback* playback = GetMidiModelPlayback(); playback != nullptr && model != nullptr)
            playback->StopHeldPreview(*model);
        return;
    }
    if (m_bDragActive == 0 || m_pDragEvent == nullptr || recorder == nullptr || m_nDragOperation == kInsertNote) {
        CMidiViewBase::OnLButtonUp(nFlags, point);
        return;
    }
    CMidiTrackEvent* event = m_pDragEvent;
    model->UnmarkAll(true);
    // The dragged time reaches the model here. This must come before End, so that it falls into
    // the same recorder step as the velocity and pitch changes made during the drag.
    const bool changed = ApplyNoteDrag(*event, m_nDragOperation, m_nCurrentTime);
    recorder->End();
    // A click without a change selects the event (a velocity drag changed
    // its note while it ran). The write-back of a staff's changes makes
    // its events anew, so only an unchanged event is still this one.
    if (!changed) {
        event->Mark();
        SetCurrentTime(event->GetSecondAbsoluteTime());
    }
    EndDrag();
    UpdateAllDocumentViews();
}

void CMidiPianoRoll::OnRButtonUp(UINT nFlags, CPoint point)
{
    KillTimer(kAutoScrollTimer);
    if (m_bDragActive == 0 || m_nDragOperation != kInsertNote) {
        CMidiViewBase::OnRButtonUp(nFlags, point);
        return;
    }
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    // The note may have been drawn to the left: an anchor at 960 and a current time of 480 give
    // 480 to 960. Equal times give no note, and the drag just ends.
    const LONG lo = std::min(m_nAnchorTime, m_nCurrentTime);
    const LONG hi = std::max(m_nAnchorTime, m_nCurrentTime);
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    if (recorder != nullptr && part != nullptr && IsTrackEditable() && lo < hi) {
        model->UnmarkAll(true);
        const bool staff = m_pTrack->GetStaff() != nullptr;
        // A staff's new note is written into its notation, from which one
        // undo takes it back.
        COperationRecorder second(recorder->GetDocument(), nullptr, &recorder->GetIdCounter());
        // For a staff, the MIDI edits go to the second recorder and the write-back to the
        // document's own. Without a staff both names mean one recorder, whose Begin and End then
        // nest, so each Begin needs its End.
        COperationRecorder& edits = staff ? second : *recorder;
        recorder->Begin(kInsertNote);
        edits.Begin(kInsertNote);
        // The system is asked for at the note's end, before the measure at its start is looked up.
        CMidiSystem* system = part->GetOrCreateSystemAtRecorded(edits, hi, true);
        CMidiMeasure* measure = system != nullptr ? m_pTrack->GetMeasureAtTick(lo, false) : nullptr;
        CMidiNote* note = nullptr;
        if (measure != nullptr && measure->GetSystem() != nullptr) {
            CMidiInstrument* instrument = m_pTrack->GetInstrumentAt(lo);
            CMidiInstrumentList* list = model->GetInstrumentList();
            if (instrument == nullptr && list != nullptr)
                instrument = list->GetInstrumentForTrack(edits, *m_pTrack, 0, 0, false);
            // Insert takes a time counted from the start of the system: with lo = 2000 and a
            // system starting at 1920 it gets 80.
            note = CMidiNote::Insert(edits, *measure, instrument, lo - measure->GetSystem()->GetStartTick(), hi - lo,
                                     m_nInsertPitch, kInsertVelocity);
            // Every piece of the new chain takes the view's voice (a new
            // note's undo removes it whole).
            int pieces = 0;
            // The piece count bounds the walk, so that a damaged tie chain cannot keep it running
            // forever.
            for (CMidiNote* piece = note != nullptr ? note->GetFirstTiePiece() : nullptr;
                 piece != nullptr && pieces < CMidiNote::kMaxChainLength; piece = piece->GetNextTie(), ++pieces)
                piece->StoreVoice(GetInsertVoice() % kVoiceCount);
        }
        // The MIDI edits are closed before the write-back reads the note, while the document's own
        // step stays open to take the notation.
        edits.End();
        if (staff && note != nullptr) {
            std::vector<CMidiMeasure*> measures;
            CollectNoteMeasures(*note, measures);
            WriteBackMidiMeasures(measures, *recorder, EMidiNoteEdits::Unrecorded);
        }
        recorder->End();
        if (staff) {
            model->RelayoutScore();
            model->RelayoutScore();
        } else if (note != nullptr) {
            // Only a note without a staff is marked: after a write-back the staff's events have
            // been made anew, and this pointer may no longer be used.
            note->Mark();
        }
        UpdateAllDocumentViews();
    }
    // Runs also when nothing was inserted, so that the capture and the drag state are released
    // either way.
    EndDrag();
}

} // namespace ov
