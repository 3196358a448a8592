#pragma once

// CMidiViewBase: the common base of the graphical MIDI views (piano roll,
// overview, controllers view). It shows one part of the document's model
// on a time grid: a ruler of measure numbers along the top, a column of row
// headers at the left, and a grid of rows in which every measure of the part
// has one measure rectangle per row holding the item rectangles of the
// events the view shows. Subclasses decide what a row is by overriding the
// row operations (the first row, the row count and height, the measure a
// row shows and the items of a measure rectangle).
//
// Logical units are ticks across and row units down; pixels are logical
// units times the horizontal and vertical zoom, truncated toward zero. The
// ruler height and row-header width are the scroll view's fixed top and left
// margins. Drawing walks only the measures and rows in view.
//
// The view owns its measure rectangles (and through them their items),
// fonts and pens. GUI thread only.

#include "MIDI/Views/MidiPerPartView.h"
#include "MIDI/Views/MidiScrView.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include <memory>
#include <vector>

namespace ov {

class CCmdUI;
class CDC;
class CMidiMeasure;
class CMidiMeasureRect;
class CMidiRect;
class CMidiSystem;
class CMidiTrack;
class CMidiTrackEvent;
class COperationHistory;
class CStatusBarMac;
class ICommandActions;

class CMidiViewBase : public CMidiScrView, public CMidiPerPartView {
    DECLARE_DYNCREATE(CMidiViewBase)
    DECLARE_MESSAGE_MAP()

public:
    // The grid's background, the marked ranges' fill.
    static constexpr COLORREF kGridBackground = 0xD0E0E0;
    static constexpr COLORREF kMarkedRange = 0xB4B4B4;
    // The current time moved by a view (to the other views).
    static constexpr LPARAM kHintCurrentTime = 12;
    static constexpr int kMinMargin = 5;

    CMidiViewBase();
    ~CMidiViewBase() override;

    // ---- the per-part interface ----
    CMidiPart* GetPart() const override { return m_pPart; }
    // Shows the part and its caption in the frame title.
    void SetPart(CMidiPart* part) override;
    void SetTimeMode(int mode) override;

    // ---- rows (the base shows none) ----
    virtual int GetFirstRow() const { return 0; }
    virtual int GetRowCount() const { return 0; }
    // The row height in units the row font is sized by.
    virtual int GetRowFontHeight() const { return 0; }
    virtual int GetRowHeight(int /*row*/) const { return 0; }
    // The vertical zoom changes so that the rows from the first shown one
    // through row grow to the height (units) together.
    virtual void SetRowHeight(int row, int height);
    virtual CMidiMeasure* GetRowMeasure(CMidiSystem& /*system*/, int /*row*/) const { return nullptr; }
    virtual CString GetToolTipText(const CMidiRect& /*rect*/) const;
    // Fills the measure rectangle with the items of the measure's events.
    virtual void FillMeasureRect(CMidiMeasureRect& /*rect*/, CMidiMeasure& /*measure*/, int /*row*/) {}
    // Rebuilds every measure rectangle: per measure of the part (a
    // multi-measure rest gives one per measure) one in each shown row.
    virtual void RebuildRects();

    // ---- drawing (the device origin as each says) ----
    virtual void DrawRulerCell(CDC& dc, CMidiSystem* system, int left, int right, int number);
    virtual void DrawRowHeader(CDC& /*dc*/, int /*top*/, int /*bottom*/, int /*row*/) {}
    virtual void DrawRuler(CDC& dc);
    virtual void DrawRowHeaders(CDC& dc);
    virtual void DrawGrid(CDC& dc);
    virtual void DrawMarkedRanges(CDC& dc);
    virtual void DrawContents(CDC& dc);
    virtual void DrawEvents(CDC& dc);
    // The frame title shows the part's caption after the document's.
    virtual void UpdateTitle();

    // ---- zoom and layout ----
    virtual void SetHorzZoom(double zoom);
    // The previous vertical zoom; the layout is not recomputed.
    virtual double SetVertZoom(double zoom);
    // The model point under the client point comes to the grid's centre.
    virtual void ZoomAt(double horzZoom, double vertZoom, CPoint point);
    virtual void SetZoom(double horzZoom, double vertZoom);
    // At least 5 pixels each.
    virtual void SetRulerHeight(int pixels);
    virtual void SetRowHeaderWidth(int pixels);
    // The scroll sizes of the part's (else the model's) length and the
    // shown rows.
    virtual void RecalcLayout();

