// CMidiOverView: the row headers' clicks and the note drags. A drag changes
// a note's start, its end or its place (time and pitch) in one step of the
// model's recorder: the pitch at once and sounded, the times as a ghost
// applied at release.

#include "MIDI/Views/Overview/MidiOverView.h"

#include "Document/ScoreWindowDocument.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiModelPlayback.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

constexpr int kOverviewHighestPitch = 127;
constexpr UINT kOverviewDragInterval = 0;
constexpr int kOverviewPianoRoll = 0;

// Any zone other than the three gives 0. For 0 OnLButtonDown opens no recorder step, and
// OnMouseMove and OnLButtonUp take their paths without a note drag.
UINT OverviewOperationOfZone(int zone)
{
    switch (zone) {
    case CMidiViewBase::kZoneLeft:
        return CMidiViewBase::kDragStart;
    case CMidiViewBase::kZoneRight:
        return CMidiViewBase::kDragEnd;
    case CMidiViewBase::kZoneWhole:
        return CMidiViewBase::kDragMove;
    default:
        return 0;
    }
}

} // namespace

// Row numbers serve as track indices here, so a row outside the part's track count has no header.
// The answer is also null while the zoom tool is on or a tracking is under way, which sends the
// header clicks to the base class then.
CMidiTrack* CMidiOverView::HeaderTrackAt(CPoint point) const
{
    if (IsZoomToolOn() || IsTracking() || m_pPart == nullptr || point.x >= m_nLeftMargin || point.y <= m_nTopMargin)
        return nullptr;
    const int row = RowAtY(point.y);
    if (row < 0 || row >= m_pPart->GetTrackCount())
        return nullptr;
    return m_pPart->GetTrack(row);
}

// A drag starts only on a hot note-on event of an editable track, in notated time mode and outside
// shuttle mode. A press that fails one of these tests goes to the base class, with no drag state
// touched.
void CMidiOverView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    auto* note = m_pHotRect != nullptr && m_nHotZone != 0 ? dynamic_cast<CMidiNote*>(m_pHotRect->GetEvent()) : nullptr;
    const CMidiTrack* track = note != nullptr ? note->GetTrack() : nullptr;
    if (recorder == nullptr || note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn || track == nullptr ||
        !track->IsEditable() || GetTimeMode() != kTimeModeNotated || IsShuttleMode() || IsZoomToolOn() ||
        IsTracking()) {
        CMidiViewBase::OnLButtonDown(nFlags, point);
        return;
    }
    // A tied note is dragged as a whole: the drag holds the first piece of the chain, whichever
    // piece was pressed. The hot rectangle changes to that piece's only if this view has one for
    // it.
    CMidiNote* head = note->GetFirstTiePiece();
    if (CMidiRect* rect = head->GetViewRect(this))
        m_pHotRect = rect;
    m_pDragNote = head;
    m_nDragOperation = OverviewOperationOfZone(m_nHotZone);
    m_ptPress = point;
    m_ptDragLast = point;
    // The offset from the chain's corner to the pointer keeps the grip while moving. Pressed at x
    // 130 with the corner at 120 it is 10, so a pointer at 200 later snaps the corner at 190, not
    // the pointer itself.
    const CRect chain = m_pHotRect->GetChainRect();
    const CPoint corner = ModelToClient(chain.left, chain.top);
    m_pressOffset = CPoint(point.x - corner.x, point.y - corner.y);
    // The step stays open across the mouse moves, so the pitch changes of FollowPitch and the time
    // change at release land in it together. OnLButtonUp closes it, or FollowPitch when the note
    // leaves the view.
    if (m_nDragOperation != 0)
        recorder->Begin(m_nDragOperation);
    m_bDragging = 1;
    m_bFirstMove = 1;
    const LONG start = head->GetSecondAbsoluteTime();
    const LONG length = head->GetTiedDuration(kTimeModeNotated);
    // The current edge is the one that follows the pointer, the fixed edge the one it must not
    // cross. For a note at 480 with length 240, dragging the end gives current 720 and fixed 480;
    // the other operations give current 480 and fixed 720.
    if (m_nDragOperation == kDragEnd) {
        m_nCurrentEdge = start + length;
        m_nFixedEdge = start;
    } else {
        m_nCurrentEdge = start;
        m_nFixedEdge = start + length;
    }
    // This value stays as it is for the whole drag and goes to each SnapTime call as the
    // reference, while m_nCurrentEdge changes with the moves.
    m_nPressEdge = m_nCurrentEdge;
    // The capture keeps the mouse messages coming when the pointer leaves the window, so the
    // release is not missed. EndDrag gives it back, and OnLButtonUp stops the timer.
    SetCapture(this);
    ShowToolTip(CString());
    SetTimer(kAutoScrollTimer, kOverviewDragInterval);
}

