#pragma once

// CMidiPianoRoll: one track of a MIDI part on a pitch-by-time grid. A
// keyboard of 128 keys runs down the left (the row headers), one row of 256
// units per pitch (row r shows pitch 127 - r), each note a bar as long as it
// lasts and thicker the louder it is, and the track's program changes as
// triangles hanging from the middle of the ruler (the program-change lane).
//
// The grid keeps a single row list (row 0) of measure rectangles as tall as
// all 128 rows; the lane keeps one measure rectangle per measure as well.
// Both own their item rectangles. GUI thread only.

#include "MIDI/Views/MidiPerTrackView.h"
#include "MIDI/Views/MidiViewBase.h"

#include <memory>
#include <vector>

namespace ov {

class CCmdUI;
class CMidiInstrument;
class CMidiNote;
class CMidiPChRect;
class CMidiRecordTargets;
class CMidiTrack;
class CMidiTrackEvent;
class ICommandActions;

class CMidiPianoRoll : public CMidiViewBase, public CMidiPerTrackView {
    DECLARE_DYNCREATE(CMidiPianoRoll)

public:
    static constexpr int kKeyboardWidth = 100;
    static constexpr int kPitchCount = 128;
    static constexpr LONG kPitchUnits = 256;
    // The middle of pitch 0's row: pitch p's middle is kPitchCentre - 256 p.
    static constexpr LONG kPitchCentre = 32640;
    // A note is at least twice this many units thick.
    static constexpr int kMinHalfThickness = 3;
    // A track without notes shows this many rows, the top one for this pitch.
    static constexpr int kEmptyTrackRows = 26;
    static constexpr int kEmptyTrackTopPitch = 72;

    CMidiPianoRoll();
    ~CMidiPianoRoll() override;

    // ---- rows (one per pitch, while a track is shown) ----
    int GetFirstRow() const override { return 0; }
    int GetRowCount() const override { return m_pTrack != nullptr ? kPitchCount : 0; }
    int GetRowFontHeight() const override { return kPitchUnits; }
    int GetRowHeight(int /*row*/) const override { return kPitchUnits; }
    // The system's measure of the shown track, for every row.
    CMidiMeasure* GetRowMeasure(CMidiSystem& system, int row) const override;
    CString GetToolTipText(const CMidiRect& rect) const override;
    // The pitch of the row at the client y (not clamped).
    int PitchAtY(int y) const;
    // The instrument new controller events of the shown track take: the
    // staff's for the insert voice, else the one in force at the start.
    CMidiInstrument* GetCurrentInstrument() const;

    // ---- part and track ----
    // The part's first track, or its second when the model keeps track 0
    // apart; none without one.
    void SetPart(CMidiPart* part) override;
    CMidiTrack* GetTrack() const override { return m_pTrack; }
    // Zooms vertically to the track's pitch range (half a row above the
    // highest note at the top).
    void SetTrack(CMidiTrack* track) override;
    // The track's caption after the document's.
    void UpdateTitle() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // In a piano-roll window the piano roll takes 6/10 of the height and
    // leaves the horizontal bar to the pane below.
    void OnInitialUpdate() override;
    // The horizontal wheel steps twenty lines at a time.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    // 4 (the shown track goes: the next or previous track, else the frame
    // closes), 5 and 6 the title; others as the base.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Clears every mark of the model first.
    void SelectInRect(const CRect& rect) override;

    // ---- rectangles (MidiPianoRollRects.cpp) ----
    void RebuildRects() override;
    // Fills the measure's note bars into the grid rectangle and its program
    // changes into the lane rectangle.
    void FillPianoRollMeasure(CMidiMeasureRect& grid, CMidiMeasureRect& lane, CMidiMeasure& measure);
    const std::vector<std::unique_ptr<CMidiMeasureRect>>& GetLane() const { return m_lane; }

    // ---- drawing (MidiPianoRollDraw.cpp) ----
    void DrawContents(CDC& dc) override;
    void DrawProgramChanges(CDC& dc);
    // Every key, the clip culling the hidden ones.
    void DrawRowHeaders(CDC& dc) override;
    // The key of the row's pitch; C keys named ("C-5" for pitch 60).
    void DrawRowHeader(CDC& dc, int top, int bottom, int row) override;
    static bool IsBlackKey(int pitch);