    // ---- the document's hints (MidiViewBaseUpdate.cpp) ----
    // The frame's status bar of ten panes (three texts, the zoom button),
    // the time under the mouse in pane 2.
    static constexpr int kStatusPanes = 10;
    static constexpr int kTimePane = 2;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The model's snap through OnSnap, its first part when none is shown,
    // the notated values for a model without score; then the first update.
    void OnInitialUpdate() override;
    // 0 rebuild (the hot event keeps its rectangle), 1 a played event's
    // highlight, 2 the play time, 4, 5, 10 and 12 a repaint, 7 the shown
    // part removed, 8 and 9 the title, 11 synchronised scrolling, 13 the
    // play cursor gone when the model stopped; nothing without a part.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // With synchronised scrolling the other views hear hint 11 with the
    // tick at the grid's left edge.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    // ---- the mouse (MidiViewBaseMouse.cpp) ----
    // Zones of the hot rectangle under the mouse: edges (bits) or the whole.
    static constexpr int kZoneLeft = 1;
    static constexpr int kZoneTop = 2;
    static constexpr int kZoneRight = 4;
    static constexpr int kZoneBottom = 8;
    static constexpr int kZoneWhole = 15;
    // The cursor id of a zone: sideways for the left and right edges, up and
    // down for the top and bottom, the diagonals for two edges meeting at a
    // corner, all four ways for the whole rectangle, else the arrow.
    static int GetZoneCursor(int zone);
    // The selection changed (to every view).
    static constexpr LPARAM kHintSelection = 10;
    // In the client area: the event rectangle under the cursor becomes the
    // hot one (highlighted) with its zone; the cursor follows the zone.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    // The hot rectangle and zone at the client point.
    void TrackHot(CPoint point);
    // A press in the grid in time mode 1 starts a selection band.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    // The time under the mouse in the status bar; a drag follows the mouse
    // (a band or shuttle playback scrolling the grid beyond its edges).
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // The band or the border lines of a drag, at the mouse point (client
    // pixels, the device origin at the client's top-left corner).
    virtual void DrawTrackingFeedback(CDC& dc, CPoint mouse);
    // A band marks what it meets; any other release moves the current time
    // there and clears every mark of the model. Views hear hint 10.
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // The corner box: file settings; an editable event's rectangle: its
    // event dialog.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // "Change key signature": the Measure Properties dialog's key, time
    // signature and tempo applied to the system as one step: the time
    // signature on the system, the key on the measure of row -1 when the
    // view shows one track, else on every track's.
    void EditMeasureProperties(CMidiSystem& system);
    // The autoscroll step of a drag at the client point: half the distance
    // beyond the grid area's left, right, top or bottom edge (one axis, the
    // horizontal first), within the scroll range.
    CSize GetAutoScrollDelta(CPoint point);
    // The autoscroll timer (2): a drag beyond the grid goes on moving.
    void OnTimer(UINT_PTR nIDEvent) override;
    static constexpr UINT_PTR kAutoScrollTimer = 2;
    // With the zoom tool: zoom out by 1.5 at the point.
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    // Whether the tool state's zoom tool (mode 0x800) is on.
    static bool IsZoomToolOn();
    // Shuttle mode (program-wide, off at start): a press in the grid of any
    // MIDI view plays from there in scrub mode while the button is held.
    static bool IsShuttleMode();
    static void SetShuttleMode(bool on);
    bool IsShuttleDragging() const { return m_bShuttle != 0; }
    // The row and measure borders under the client point (-1 none; 0 the
    // ruler's bottom or the row-header column's right edge).
    int GetHotRowBorder() const { return m_nHotRowBorder; }
    int GetHotMeasureBorder() const { return m_nHotMeasureBorder; }
    // Marks the events whose chains meet the client rectangle; the current
    // time goes to the earliest of them (else to the rectangle's left).
    virtual void SelectInRect(const CRect& rect);
    virtual bool IsTracking() const { return m_bResizing != 0 || m_bBand != 0 || m_bShuttle != 0; }
    int GetHotZone() const { return m_nHotZone; }

