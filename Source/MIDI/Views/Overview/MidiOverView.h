#pragma once

// CMidiOverView: one part of the document's MIDI performance as a grid of
// tracks (rows) by measures. Each note is a box two semitones high at its
// time span, placed in its track's row by its pitch, the row's pitch range
// scaled to fill the row. Clicking a row header marks that track, a double
// click opens a piano roll on it and the right button its Track Properties;
// dragging a note's edges or body changes its start, its length or its time
// and pitch (the pitch at once and sounded, the times at release, all in
// one undoable step). The part-level clipboard, Delete Track and snap
// commands act on the part's marked events.
//
// The view owns its rectangles (through the base) and its rows' pitch
// ranges. GUI thread only.

#include "MIDI/Views/MidiViewBase.h"

#include <vector>

namespace ov {

class CMidiNote;

class CMidiOverView : public CMidiViewBase {
    DECLARE_DYNCREATE(CMidiOverView)

public:
    static constexpr int kRowUnits = 256;
    // A thin note box grows by this many units above and below.
    static constexpr int kMinHalfHeight = 3;
    // The commands of the view.
    static constexpr UINT kShowTrack0Command = 32940;
    static constexpr UINT kConvertCommand = 32890;
    static constexpr UINT kSnapNotesName = 44198;

    // The pitches a row shows and the units per semitone.
    struct TRowPitchRange {
        double unitsPerSemitone = 0.0;
        int lowest = 0;
        int highest = 0;
    };

    CMidiOverView();
    ~CMidiOverView() override;

    // The class's entries in the action registry, for active views that are
    // CMidiOverViews.
    static void RegisterOverViewCommands(ICommandActions& actions);

    // ---- rows: the part's tracks, track 0 only when shown ----
    int GetFirstRow() const override { return m_bShowTrack0 != 0 ? 0 : 1; }
    int GetRowCount() const override;
    int GetRowFontHeight() const override { return kRowUnits / 2; }
    int GetRowHeight(int /*row*/) const override { return kRowUnits; }
    CMidiMeasure* GetRowMeasure(CMidiSystem& system, int row) const override;
    // The text of the rectangle's event; empty without one.
    CString GetToolTipText(const CMidiRect& rect) const override;
    // The client y of the pitch's line in the row.
    int GetPitchY(int row, int pitch) const;
    const std::vector<TRowPitchRange>& GetRowPitchRanges() const { return m_rowRanges; }
    bool IsShowingTrack0() const { return m_bShowTrack0 != 0; }
    // The one marked track among the shown rows; none for none or several.
    CMidiTrack* GetMarkedTrack() const;

    // ---- rectangles and drawing (MidiOverViewRects.cpp) ----
    // The rows' pitch ranges from their tracks' notes, then the base.
    void RebuildRects() override;
    // The measure's shown notes as boxes in the row's pitch range, linked
    // to their other pieces, in their instruments' colours.
    void FillMeasureRect(CMidiMeasureRect& rect, CMidiMeasure& measure, int row) override;
    // The track's short caption.
    void DrawRowHeader(CDC& dc, int top, int bottom, int row) override;

    // ---- the view ----
    // Shows track 0 for a model that keeps no first track apart.
    void SetPart(CMidiPart* part) override;
    // Nothing without a part.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The Task Window closes; a MIDI file opened to be converted asks for
    // its conversion next.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The horizontal wheel steps twenty lines at a time.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    // Top and bottom edges of a note box move the note; the cursor stays
    // while a drag runs.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    // Clears every mark of the model first.
    void SelectInRect(const CRect& rect) override;
    bool IsTracking() const override;

    // ---- the mouse (MidiOverViewMouse.cpp) ----
    // A press on a note's edge or body starts its drag in one step.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // A drag is applied; on a row header the track is marked.
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // On a row header: a piano roll on the track.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // On a row header: the track's Track Properties.
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    bool IsDragging() const { return m_bDragging != 0; }
    UINT GetDragOperation() const { return m_nDragOperation; }
    LONG GetDragEdge() const { return m_nCurrentEdge; }

    // ---- commands (MidiOverViewCommands.cpp) ----
    // The snap grid; in time mode 1 the part's marked events snap to it.
    void OnSnap(UINT nID) override;
    virtual void OnShowTrack0();
    virtual void OnUpdateShowTrack0(CCmdUI* pCmdUI);
    virtual void OnNextPart();
    virtual void OnPrevPart();
    virtual void OnUpdateNextPart(CCmdUI* pCmdUI);
    virtual void OnUpdatePrevPart(CCmdUI* pCmdUI);
    virtual void OnDeleteTrack();
    virtual void OnUpdateDeleteTrack(CCmdUI* pCmdUI);
    virtual void OnEditPasteSpecial();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditCut();
    virtual void OnEditClear();
    virtual void OnEditSelectAll();
    virtual void OnVelocityDuration();
    virtual void OnUpdateEditCopy(CCmdUI* pCmdUI);
    virtual void OnUpdateEditMarked(CCmdUI* pCmdUI);
    virtual void OnUpdateEditPaste(CCmdUI* pCmdUI);

private:
    // The track of the row header under the point, when a click there
    // counts: no zoom tool, no drag, a part, a valid row with a track.
    CMidiTrack* HeaderTrackAt(CPoint point) const;
    // The row pitch range of the row; an empty one outside the rows.
    TRowPitchRange RangeOfRow(int row) const;
    // The drag's pitch step of a move.
    bool FollowPitch(CPoint point, CRect& chain);
    void EndDrag();
    // The model's current time, at least 0.
    LONG CurrentTime() const;

    std::vector<TRowPitchRange> m_rowRanges;
    BYTE m_bDragging = 0;
    CMidiNote* m_pDragNote = nullptr;
    UINT m_nDragOperation = 0;
    LONG m_nPressEdge = 0;
    LONG m_nCurrentEdge = 0;
    LONG m_nFixedEdge = 0;
    CPoint m_pressOffset;
    BYTE m_bShowTrack0 = 0;
};

} // namespace ov