    // ---- note drags (MidiPianoRollMouse.cpp) ----
    static constexpr UINT kDragVelocity = 44143;
    static constexpr UINT kInsertNote = 44186;
    // A new note's velocity.
    static constexpr int kInsertVelocity = 85;
    // Over the keyboard's right quarter the borders between white keys are
    // the middle lines of the black keys: those can be dragged, a border
    // beside a black key cannot. The cursor stays while a drag runs.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    // A press on a note's edge or body starts its drag (start, velocity,
    // end or move, by the zone) in one step of the model's recorder.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    // Velocity and pitch change at once; times show as a ghost.
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // The drag applied (ApplyNoteDrag) and its step ended; a drag that
    // changed nothing selects the note.
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // A press with the right button on the empty grid starts a new note.
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    // The new note from where the button went down to where it came up.
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    bool IsTracking() const override { return m_bDragActive != 0 || CMidiViewBase::IsTracking(); }
    UINT GetDragOperation() const { return m_nDragOperation; }
    LONG GetDragTime() const { return m_nCurrentTime; }

    // ---- commands (MidiPianoRollCommands.cpp) ----
    // The model's snap; in time mode 1 the shown track's marked events move
    // to the new grid (one "Snap notes" step) and a staff's notation follows.
    void OnSnap(UINT nID) override;
    // The class's entries in the action registry, for active views that are
    // piano rolls.
    static void RegisterPianoRollCommands(ICommandActions& actions);
    // The model's next or previous track.
    void OnNextTrack();
    void OnPreviousTrack();
    void OnUpdateNextTrack(CCmdUI* pCmdUI);
    void OnUpdatePreviousTrack(CCmdUI* pCmdUI);
    // The clipboard edits of the shown track, at the model's current time;
    // pastes, cuts and deletions in time mode 1 only.
    void OnPasteSpecial();
    void OnPaste();
    void OnUpdatePaste(CCmdUI* pCmdUI);
    void OnCopy();
    void OnUpdateCopy(CCmdUI* pCmdUI);
    void OnCut();
    void OnDelete();
    void OnVelocityDuration();
    void OnUpdateCut(CCmdUI* pCmdUI);
    // Everything of the shown track marked, nothing else.
    void OnSelectAll();
    // The shown track deleted (one step); the view's frame closes.
    void OnDeleteTrack();
    void OnUpdateDeleteTrack(CCmdUI* pCmdUI);
    // The program change of the shown track at the current time, made when
    // there is none (its instrument and program those of the last one
    // before, else the staff's voice instrument or a new one), in its event
    // dialog; a new one goes again with Cancel.
    void OnProgramChange();
    void OnUpdateProgramChange(CCmdUI* pCmdUI);
    // Arms this view as the document's record target, or disarms it when
    // it is. Recording into a view is not built: the command stays
    // disabled, checked while this view is armed with a track shown.
    void OnRecord();
    void OnUpdateRecord(CCmdUI* pCmdUI);

private:
    void DeleteLane();
    // The record targets of the view's document; none outside one.
    CMidiRecordTargets* GetRecordTargets() const;
    // Where pastes go: the model's current time, at least 0.
    LONG PasteTime() const;

    // The key at the client point sounds while the button is held (beside
    // a black key the white key of that half of its row).
    void PreviewKey(CPoint point);
    // The drag follows the mouse to the client point.
    void FollowDrag(CPoint point);
    void EndDrag();

    // ---- the program-change lane's markers (MidiPianoRollLane.cpp) ----
    // The vertical zoom the markers are drawn with.
    double LaneZoom() const;
    // The marker's triangle box in client pixels, clipped at the keyboard's
    // right edge when asked.
    CRect MarkerClientRect(const CMidiPChRect& marker, bool clipped) const;
    // In time mode 1, a marker under the client point in the ruler becomes
    // the hot rectangle (the move cursor when its track is editable); a
    // marker that stops being hot is repainted.
    void TrackLaneMarker(CPoint point);
    // A press on a hot marker: one that follows its instrument in a
    // score's model is selected; any other starts a start-time drag.
    // False when the press is not on a hot marker.
    bool StartMarkerDrag(CPoint point);
    // The marker's ghost follows the mouse along the ruler.
    void FollowMarkerDrag(CPoint point);
    bool IsTrackEditable() const;

    // The running note drag: the head of the dragged chain (none for an
    // insertion or a program change), the event dragged (the head or the
    // program change), the operation's string id, the pitch of a new note, the
    // time the snap prefers, the time the drag gives, the end that stays.
    BYTE m_bDragActive = 0;
    CMidiNote* m_pDragNote = nullptr;
    CMidiTrackEvent* m_pDragEvent = nullptr;
    UINT m_nDragOperation = 0;
    int m_nInsertPitch = 0;
    LONG m_nAnchorTime = 0;
    LONG m_nCurrentTime = 0;
    LONG m_nOtherEnd = 0;
    CPoint m_grabOffset;
    BYTE m_bPreview = 0;
    int m_nLastPreviewPitch = -1;
    CMidiTrack* m_pTrack = nullptr;
    std::vector<std::unique_ptr<CMidiMeasureRect>> m_lane;
};

} // namespace ov