    // ---- commands (MidiViewBaseCommands.cpp) ----
    static constexpr UINT kFileSettingsCommand = 22418;
    static constexpr UINT kShuttleCommand = 32924;
    static constexpr UINT kUndoCommand = 57643;
    static constexpr UINT kRedoCommand = 57644;
    static constexpr UINT kUndoListCommand = 34110;
    static constexpr UINT kRedoListCommand = 34111;
    static constexpr UINT kMeasurePropertiesName = 44069;
    static constexpr UINT kZoomToolCommand = 375;
    // The finished note drags ApplyNoteDrag applies.
    static constexpr UINT kDragStart = 44152;
    static constexpr UINT kDragEnd = 44153;
    static constexpr UINT kDragMove = 44154;
    // The class's entries in the action registry, for active views that
    // are CMidiViewBases.
    static void RegisterViewBaseCommands(ICommandActions& actions);
    // The file settings of the shown part, the key for the track of row -1's
    // measure in the first system.
    virtual void OnFileSettings();
    // One step of the document's undo history back or forward; the score
    // is laid out again and every view of the document refreshes.
    virtual void OnEditUndo();
    virtual void OnUndoList();
    virtual void OnUpdateEditUndo(CCmdUI* pCmdUI);
    virtual void OnEditRedo();
    virtual void OnRedoList();
    virtual void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // Shuttle mode switches; switched off, the play cursor goes.
    virtual void OnShuttle();
    virtual void OnUpdateShuttle(CCmdUI* pCmdUI);
    // The zoom tool on (the tool state's exclusive mode saved) or off (the
    // saved mode back, Properties when that was the zoom tool again); every
    // view of the document refreshes.
    virtual void OnZoomTool();
    virtual void OnUpdateZoomTool(CCmdUI* pCmdUI);

    // ---- note drags (MidiViewBaseNoteDrag.cpp) ----
    // Applies a finished drag of the event (a note: its whole tie chain) to
    // the tick b inside the caller's transaction of the model's recorder:
    // kDragStart moves the start keeping the end, kDragEnd moves the end,
    // kDragMove moves the whole. A staff's track has the changed measures
    // written back into notation; another track's event takes the
    // instrument of its new place. Whether anything changed.
    bool ApplyNoteDrag(CMidiTrackEvent& event, UINT operation, LONG b);

    // Ctrl and the wheel: both zooms doubled or halved at the client
    // centre.
    void OnZoomIn() override;
    void OnZoomOut() override;
    void OnDraw(CDC* pDC) override;

    // ---- coordinates (client pixels, truncated toward zero) ----
    CPoint ModelToClient(LONG tick, LONG unit) const;
    CRect ModelToClientRect(const CRect& model) const;
    CPoint ClientToModel(CPoint point) const;
    CRect ClientToModelRect(const CRect& client) const;
    // The shown row whose first measure rectangle spans the client y; -1
    // for none.
    int RowAtY(int y) const;

    // ---- current time, ghost, tool tip, play time ----
    // The model's current time snapped to the grid; the other views hear
    // hint 12.
    void SetCurrentTime(LONG tick);
    // The ghost in logical units, drawn at the next painting clipped to the
    // grid area after scrolling by the step.
    void SetDragGhost(const CRect& ghost, CPoint step);
    // The ghost and its clip in client pixels.
    void SetDragGhostPixels(const CRect& ghost, const CRect& clip);
    // At the last mouse point; an empty text hides the tool tip.
    void ShowToolTip(const CString& text);
    // The play cursor moves to the tick (negative: none); with a follow
    // mode (1 page, 2 continuous) the view scrolls when it leaves the grid.
    void ShowPlayTime(LONG tick, bool placeAtStart, int followMode);
    void ScrollToTime(LONG tick, bool placeAtStart, int followMode, int margin);
    void DrawPlayCursor(CDC& dc, LONG tick);