// Returns false only when the drag has ended here; the caller must then return at once, since the
// hot rectangle is null. True also covers the cases where the pitch stays, and chain is replaced
// only after a pitch change.
bool CMidiOverView::FollowPitch(CPoint point, CRect& chain)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    CMidiTrack* track = m_pDragNote->GetTrack();
    const int row = track != nullptr ? track->GetIndex() : -1;
    if (recorder == nullptr || row < 0 || row >= static_cast<int>(m_rows.size()) ||
        m_rows[static_cast<std::size_t>(row)].empty())
        return true;
    // A range without a positive scale cannot be turned into pitches, and the division below would
    // fail on zero.
    const TRowPitchRange range = RangeOfRow(row);
    if (range.unitsPerSemitone <= 0.0)
        return true;
    // Pitches count upwards from the bottom of the row while y grows downwards. With lowest 46 and
    // 40 units per semitone, a pointer 410 units above the bottom gives 10.25, cut to 10, so pitch
    // 56.
    const LONG bottom = m_rows[static_cast<std::size_t>(row)].front()->bottom;
    const LONG unit = ClientToModel(CPoint(0, point.y)).y;
    int pitch = std::clamp(static_cast<int>((bottom - unit) / range.unitsPerSemitone) + range.lowest, 0,
                           kOverviewHighestPitch);
    // The lines as drawn decide which the pointer has reached: the model
    // units round a pointer on a line to just beside it.
    if (pitch < kOverviewHighestPitch && point.y <= GetPitchY(row, pitch + 1))
        ++pitch;
    // Below the note's line the pitch rounds up, as it rounds down above
    // it, so that a drag takes a pitch from its line on in both directions.
    if (point.y > GetPitchY(row, m_pDragNote->GetPitch()) && pitch < kOverviewHighestPitch &&
        point.y < GetPitchY(row, pitch))
        ++pitch;
    if (pitch == m_pDragNote->GetPitch())
        return true;
    // The pitch moves only when the pointer is nearer its line than the
    // neighbours' lines.
    const int distance = std::abs(point.y - GetPitchY(row, pitch));
    // A pointer midway between two lines still moves the pitch, because only a strictly nearer
    // neighbour refuses it.
    if (distance > std::abs(point.y - GetPitchY(row, pitch + 1)) ||
        distance > std::abs(point.y - GetPitchY(row, pitch - 1)))
        return true;
    m_pDragNote->SetPitch(*recorder, pitch);
    if (CMidiMeasure* measure = m_pDragNote->GetMeasure()) {
        measure->MarkChanged(false);
        measure->UpdateChanged(false);
    }
    // The new pitch sounds for half the duration of the dragged piece.
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->PlayPreview(*model, pitch, m_pDragNote->GetSecondDuration() / 2, m_pDragNote->GetInstrument());
    UpdateAllDocumentViews();
    // Fetched anew because the update may have rebuilt the measure rectangles, as FillMeasureRect
    // does by removing them all first; the old pointer must not be used after it.
    m_pHotRect = m_pDragNote->GetViewRect(this);
    if (m_pHotRect == nullptr) {
        // The note left the view with its pitch: the drag ends with what it
        // changed.
        recorder->End();
        EndDrag();
        return false;
    }
    chain = m_pHotRect->GetChainRect();
    UpdateWindow();
    return true;
}

