#pragma once

// CMidiControllersView: one lane for the track of the piano roll above it:
// the note velocities of the track, the tempo of the part, or the values of
// one MIDI controller (1 to 127), chosen in the chooser of the top-left
// cell. The user draws on the lane with the left button: a stroke sets the
// velocities of the notes it passes, or writes, replaces and removes tempo
// or control-change events; each stroke is one step of the model's
// recorder.
//
// The view has a single row of 128 units, so a row unit is one step of a
// 7-bit value (row 0 the highest value). In the tempo lane row r stands for
// (127 - r) x 280 / 127 + 20 beats per minute. The value in force at the
// end of each system is carried into the next (the lane's step line). GUI
// thread only.

#include "MIDI/Views/MidiPerTrackView.h"
#include "MIDI/Views/MidiViewBase.h"

#include <memory>
#include <utility>
#include <vector>

namespace ov {

class CCmdUI;
class CGrCtControllerCmb;
class CMidiInstrument;
class CMidiMeasureRect;
class CMidiPianoRoll;
class CMidiTrack;
class ICommandActions;

class CMidiControllersView : public CMidiViewBase, public CMidiPerTrackView {
    DECLARE_DYNCREATE(CMidiControllersView)

public:
    static constexpr int kHeaderWidth = 100;
    static constexpr int kLaneUnits = 128;
    static constexpr int kHighestValue = 127;
    // The meta type of a tempo event.
    static constexpr int kTempoMetaType = 81;
    // The lanes by the chooser's index; k >= 2 is controller k - 1.
    static constexpr int kLaneVelocity = 0;
    static constexpr int kLaneTempo = 1;
    // What a system without a value of its own carries at first.
    static constexpr int kDefaultTempo = 120;
    static constexpr int kDefaultValue = 85;
    static constexpr int kMinBpm = 20;
    static constexpr int kMaxBpm = 300;
    // The steps' names.
    static constexpr UINT kVelocityStroke = 44143;
    static constexpr UINT kTempoStroke = 63503;
    static constexpr UINT kControllerStroke = 44147;

    CMidiControllersView();
    ~CMidiControllersView() override;

    // The row of a tempo and the tempo of a row.
    static int TempoRow(int bpm);
    static int RowTempo(int row);

    // ---- the row ----
    int GetFirstRow() const override { return 0; }
    int GetRowCount() const override { return 1; }
    int GetRowFontHeight() const override { return kLaneUnits; }
    int GetRowHeight(int /*row*/) const override { return kLaneUnits; }
    // The system's measure of the shown track.
    CMidiMeasure* GetRowMeasure(CMidiSystem& system, int row) const override;
    int GetLane() const { return m_nLane; }
    CGrCtControllerCmb* GetChooser() const { return m_pChooser.get(); }
    // The value in force at the end of the system (by its index in the
    // part); the lane's default for an index out of range.
    int GetCarriedValue(int system) const;

    // ---- part and track ----
    // The part's first track, or its second when the model keeps track 0
    // apart.
    void SetPart(CMidiPart* part) override;
    CMidiTrack* GetTrack() const override { return m_pTrack; }
    void SetTrack(CMidiTrack* track) override;
    // The track's long caption after the document's.
    void UpdateTitle() override;
    // The piano roll in the other pane of this view's piano-roll window;
    // none.
    CMidiPianoRoll* GetPianoRollPane() const;