    double GetHorzZoom() const { return m_dHorzZoom; }
    double GetVertZoom() const { return m_dVertZoom; }
    int GetRulerHeight() const { return m_nTopMargin; }
    int GetRowHeaderWidth() const { return m_nLeftMargin; }
    LONG GetPartLength() const { return m_nPartLength; }
    LONG GetPlayCursor() const { return m_nPlayCursor; }
    bool IsHorzZoomChanged() const { return m_bHorzZoomChanged != 0; }
    bool IsVertZoomChanged() const { return m_bVertZoomChanged != 0; }
    int GetRowFontPixels() const { return m_nRowFontHeight; }
    CMidiRect* GetHotRect() const { return m_pHotRect; }
    int GetRulerFontPixels() const { return m_nRulerFontHeight; }
    const std::vector<std::vector<std::unique_ptr<CMidiMeasureRect>>>& GetRows() const { return m_rows; }

protected:
    // The shown track is being removed: the model's next track, else its
    // previous one; none, with the rectangles gone and the frame asked to
    // close, when the model keeps no other.
    CMidiTrack* TrackAfterRemoval(const CMidiTrack& removed);
    // The grid area in client pixels: right of the row headers, below the
    // ruler.
    CRect GetGridArea() const;
    // The visible part of the grid in grid pixels (origin at the grid's
    // top-left corner).
    CRect GetVisibleGrid() const;
    CSize GetTotalPixels() const { return m_sizeTotal; }
    // Ticks of a beat of the system.
    LONG BeatLength(const CMidiSystem& system) const;
    void DeleteRects();
    // The other pane of a piano-roll window takes this view's horizontal
    // zoom, row-header width and scroll position.
    void SyncFrameHorizontal();
    // The undo history of the model's recorder; none without one.
    COperationHistory* GetHistory() const;
    // The borders under the client point.
    void TrackBorders(CPoint point);
    // Zooms by the factor (below 1 out) at the point: only across in the
    // ruler, only down in the row headers.
    void ZoomStepAt(CPoint point, double factor);
    // Applies a finished border drag by d pixels.
    void FinishResizing(CPoint d);
    // The zone of the point (client pixels) on the rectangle; 0 outside.
    int ZoneOf(const CMidiRect& rect, CPoint point) const;
    // Undoes or redoes one step, then the layout and the views follow.
    void StepHistory(bool undo);
    // Makes the row and ruler fonts again when their flags say so.
    void UpdateFonts(CDC& dc);
    // The parent frame's status bar; none outside a frame.
    CStatusBarMac* GetStatusBar() const;
    // Shows the part's time at the client x in the status bar.
    void ShowTimeAt(CPoint point);
    // Shuttle playback from the client point (not while the jukebox plays),
    // following the mouse, and its end.
    void StartShuttle(CPoint point);
    void MoveShuttle(CPoint point);
    void EndShuttle();

    double m_dHorzZoom = 0.175;
    double m_dVertZoom = 0.25;
    double m_dMinHorzZoom = 0.01;
    double m_dMaxHorzZoom = 400.0;
    double m_dMinVertZoom = 0.1;
    double m_dMaxVertZoom = 100.0;
    LONG m_nPartLength = 0;
    CMidiPart* m_pPart = nullptr;
    std::vector<std::vector<std::unique_ptr<CMidiMeasureRect>>> m_rows;
    CMidiRect* m_pHotRect = nullptr;
    CMidiRect* m_pPrevHotRect = nullptr;
    int m_nHotZone = 0;
    int m_nHotRowBorder = -1;
    int m_nHotMeasureBorder = -1;
    BYTE m_bResizing = 0;
    BYTE m_bFirstMove = 0;
    BYTE m_bBand = 0;
    BYTE m_bShuttle = 0;
    CPoint m_ptPress;
    CPoint m_ptDragLast;
    // The autoscroll step of the last mouse move (a border's lines lag the
    // scroll by it).
    CSize m_autoStep;
    COLORREF m_gridBackground = kGridBackground;
    BYTE m_bRowHeaderChanged = 1;
    BYTE m_bRulerChanged = 1;
    BYTE m_bHorzZoomChanged = 1;
    BYTE m_bVertZoomChanged = 1;
    int m_nMaxRowFont = 20;
    int m_nMaxRulerFont = 20;
    CFont m_rowFont;
    CFont m_rulerFont;
    int m_nRowFontHeight = 0;
    int m_nRulerFontHeight = 0;
    CPen m_playPen;
    CPen m_beatPen;
    CPen m_barPen;
    CPen m_framePen;
    CPen m_currentPen;
    BYTE m_bGhostPending = 0;
    CRect m_ghost;
    CRect m_ghostClip;
    CPoint m_ghostStep;
    LONG m_nPlayCursor = -1;
    // The measure-repeat signs of the measure rectangles.
    CNotationFontSet m_symbolFonts;
};

} // namespace ov