void CMidiOverView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pPart == nullptr || m_bDragging == 0 || m_pHotRect == nullptr || m_nDragOperation == 0) {
        if (m_pHotRect == nullptr)
            ShowToolTip(CString());
        CMidiViewBase::OnMouseMove(nFlags, point);
        return;
    }
    // The times are read at the pointer less the auto-scroll step, and the same step goes to
    // SetDragGhost. The pitch is read at the pointer itself.
    const CSize step = GetAutoScrollDelta(point);
    CPoint moved(point.x - step.cx, point.y - step.cy);
    CRect chain = m_pHotRect->GetChainRect();
    CRect ghost = chain;
    switch (m_nDragOperation) {
    case kDragStart: {
        // A start at or past the end is refused and the last accepted one kept, so the note keeps
        // some length. With the end at 720, a snap to 720 after one to 600 leaves 600.
        LONG tick = std::max<LONG>(0, SnapTime(ClientToModel(moved).x, m_nPressEdge));
        if (tick >= m_nFixedEdge)
            tick = m_nCurrentEdge;
        ghost.left = tick;
        m_nCurrentEdge = tick;
        break;
    }
    case kDragEnd: {
        // The end must stay beyond the start; a tick at or before it leaves the last accepted end.
        LONG tick = SnapTime(ClientToModel(moved).x, m_nPressEdge);
        if (tick == m_nCurrentEdge || tick <= m_nFixedEdge)
            tick = m_nCurrentEdge;
        ghost.right = tick;
        m_nCurrentEdge = tick;
        break;
    }
    default: {
        if (!FollowPitch(point, chain))
            return;
        // The note's corner is snapped rather than the pointer. The ghost is shifted by the
        // difference and keeps its width: a chain at 480 with tick 600 moves by 120. It needs no
        // vertical shift, since chain already holds the new pitch's place.
        const CPoint corner(moved.x - m_pressOffset.x, moved.y - m_pressOffset.y);
        const LONG tick = std::max<LONG>(0, SnapTime(ClientToModel(corner).x, m_nPressEdge));
        ghost = chain;
        ghost.OffsetRect(tick - chain.left, 0);
        m_nCurrentEdge = tick;
        break;
    }
    }
    SetDragGhost(ghost, CPoint(step.cx, step.cy));
    Repaint();
    m_ptDragLast = point;
    m_bFirstMove = 0;
}

// Clears the drag state and releases the mouse but does not close the recorder step, so a caller
// with an open step must call End first.
void CMidiOverView::EndDrag()
{
    m_bDragging = 0;
    m_pDragNote = nullptr;
    m_nDragOperation = 0;
    m_bGhostPending = 0;
    ReleaseCapture();
}

void CMidiOverView::OnLButtonUp(UINT nFlags, CPoint point)
{
    KillTimer(kAutoScrollTimer);
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (m_bDragging != 0 && m_nDragOperation != 0 && m_pDragNote != nullptr && recorder != nullptr) {
        CMidiNote* note = m_pDragNote;
        model->UnmarkAll(true);
        // m_nCurrentEdge is the last tick OnMouseMove accepted, or the press edge if the mouse
        // never moved. The call must come before End to put the times into the same step as the
        // pitch changes.
        const bool changed = ApplyNoteDrag(*note, m_nDragOperation, m_nCurrentEdge);
        recorder->End();
        // A click without a change marks the note; the write-back of a
        // staff's changes makes its events anew, so only an unchanged note
        // is still this one.
        if (!changed) {
            note->Mark();
            SetCurrentTime(GetTimeMode() == kTimeModeNotated ? note->GetSecondAbsoluteTime()
                                                             : note->GetAbsoluteTime());
        }
        // The drag state goes before the views update, so they no longer find a drag note or a
        // pending ghost.
        EndDrag();
        UpdateAllDocumentViews();
        return;
    }
    // A press whose zone gave no operation has captured the mouse without opening a step, so
    // clearing the state is enough here.
    if (m_bDragging != 0)
        EndDrag();
    if (CMidiTrack* track = HeaderTrackAt(point)) {
        if (model == nullptr)
            return;
        // The other marks go first, so a header click leaves exactly that track's contents
        // selected.
        model->UnmarkAll(true);
        track->MarkAll(true);
        if (CDocument* document = GetDocument())
            document->UpdateAllViews(nullptr, kHintSelection, nullptr);
        return;
    }
    CMidiViewBase::OnLButtonUp(nFlags, point);
}

void CMidiOverView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The release of the first click has already marked the whole track through OnLButtonUp; those
    // marks are cleared before the track's own view is opened.
    CMidiTrack* track = HeaderTrackAt(point);
    if (track == nullptr) {
        CMidiViewBase::OnLButtonDblClk(nFlags, point);
        return;
    }
    track->UnmarkAll(true);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr, kHintSelection, nullptr);
    if (auto* document = dynamic_cast<IScoreWindowDocument*>(GetDocument()))
        document->OpenMidiView(kOverviewPianoRoll, m_pPart, track);
}

// A right click on a row header opens the track's properties, provided the view has a document;
// elsewhere the base class handles it.
void CMidiOverView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CMidiTrack* track = HeaderTrackAt(point);
    if (track == nullptr) {
        CMidiViewBase::OnRButtonUp(nFlags, point);
        return;
    }
    if (GetDocument() != nullptr)
        GetDialogs().MidiTrackProperties(this, *track);
}

} // namespace ov