    // ---- window ----
    // The chooser in the top-left cell.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The chooser's lane shown: the carried values and rectangles anew.
    virtual void OnControllerChanged();
    void OnSize(UINT nType, int cx, int cy) override;
    // The lane fills the pane's height.
    void RecalcLayout() override;
    // The chooser stays in the corner cell.
    void SetRulerHeight(int pixels) override;
    void SetRowHeaderWidth(int pixels) override;
    // Only the ruler's height and the measure borders can be dragged.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    // In a split window the pane beside it snaps.
    void OnSnap(UINT nID) override;
    // 1 and 2 as the base; 4 (the shown track goes: the next or previous
    // track, else the frame closes); 5 and 6 the title; every other hint
    // places the chooser and rebuilds the lane.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    // ---- the lane's rectangles and drawing (MidiControllersViewDraw.cpp) ----
    // The velocities of the notes, the tempo steps of the system's first
    // track or the steps of the chosen controller, each a step from the
    // previous item's tick to its own at the level before it.
    void FillMeasureRect(CMidiMeasureRect& rect, CMidiMeasure& measure, int row) override;
    void RebuildRects() override;
    // The value scale: 20 to 300 in the tempo lane, else 0 to 128.
    void DrawRowHeader(CDC& dc, int top, int bottom, int row) override;
    // The value scale's labels between the minimum and the maximum and
    // their y between top and bottom: at least 15 pixels apart, in steps of
    // 1, 2, 5, 10, 20, 50 or 100.
    static std::vector<std::pair<int, int>> ScaleLabels(int top, int bottom, int minimum, int maximum);
    // The labels of the lane's scale: 20 to 300 for the tempo, else 0 to
    // 128.
    std::vector<std::pair<int, int>> LaneScale(int top, int bottom) const;
    void DrawValueScale(CDC& dc, int top, int bottom, int minimum, int maximum);
    // The velocity bars or the step line, over the base's drawing.
    void DrawContents(CDC& dc) override;
    void DrawMarkedRanges(CDC& /*dc*/) override {}

    // ---- strokes (MidiControllersViewEdit.cpp) ----
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    bool IsTracking() const override { return m_bDrawing != 0 || CMidiViewBase::IsTracking(); }
    // The chosen controller's value of the row at the model point: the
    // event there changed, else one made.
    void SetControllerAt(CPoint p);
    // The tempo of the row at the model point: the tempo event there
    // changed, else one made.
    void SetTempoAt(CPoint p);
    // The chosen controller's events after a (before b's tick and at it)
    // deleted; whether any went.
    bool DeleteControllerRange(CPoint a, CPoint b);
    // The tempo events from a's tick to b's deleted; whether any went.
    bool DeleteTempoRange(CPoint a, CPoint b);
    // The notes between the two model points take the velocity of the
    // line between them.
    void DrawVelocityLine(CPoint a, CPoint b);

    // ---- commands ----
    static void RegisterControllersViewCommands(ICommandActions& actions);
    virtual void OnNextTrack();
    virtual void OnPrevTrack();
    virtual void OnUpdateNextTrack(CCmdUI* pCmdUI);
    virtual void OnUpdatePrevTrack(CCmdUI* pCmdUI);

private:
    // The carried values anew, every one the lane's default.
    void ResetCarriedValues();
    // The chooser along the bottom of the corner cell.
    void PlaceChooser();
    // The first measure rectangle holding the model point, edges included;
    // none.
    CMidiMeasureRect* FindMeasureRect(CPoint p) const;
    // The tick offset in the rectangle's system of a model point.
    static LONG SystemOffset(const CMidiMeasureRect& rect, LONG tick);
    // The walk of both range deletions over the controller's or the
    // tempo's events.
    bool DeleteRange(CPoint a, CPoint b, bool tempo);
    // The controller of the lane (lane - 1).
    int GetController() const { return m_nLane - 1; }
    // Changes or inserts the controller value at the offset of the
    // measure for the instrument.
    void WriteController(COperationRecorder& recorder, CMidiMeasure& measure, LONG offset, int value,
                         CMidiInstrument* instrument);
    void UpdateDocument(LPARAM hint);

    CMidiTrack* m_pTrack = nullptr;
    std::unique_ptr<CGrCtControllerCmb> m_pChooser;
    BYTE m_bDrawing = 0;
    CPoint m_lastPoint;
    std::vector<int> m_carried;
    int m_nLane = kLaneVelocity;
    int m_nPressRow = 0;
};

} // namespace ov
