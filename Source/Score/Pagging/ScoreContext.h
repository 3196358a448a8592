#pragma once

// ScoreContext: the editing controller of one score page view. It keeps
// what the view needs between two user actions: the part, page, system
// line and staff row the user works in, the drawing box under the mouse,
// the selection, the mouse mode, the in-place text editor, the drawing
// context, the note-entry guide and the page-image bitmaps; and it reaches
// the score's recorder, through which every change is made.
//
// The score view owns it (one per view, created at the view's first update
// when the document has a score, destroyed with the view) and forwards its
// painting, timers, commands and input to it. The score, the recorder and
// the view are not owned and outlive it. The page, line, row and box
// pointers belong to the score's current layout: every public operation
// first calls RefreshIfStale, which resolves them again from the indexes
// when the score was laid out since the last refresh.
//
// GUI thread only; no locks. The implementation is split by concern:
// ScoreContext.cpp (state, refresh, zoom, status), ScoreContextPaint.cpp
// (painting, the row states the page drawing asks for, timers),
// ScoreContextTracking.cpp (the box under the mouse, the note-entry
// guide), ScoreContextNavigation.cpp (pages, lines, parts, Go To),
// ScoreContextScrolling.cpp (scrolling a box into view) and
// ScoreContextServices.cpp (the page-image pane, voice tables,
// re-measuring), ScoreContextOverlays.cpp (the velocity and tempo
// overlays and drawing tempo points), ScoreContextMouse.cpp (the left
// button and the pointer's moves), ScoreContextRubberBand.cpp (rubber
// bands and their auto-scroll), ScoreContextClicks.cpp (what a click
// hands on to insertion, erasing, properties, pasting and selection) and
// ScoreContextKeys.cpp (keys, in-place text and lyric editing, fret
// entry), ScoreContextInsert*.cpp (what a palette tool inserts),
// ScoreContextProperties*.cpp (the property dialogs by object kind and the
// staff dialog), ScoreContextRulers.cpp (the ruler handles),
// ScoreContextCommands.cpp (the score view's commands on the marked
// content), ScoreContextUnify.cpp (Vedir Edozi), ScoreContextRemove.cpp
// (removing lines, rows and ossias; bracketing), ScoreContextControllers.cpp
// (the graphical controllers, velocity and tempo) and
// ScoreContextQueries.cpp (mode and command-state questions),
// ScoreContextFormat.cpp (format, page setup, header, drum track) and
// ScoreContextParts.cpp (inserting parts, the percussion map).

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/Size.h"
#include "Score/ModelOperations/ScorePath.h"
#include "Score/PageBitmapCache.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/PageViewState.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ov {

class CArpeggioChunk;
class CBarlineChunk;
class CChunkBox;
class CChunkListManager;
class CDynaSymbolChunk;
class CKeySignatureChunk;
class CNoteChunk;
class CRelativeDynamicChunkData;
class CScoreObject;
class CSlurChunkData;
class CStaffPositionRecord;
class CTempoChunkData;
class CTempoMarkChunk;
class CTempoSymbolChunk;
class CTimeSignatureChunk;
class CTrillChunkData;
class CTupletChunkData;
class CViewRuler;
class IProgress;
struct SStaffPropertiesRequest;
class CDurationChunk;
class CLongChunkData;
class CExpressionChunk;
class CDC;
class CDrumMap;
class CENFPage;
class CENFStaff;
class CENFSystem;
class CChunk;
class CMeasure;
class CNoteEntryGuide;
class COperationRecorder;
class CPart;
class CScore;
class CRestChunk;
class CScoreSelection;
class CStaff;
class CSelectionRect;
class CStemChunk;
class CTabulatureNoteChunk;
class CTabulatureStemChunk;
class CTextData;
class CTextEditor;
class CVerticalEventChunk;
class IScoreContextView;
class IScoreDialogs;
struct SGoToRequest;
struct SSpanFamily;

class ScoreContext : public IPageViewState {
public:
    // Application settings the context reads.
    static constexpr UINT kSettingShowActiveStaff = 65; // option bool: other rows are drawn inactive
    static constexpr UINT kSettingVoiceColours = 160;   // value: colour by voice when a low bit is set
    static constexpr UINT kSettingPrintInColour = 1539; // option bool
    static constexpr UINT kSettingFretEntrySeconds = 70; // option int: 0 or less, no timeout
    static constexpr UINT kSettingPianoDynamicsHint = 8365; // option bool: explain dynamics in piano parts

    // What the open text editor edits (GetTextKind): a new text, an
    // existing text, verse 0 to 9 of a vertical event's lyrics, a new or an
    // existing rehearsal mark; 0 without an editor.
    static constexpr int kTextNone = 0;
    static constexpr int kTextNew = 1;
    static constexpr int kTextExisting = 2;
    static constexpr int kTextFirstVerse = 3;
    static constexpr int kTextLastVerse = 12;
    static constexpr int kTextNewRehearsal = 14;
    static constexpr int kTextExistingRehearsal = 15;

    // What the pressed mouse button is doing (GetMouseMode).
    static constexpr int kMouseIdle = 0;
    static constexpr int kMouseSelecting = 2;
    static constexpr int kMouseRubberBand = 3;
    static constexpr int kMouseSpanNotes = 5;
    static constexpr int kMouseZoomIn = 6;
    static constexpr int kMouseZoomOut = 7;
    static constexpr int kMouseDragging = 8;
    static constexpr int kMouseNudging = 9;
    static constexpr int kMouseVelocity = 10;
    static constexpr int kMouseTempo = 11;

    // Key-state flags of the mouse handlers: the left button held, Shift,
    // Control; the alternate flag counts like Control.
    static constexpr UINT kKeyLeftButton = 0x1;
    static constexpr UINT kKeyShift = 0x4;
    static constexpr UINT kKeyControl = 0x8;
    static constexpr UINT kKeyControlAlternate = 0x4000;

    // A mouse event's point: view units and layout units (device x 100 /
    // scale, truncated), and a word the view may fill (0 here).
    struct PointerRecord {
        int deviceX;
        int deviceY;
        int layoutX;
        int layoutY;
        DWORD extra;
    };

    // Rows of the voice tables: staves of a part or rows of a line.
    static constexpr int kVoiceTableRows = CENFSystem::kVoiceTableRows;
    using VoiceTable = CENFSystem::VoiceTable;

    // The state of a new view: nothing resolved (first Refresh resolves it),
    // all indexes 0, voice 2, an empty selection, the note-entry guide hidden
    // and reset, the drawing context on the score's text styles.
    ScoreContext(CScore* score, COperationRecorder* recorder, IScoreContextView* view);
    ~ScoreContext() override;

    ScoreContext(const ScoreContext&) = delete;
    ScoreContext& operator=(const ScoreContext&) = delete;

    // ---- refresh and zoom (ScoreContext.cpp) ----
    // Resolves page, part, line and row again from the clamped indexes and
    // registers the pages in the drawing context. False, leaving page, line
    // and row as they were, when the score has no laid-out page or the page
    // no line.
    bool Refresh();
    // Refresh when the score was laid out since the last refresh.
    void RefreshIfStale();
    // Lays the current part out again, then RefreshIfStale.
    void RefreshIfChanged();
    // Marks the context stale; the next operation refreshes it.
    void Invalidate() { m_layoutRevision = 0; }
    bool IsStale() const;
    // Device units per 100 layout units (100 at 100 %); marks the context
    // stale and empties the page-image bitmaps.
    void SetZoom(double scale);
    // The view's page images changed: the bitmaps are made anew.
    void ResetPageBitmaps();

    // ---- status (ScoreContext.cpp) ----
    // The current page's size, layout units; (0, 0) without a page.
    CSize GetPageSize();
    // pageIndex + 1, 0 without a page.
    int GetPageNumber();
    // The page's number as the status bar shows it; "?" without a page.
    CString GetPageLabel();
    // The page's image file and page number in it; false without one.
    bool GetPageImage(CString& path, int& pageInFile);
    int GetPartIndex();
    int GetPartCount() const;
    // Laid-out pages of the current part.
    int GetPartPageCount();
    // The current page's top-left, device units, with its origin (the page
    // gap before the first page) or without it.
    CPoint GetPageTopLeft(bool withOrigin);
    // The drawing context's largest extents, device units.
    CSize GetTotalExtent();

    // ---- points and boxes (ScoreContextTracking.cpp) ----
    // Makes the page under the layout point current (refreshing when it
    // changed); false when no page lies there.
    bool SelectPageAt(CPoint layoutPoint);
    // Finds the line and row under the layout point on the current page
    // (with nearest the nearest row) and the box under it that answers the
    // tool; moves the highlight. True when the staff row changed.
    bool TrackPoint(CPoint layoutPoint, bool nearest, int filter);
    // Makes the box current and its row, line, page and indexes with it.
    void SetCurrentBox(CChunkBox* box);
    // Redraws the box on the view, highlighted or not; against the current
    // row only with the show-active-staff setting on and restrictToRow set.
    void DrawBoxState(CChunkBox* box, bool highlighted, bool restrictToRow);
    // The same for a selected measure.
    void DrawMeasureState(CMeasure* measure, bool highlighted);
    // Moves the note-entry guide to the device point (view units).
    void MoveInsertionGuide(CPoint devicePoint);

    // ---- painting (ScoreContextPaint.cpp) ----
    // Draws every page meeting the clip (view units), then the open text
    // editors. Nothing while the document's progress task changes the score
    // (the view repaints when it ends, OnDocumentIdle).
    void Paint(CDC* dc, const CRect& clip);
    // Draws the page images instead of the score.
    void PaintPageImages(CDC* dc, const CRect& clip);
    // Renders the rectangle (view units) into an image with every row
    // active and puts it on the clipboard as a picture.
    bool RenderToClipboard(const CRect& rect);
    // Timers of the view: 2 scrolls towards the pointer while a rubber band
    // is dragged beyond the view's edge, 3 repaints the text editor's caret,
    // 4 repaints the view once, 7 ends a fret entry; 3 and 4 do nothing
    // while the document is busy.
    void OnTimer(UINT id);
    // Delayed repaint: timer 4 repaints the view once.
    void RequestRepaint();
    // The document's progress task ended: the view repaints once when a
    // paint or timer was skipped meanwhile.
    void OnDocumentIdle();

    // ---- IPageViewState (ScoreContextPaint.cpp) ----
    bool IsStaffRowActive(const CENFStaff* row) const override;
    bool IsPreview() const override;
    bool IsRendering() const override { return m_rendering; }
    DWORD GetToolBits() const override;
    const CENFPage* GetCurrentPage() const override { return m_pPage; }
    CENFSystem* GetCurrentLine() const override { return m_pSystemLine; }
    CENFStaff* GetCurrentRow() const override { return m_pStaffRow; }
    bool IsSystemEmphasisOn() const override { return m_systemEmphasis; }
    bool AreSpacingGuidesOn() const override { return m_spacingGuides; }
    bool IsVelocityViewOn() const override;
    bool IsTempoViewOn() const override;
    void RefreshLayout(int layoutGeneration) override;
    // The overlays are drawn by ScoreContextOverlays.cpp.
    void DrawVelocityOverlay(CScoreDrawContext& dc, CENFStaff& row) override;
    void DrawTempoOverlay(CScoreDrawContext& dc, CENFStaff& row, CENFStaff* previousRow) override;

    // ---- velocity and tempo overlays (ScoreContextOverlays.cpp) ----
    // The tempo controller drawn from previousX to x (layout units relative
    // to the current row's left x; either direction): the row's rubato
    // marks whose x lies after previousX up to x are deleted, and every
    // vertical event there gets a new visible one with the deviation of
    // the position code (its staff selector ignored, clamped to the band).
    // The row's tempo markers are built again after a change. Whether
    // anything changed; the caller holds the transaction open.
    bool DrawTempoPoints(int previousX, int positionCode, int x);

    // ---- mouse (ScoreContextMouse.cpp) ----
    // The left button went down at the point (view units) with the key
    // flags: the press goes to an open text editor, else the row and box
    // under it become current and the editing mode acts: velocity and tempo
    // controllers, insertion, erasing, handle drags (Nudge), the voice
    // colour, selection and zoom rubber bands, pasting, properties, the
    // hidden-symbol toggle; with Control the tool is picked up instead.
    // Nothing is inserted, erased, dragged or pasted while the score's MIDI
    // model plays. Always true (the view repaints).
    bool LeftButtonDown(CPoint devicePoint, UINT flags);
    // The pointer moved: by the mouse mode it is tracked (highlight and
    // stem bit), drags its handle, draws the controller or spans the rubber
    // band. Whether the view must repaint.
    bool MouseMove(CPoint devicePoint, UINT flags);
    // The left button went up: the drag or band ends (a handle drag lays the
    // part out, fixes the line's column widths and normalises the voices)
    // and every transaction is closed.
    void LeftButtonUp(CPoint devicePoint);
    // The pointer left the view: the highlighted box is drawn plain.
    void MouseLeave();
    // Ctrl with an arrow key: the selected members of every vertical event
    // of the part move by the steps and the horizontal amount, one step
    // "Edit object's shape and position".
    void NudgeSelection(int steps, int amount);

    // ---- symbol insertion (ScoreContextInsert*.cpp) ----
    // A click in Insert mode (primary: the left button): every checked and
    // enabled palette tool acts at the point in the order of the tool
    // table; nothing while the view shows its full-page preview. Each change
    // is one undo step; a click outside every measure records an empty one.
    // Whether a tool acted.
    bool InsertSymbol(const PointerRecord& pointer, bool primary);
    // A stem of the duration code (1 to 9) with one head at the step into
    // the event's first free voice slot, dots 0 to 6; the stem points down
    // when the step lies on or above the middle line, the other way with
    // invert or the reverse-stem mode. Then the beam tools, auto-beaming and
    // auto-spacing. Nothing when the four slots are taken.
    void AddNoteToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, bool invert, bool hidden);
    // A rest into the event's first free slot, or on a tablature measure
    // into the chosen slot (0 left button, 1 right) when it is free; beside
    // other voices it stands at the step.
    void AddRestToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, bool hidden,
                        int voiceChoice);
    // A further head at the step (staff-position code) on the stem, with the
    // checked head kind.
    void AddNotehead(CStemChunk& stem, int step);
    // The tablature forms: the note goes on the string under the step into
    // the stem of the slot (a new one replaces any other chunk there), and
    // its fret is typed next.
    void AddTabNoteToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, int slot);
    void AddTabNote(CTabulatureStemChunk& stem, int step);
    // Whether the tool is a single mark InsertMark inserts.
    static bool IsMarkTool(UINT tool);
    // The tool's mark (dynamic, tempo word, pedal mark, breath mark or
    // rehearsal number) at the position code under the layout x, or in
    // place of the simple mark of the box, which keeps its place and height.
    // A dynamic gets a hidden copy in the partner staff of a piano pair
    // unless the document keeps dynamics to one staff, and posts the
    // piano-dynamics hint.
    void InsertMark(UINT tool, int layoutX, int positionCode, CChunkBox* box, bool hidden);
    // The clef of the tool (kind = tool - 16446) changes the clicked clef,
    // or goes in at the x; on a percussion staff only a clicked clef
    // changes.
    void InsertClef(UINT tool, int layoutX, bool hidden);
    // The key of the tool (16482 none, then one to seven sharps, then one to
    // seven flats) in the measure at the x; nothing on percussion and
    // tablature staves.
    void InsertKeySignature(int layoutX, UINT tool, bool hidden);
    // The time signature of the tool (16497: the values given; common and
    // cut time store the denominator 0) in the column at the x. In the
    // part's first column, a score that opens in cut time gets the default
    // tempo of a quarter at 60.
    void InsertTimeSignature(int layoutX, UINT tool, int numerator, int denominator, bool hidden);
    // The Expression dialog, preset with the existing expression's text; a
    // text given on OK changes it ("Change expression") or goes into a new
    // expression at the x ("Insert expression").
    void InsertExpression(int layoutX, CExpressionChunk* existing);
    // With setting 8365 on: the hint that a piano part needs a dynamic in
    // both hands, whose check box turns the setting off.
    void ShowPianoDynamicsHint();

    // ---- direct edits of a clicked chunk (ScoreContextEdits.cpp) ----
    // A value tool on a stem: with invert the stem flips ("Flip selected
    // stems"); the stem's own value adds a head at the step (staff-position
    // code) unless one is there; another value changes the stem ("Change
    // note": value, dots, hidden state, a stem line for a former half or
    // longer, the grace tools, the beam tools).
    void ApplyNoteTool(CStemChunk& stem, int durationCode, int step, int dots, bool invert, bool hidden);
    // "Change rest": the value, the dots (absolute) and the hidden state.
    void ApplyRestTool(CRestChunk& rest, int durationCode, int dots, bool hidden);
    // "Change note" on a tablature stem when the value or dots differ.
    void ApplyValueToTabStem(CChunk& stem, int durationCode, int dots);
    // "Change number of dots": dots added to a stem or rest (negative takes
    // them off; the result stays within 0 to 6).
    void AddDots(CChunk& chunk, int dots);

    // ---- what a click hands on (ScoreContextClicks.cpp) ----
    // A program change at the x: the MIDI model makes one on the row's
    // track at the tick under x and opens its dialog; nothing without a
    // MIDI model or a track.
    void InsertProgramChange(int layoutX);
    // The clicked object's property dialog by its kind (ScoreContextProperties*.cpp);
    // a click on the current line's staff marker opens the staff dialog, a
    // click on a multi-measure rest the rest count. Whether the click was
    // taken: false for an object without a dialog, after the part's tempo
    // chain is refreshed.
    bool ShowProperties(const PointerRecord& pointer);
    // The hidden-symbol toggle (ScoreContextHidden.cpp): the symbol is
    // hidden or shown again in one step "Change chunk visibility"; a note
    // through its stem. Symbols of other kinds, and any in the full-page
    // preview, stay as they are.
    void ToggleHidden(CChunk& chunk);
    // The toggle-key click: the tools that make the clicked symbol are
    // checked (the custom time signature and rhythmic group take its
    // numbers); without a box a repeat-last measure or a multi-measure rest
    // under the point picks up its tool. Unless setting 8377 is on, the
    // palette window is shown.
    void PickUpTool(CPoint layoutPoint);

    // ---- staves and ossias (ScoreContextStructure.cpp) ----
    // "Insert staff": the current line adds a staff above or below the
    // current row (a hidden staff there is shown, else a new one is made);
    // every measure of the part normalises its voices. One step; the part
    // is laid out again.
    void InsertStaff(bool below);
    // "Insert ossia" at the point (view units): an ossia staff above or
    // below the row under it, of the row's own kind on an ossia row, whose
    // measure in the clicked measure's column gets an ossia range over its
    // whole width. Nothing outside every measure. One step.
    void InsertOssia(CPoint devicePoint, bool above);
    // "Insert system" after the current line's last column: the new column
    // takes over that column's layout values and is as wide as the page
    // less its margins. One step; the view lays the score out again.
    void InsertSystemAfter();
    // "Insert system" before the current line's first column: the new
    // column takes over that column's layout values, and the time
    // signature, key signatures and clefs that open it move to the new
    // column; as wide as the page less its margins. One step; the view lays
    // the score out again.
    void InsertSystemBefore();
    // The New score dialog; on OK "Insert part" puts a part made from its
    // values at the index, which becomes current. Either way the context
    // refreshes and the view scrolls to the current line. Above: at the
    // current part's index; below: after it.
    void InsertPart(int index);
    void InsertPartAbove();
    void InsertPartBelow();
    // The percussion map dialog on the part's first percussion staff (its
    // map and visible line count); on OK the map goes to every percussion
    // staff of the part under the progress dialog. Nothing without one.
    void EditPercussionMap();
    // The task's body: each percussion staff, in its own step "Staff
    // properties", takes the model's lines when its own differ and the map
    // ("Change Drum Set"); the part is laid out and measured again, hidden
    // symbols measured when showHidden (the palette's mode, which the
    // caller reads on the GUI thread before the task starts). It changes
    // the score only: the caller refreshes the view after the task, on the
    // GUI thread.
    void ApplyPercussionMapTask(IProgress& progress, CStaff& model, const CDrumMap& map, bool showHidden);
    // Whether "Insert above" / "Insert below" (a staff) can show a staff:
    // the part has fewer than two normal staves, or the normal staff
    // before (after, for a row of normal index 0 only) the current one is
    // not shown in the current line.
    bool CanInsertStaffAbove();
    bool CanInsertStaffBelow();

    // ---- removing lines, rows and ossias, bracketing
    // (ScoreContextRemove.cpp) ----
    // "Delete system": the columns of the current line are deleted; the
    // part's last column is cleared instead. Every staff then normalises
    // its voices from its first measure on; the part is laid out again.
    void RemoveSystemLine();
    // "Delete staff": the current row's staff is hidden in the current line
    // (CENFStaff::DeleteInLine); the part is laid out again.
    void RemoveStaffRow();
    // The current line has more than one row.
    bool CanRemoveStaffRow();
    // "Delete ossia" at the point (view units): the ossia range under it
    // goes, and the ossia staff with its last range. Nothing off an ossia
    // row or a range.
    void RemoveOssia(CPoint devicePoint);
    // The current row shows an ossia staff.
    bool IsOssiaRowCurrent();
    // The bracketing commands: every staff of the part leaves its brace and
    // grand-staff groups; with Brace (Grand Staff) all staves form one
    // brace (grand-staff) group. One step "Change bracketing" when a staff
    // changed; the part is laid out again.
    static constexpr UINT kCommandBracketNone = 32951;
    static constexpr UINT kCommandBracketBrace = 32952;
    static constexpr UINT kCommandBracketGrandStaff = 32953;
    void SetBracketing(UINT command);
    // The command's radio state from the current row's grouping flags.
    bool IsBracketingChecked(UINT command);
    // "Align symbols": every part's guitar-chord symbols take one
    // placement; the part is laid out again.
    void AlignChordSymbols();

    // ---- graphical controllers, velocity and tempo
    // (ScoreContextControllers.cpp) ----
    // The display mode of the controllers (0 invisible, 1 background,
    // 2 filled view, 3 line view). Entering an editing mode (2, 3) from a
    // display mode remembers the tool combination, leaves the exclusive
    // modes and unchecks every tool; leaving one restores the combination.
    void SetControllerMode(int mode);
    int GetControllerDisplayMode() const;
    // Velocity or tempo ("Rubato"): the other controller is selected (line
    // view when invisible), the selected one switches between line view and
    // invisible. The hidden-symbols mode follows the velocity controller
    // being edited; every view repaints.
    void ToggleController(bool tempo);
    // The controller is selected and shown.
    bool IsControllerChecked(bool tempo) const;
    // The score's velocities (tempo) move towards their smoothed values by
    // the factor, strictly between 0 and 1; reset. Whether anything
    // changed; tempo changes re-measure the current page.
    bool NormalizeVelocities(double factor);
    bool NormalizeTempo(double factor);
    bool ResetVelocities();
    bool ResetTempo();
    // "Play as written" (document setting 8321): toggled, the score's
    // timing computed again.
    void TogglePlayAsWritten();
    bool IsPlayAsWritten() const;

    // ---- the staff dialog (ScoreContextPropertiesStaff.cpp) ----
    // The staff dialog of the staff row under the point (view units); the
    // guitar-tablature preset opens it with the staff type applied as a
    // six-string tablature. Nothing without a staff row there.
    void StaffPropertiesAt(CPoint devicePoint, bool guitarTabPreset);
    // The staff dialog of the record's staff: OK runs the staff-properties
    // task under the progress dialog (the document busy meanwhile), the
    // spacing button posts "Line/Staff Spacing" (35025) to the view.
    void StaffProperties(const CStaffPositionRecord& record, bool guitarTabPreset);
    // The body of the staff-properties task, on the task's worker: the
    // dialog's values over the range it chose, around the target staff, its
    // row and line (ScoreContextStructure.cpp); hidden symbols are measured
    // when showHidden (the palette's mode, read by the caller on the GUI
    // thread). It changes the score only: the caller refreshes the view
    // after the task, on the GUI thread.
    void ApplyStaffPropertiesTask(IProgress& progress, CStaff& staff, CENFStaff* row, CENFSystem* line,
                                  const SStaffPropertiesRequest& request, bool showHidden);

    // ---- ruler handles (ScoreContextRulers.cpp) ----
    // Handle ids: the kind in the high byte, a row index in the low one.
    static constexpr int kHandleLeftIndent = 256;
    static constexpr int kHandleRightIndent = 512;
    static constexpr int kHandleNamePosition = 768;
    static constexpr int kHandleStaffArea = 1024;
    static constexpr int kHandleRowTop = 1280;
    static constexpr int kHandleRowBottom = 1536;
    static constexpr int kHandleLastRowBelow = 1792;
    static constexpr int kHandleTopMargin = 2048;
    static constexpr int kHandleBottomMargin = 2304;
    static constexpr int kHandleTitle = 2560;
    static constexpr int kHandleComposer = 2816;
    static constexpr int kHandleLeftMargin = 3072;
    static constexpr int kHandleRightMargin = 3328;
    // Both rulers are emptied and, while the view shows the score, take the
    // handles of the current page, line and rows (layout units from the
    // page's top-left): indents, name position, header bands, the staff
    // area and each row's top, bottom and last distance; in the full-page
    // preview of a part in page mode 5 the four margins instead. None while
    // rendering or in the hand or zoom mode.
    void FillRulers(CViewRuler& vertical, CViewRuler& horizontal);
    // The handle of the id was dragged to the position: one step "Change
    // position"; the part is laid out again.
    void MoveHandle(int id, int position);

    // ---- erase mode (ScoreContextErase.cpp) ----
    // A click in erase mode: the object of the box under the pointer goes
    // when it belongs to the group of the checked tool (any group without
    // one); without a box a repeat-last measure or a multi-measure rest
    // under the point stops being one. Each erase is one undo step.
    void DeleteAtPoint(CPoint layoutPoint);
    // "Delete note": the chord, its event when no voice is left; the
    // measure's voices normalised, then auto-beaming and auto-spacing.
    void DeleteChord(CStemChunk& stem);
    // "Delete barline": the two columns become one. A barline box that
    // starts or ends a line first asks (Cancel deletes nothing). The
    // selection is rebuilt from the rubber band afterwards.
    void DeleteBarline(CChunkBox& box);

    // ---- span tools (ScoreContextSpans.cpp) ----
    // The release of a span tool's band: each checked and enabled span
    // tool makes its span from the selection, each family one undo step.
    void CreateSpanFromSelection();
    // New span data of the kind under a new id in the first measure's
    // staff, with its start marker at the first place and its end marker
    // at the last, each under a new id; the caller holds the transaction.
    // None when the staff refuses the span.
    CLongChunkData* CreateSpan(DWORD dataKind, DWORD startKind, DWORD endKind, CMeasure& firstMeasure,
                               int firstPosition, CMeasure& lastMeasure, int lastPosition, int subType);
    // The span families from the selection with the tool of the family
    // (another tool does nothing) and the hidden flag.
    void CreateSlur(const CScoreSelection& selection, bool hidden);
    void CreateArpeggio(const CScoreSelection& selection, bool hidden);
    void CreateHairpin(const CScoreSelection& selection, UINT tool, bool hidden);
    void CreateCrescendoWords(const CScoreSelection& selection, UINT tool, bool hidden);
    void CreateTempoSpan(const CScoreSelection& selection, UINT tool, bool hidden);
    // The ratio first in the space of second (the custom rhythmic group
    // uses them; the other tools have their own).
    void CreateTuplet(const CScoreSelection& selection, UINT tool, int first, int second, bool hidden);
    void CreateOttavaLine(const CScoreSelection& selection, UINT tool, bool hidden);
    void CreateTrill(const CScoreSelection& selection, bool hidden);
    // From the rubber band's corners instead of notes.
    void CreatePedalLine(UINT tool, bool hidden);
    // With document setting 8253 on, asks whether the tuplet first:second
    // with the text goes onto every group of the voice with the rhythm
    // pattern (CStaff::RhythmText) under the beam grouping (0 a whole
    // beam, 1 inside one beam, 2 any); Yes records "Insert tuplet" over
    // every part. A ticked check box turns the setting off.
    void AskAutoTuplets(const std::string& pattern, int first, int second, const CString& text, int grouping,
                        int voice);

    // ---- selection (ScoreContextSelection.cpp) ----
    // Each building operation refreshes the context, builds a pending
    // selection, and makes it the selection (none when it stays empty).
    // Columns first to last (-1: from the first, to the last) of the staff
    // (-1: every staff): their measures and chunks. The selection's boxes
    // go. Select All uses (-1, -1, -1). The new selection or none.
    CScoreSelection* SelectSystems(int first, int last, int staffIndex);
    // Clears the marks and the selection, then selects the measures of the
    // current row's staff in the columns (-1 as above), marked, with the
    // old selection's rectangle.
    void SelectStaffMeasures(int first, int last);
    // Clears the marks, then selects from the rubber band: with boxes the
    // chunks of the boxes in it that answer the palette's mode and tool,
    // with measures the block of measures it touches. What the selection
    // held before is kept (Control adds). Every member is marked.
    void SelectFromRubberBand(bool boxes, bool measures);
    // After a full paint: the selection anew from the part's marks, with
    // the old selection's rectangle.
    void ResyncSelection();
    // The selection's rectangle becomes the current page's (view units).
    void SetSelectionToPage();
    // A copy of the selection, or none.
    std::unique_ptr<CScoreSelection> CloneSelection() const;
    // With redraw the pending selection is drawn plain and goes, the marks
    // are cleared and the selection deleted; always the rubber band goes,
    // the mouse mode becomes idle and the guide skips its next hide.
    void ClearSelection(bool redraw);
    void DropPendingSelection();
    // Every box of the selection redrawn highlighted or plain, every
    // measure's block mark set or cleared.
    void DrawSelectionState(const CScoreSelection& selection, bool highlighted);

    // ---- right button (ScoreContextRightButton.cpp) ----
    // The press (view units, key flags) with no text editor open: a
    // secondary insert in Insert mode, the zoom-out press in Zoom mode, and
    // in Select mode a measure rubber band (Control adds to the selection);
    // timer 4 repaints after 50 ms.
    void RightButtonDown(CPoint devicePoint, UINT flags);
    // The release: on an open editor, a click inside runs the text-style
    // dialog for it, a click outside commits it; else the zoom out about
    // the point by 1/sqrt(2) or the measures of the band selected. Closes
    // what its own press left open, nothing else.
    void RightButtonUp(CPoint devicePoint);

    // ---- clipboard (ScoreContextClipboard.cpp) ----
    // The open editor's text, else the selection: the score clipboard takes
    // the marked content when one part holds it, the system clipboard a
    // picture of the selection's rectangle; the selection is cleared.
    void Copy();
    // The open editor's text, else as Copy without the picture, then one
    // step "Delete selection" and a new layout.
    void Cut();
    // The Erase command: one step "Delete selection", then the selection
    // is cleared.
    void DeleteSelection();
    // A paste or replace click on a chunk: at a barline the columns go in
    // at its column boundary, at a vertical event the music at its
    // position. Nothing in the preview.
    void PasteAtBox(CChunk* chunk, bool replace);
    // A paste or replace click at the layout point: the music goes into the
    // measure under x of the current row at the position there. Nothing
    // outside every measure.
    void PasteAtPoint(CPoint layoutPoint, bool replace);

    // ---- the score view's commands on the marked content
    // (ScoreContextCommands.cpp) ----
    // Each edits the current part's marked content in one undo step under
    // the command's name, lays the part out again and, except
    // DeleteArticulations, clears the selection and the marks. Nothing
    // marked records nothing.
    // "Beam notes": marked stems all in one beam leave it, others are
    // beamed voice by voice; the part is laid out twice.
    void BeamNotes();
    // "Flip selected stems": the marked stems flip. Whether any did; when
    // none did the selection stays and nothing is laid out.
    bool FlipStems();
    // "Split voices": the marked stems split their chords.
    void SplitVoices();
    // "Vertical alignment": the marked vertical events join (or one is
    // split by voice).
    void AlignVertically();
    // "Swap stems": vertical events with a marked voice swap their columns.
    void SwapStems();
    // "Half-beam direction": the marked stems turn their half beams.
    void FlipHalfBeams();
    // "Delete selected articulations": the marked stems lose their
    // articulations and ornaments; the marks stay.
    void DeleteArticulations();
    // "Default voices": the marked chunks drop their permanent voices, then
    // every staff normalises its voices from its first measure on.
    void RestoreDefaultVoices();
    // "Apply auto beams" / "Apply auto space" over every part's marked
    // measures; the score is laid out twice. Whether anything was applied;
    // when nothing was, the message "Please use EDIT > Select All. Then
    // apply." is shown and nothing is recorded.
    bool ApplyAutoBeams();
    bool ApplyAutoSpacing();

    // ---- the score's format, page setup, header and drum track
    // (ScoreContextFormat.cpp) ----
    // The Format Score dialog on the current values (the lengths in
    // centimetres with application setting 48 on, else in inches, and the
    // scale that fits the largest laid-out page); on OK its chosen steps
    // run in one step "Format score" under the document's progress dialog
    // (the document busy meanwhile): first-line indent, measures per line,
    // spacing, the score's scale (at least 10 %), automatic spacing, and
    // the score's recognised-layout flag cleared. "Fit to page" hands over
    // to the view. Silent: only the scale, at the fitting scale, without
    // the dialog.
    void FormatScore(bool silent);
    // The page-setup dialog on a copy of the part's page templates (silent:
    // the stored setup, without the dialog); OK and Apply give the templates
    // to the part, or to every part, in one step "Page settings" under the
    // progress dialog, clear the recognised-layout flag and lay the score
    // out again; "Fit to page" hands over to the view. Whether the view
    // leaves its full-page preview: false only after Apply.
    bool PageSetup(bool silent);
    // The Add Empty Pages dialog on the current page's line count and the
    // current line's column count; on OK "Add empty pages" appends that
    // many lines of that many empty measures.
    void AddEmptyPages();
    // The Header dialog on the score's title and composer, the part's name
    // and header flags and the title and composer text styles; on OK one
    // step "Change header". The part is laid out again either way.
    void EditHeader();
    // The automatic-drum-track dialog on the score's drum-track patterns; OK
    // records "Change automatic drum track pattern", the two new-document
    // answers go to the view.
    void EditDrumPattern();
    // After the document-settings dialog: the part is laid out again, and
    // every part renumbers its bars, hands its lock flags to the MIDI model
    // and updates its timing under the settings.
    void ReapplyDocumentSettings();

    // ---- Vedir Edozi (ScoreContextUnify.cpp) ----
    // The unify dialog, its keys preset by the staves (by each staff's
    // first measure above five staves in a part, else by the topmost
    // staff) and its launch option from setting 530; on OK the current
    // part is unified in one step "Vedir Edozi" under the document's
    // progress dialog, the spacing taken from the current line's first
    // column or the part's first. Setting 530 then takes the dialog's
    // launch option, whatever the answer.
    void UnifySignatures();

    // ---- keys and in-place entry (ScoreContextKeys.cpp) ----
    // The view hands every character (a code point) and every key-down (a
    // Windows virtual key) here first; true when it was consumed. Digits
    // type a fret number; Tab, Space, '-' and '_' end a lyric syllable and
    // move on; other characters and keys go to the open text editor; Enter,
    // Escape and Space end a fret entry without being consumed. Shift is
    // read from the key state.
    bool OnChar(UINT character);
    bool OnKeyDown(UINT virtualKey);
    // An empty editor at the point (view units) in the nearest row, for a
    // new text or, with kTextNewRehearsal, a rehearsal mark (style 5).
    void OpenNewTextEditor(CPoint devicePoint, int kind);
    // An editor over the text or rehearsal chunk of the box (kind
    // kTextExisting or kTextExistingRehearsal), holding a copy of its
    // block; the chunk is not drawn meanwhile. The caret goes to the point;
    // whether the point lies in the editor. False, opening nothing, for a
    // box without such a chunk.
    bool OpenTextEditorOnChunk(CPoint devicePoint, CChunkBox* box, int kind);
    // An editor of the syllable of verse kind - kTextFirstVerse of the
    // box's vertical event, centred on the event on that verse's lyric line
    // in style 1, with the syllable's separator.
    void OpenLyricEditor(CChunkBox* box, int kind);
    // Applies the open editor: a new text or rehearsal mark is inserted in
    // the measure under the editor's corner ("Insert text", "Insert
    // rehearsal number"; nothing outside every measure or for an empty
    // text), an existing one replaced (deleted when emptied), a modified
    // syllable stored. The editor goes and every view repaints; with
    // relayout the part is laid out again. Nothing without an editor.
    void CommitText(bool relayout);
    // Pastes the clipboard's text into the open editor.
    void PasteText();
    // Makes the note the one whose fret is typed: fresh (the next digit
    // replaces the fret) or, without restart, continuing (digits are
    // appended). An entry on another note ends first. Timer 7 ends the
    // entry after the seconds of setting 70.
    void BeginFretEntry(CTabulatureNoteChunk* note, bool restart);
    void EndFretEntry();

    // ---- navigation (ScoreContextNavigation.cpp) ----
    // The six buttons of the system-level dialogs: each moves, refreshes and
    // scrolls the line's first row to the view's top-left.
    void NextPage();
    void PreviousPage();
    void NextSystemLine();
    void PreviousSystemLine();
    void NextPart();
    void PreviousPart();
    bool CanGoNextPage();
    bool CanGoNextPart();
    bool CanGoNextSystemLine();
    bool CanGoPreviousPage();
    bool CanGoPreviousPart();
    bool CanGoPreviousSystemLine();
    bool HasSeveralParts();
    // Deletes the current part (one undoable step) when there are others,
    // then shows the part before it.
    void RemovePart();
    // The Go To dialog through the dialogs seam; moves there on OK.
    void GoTo();
    // The Next page and Previous page commands: the view scrolls itself.
    void StepPageForward();
    void StepPageBack();

    // ---- scrolling (ScoreContextScrolling.cpp) ----
    // Makes the box's row current and scrolls the box into view; nothing
    // when samePart is set and the box lies in another part.
    void ScrollToBox(CChunkBox* box, bool samePart, bool lineTop);
    // The same while playing, against the visible rectangle the view gives.
    void ScrollToPlayedBox(CChunkBox* box, bool samePart, const CRect& visible, bool lineTop);

    // ---- services (ScoreContextServices.cpp) ----
    // Maps a point of the current row to the recognised page image of the
    // measure under it; the point unchanged and page -1 without one.
    CPoint MapPointToImage(CPoint devicePoint, int& imagePage);
    // The same for a page point (device units) on any row of the current
    // page, leaving the current row alone; imageIndex -1 when the point
    // lies on no row or no measure recognised from an image.
    CPoint MapToPageImage(CPoint pagePoint, int& imageIndex);
    // The four voice values of each staff of the part (at most 100), and of
    // each row of the current line by its staff number.
    void GetStaffVoiceValues(VoiceTable& table);
    void GetLineVoiceValues(VoiceTable& table);
    // Every line of the current page measures its columns and rows again.
    void RemeasurePage();
    // Every view of the document repaints.
    void RepaintDocument();

    // ---- queries (ScoreContextQueries.cpp) ----
    // The current page is the score's last laid-out page.
    bool IsLastPage();
    // A controller is shown for editing.
    bool IsEditingController() const { return IsControllerEdited(); }
    // The palette's hidden-symbols (0x10000), Nudge (0x8000) and
    // Properties (0x100000) modes.
    bool IsHiddenSymbolsMode() const;
    bool IsNudgeMode() const;
    bool IsPropertiesMode() const;
    // The view and every other view of the document repaint.
    void RepaintViews();
    // The current part has a percussion staff.
    bool HasPercussionStaff();
    // The current page has an associated page image.
    bool HasPageImage();
    // The image-information dialog on the current page's image; nothing
    // without one.
    void ShowImageInformation();

    // ---- state ----
    CScore* GetScore() const { return m_pScore; }
    COperationRecorder* GetRecorder() const { return m_pRecorder; }
    IScoreContextView* GetView() const { return m_pView; }
    CPart* GetPart() const { return m_pPart; }
    CENFPage* GetPage() const { return m_pPage; }
    CENFSystem* GetSystemLine() const { return m_pSystemLine; }
    CENFStaff* GetStaffRow() const { return m_pStaffRow; }
    // The box under the mouse, or none; valid until the score's box pool
    // next hands out a record.
    CChunkBox* GetCurrentBox() const;
    CScoreDrawContext& GetDrawContext() { return m_drawContext; }
    CNoteEntryGuide& GetInsertionGuide() { return *m_pInsertionGuide; }
    LONG* GetIdCounter() const { return m_pIdCounter; }
    int GetPageIndex() const { return m_pageIndex; }
    int GetSystemIndex() const { return m_systemIndex; }
    int GetRowIndex() const { return m_rowIndex; }
    // Moves to the indexes; the next operation resolves them (clamped).
    void SetIndexes(int pageIndex, int systemIndex, int rowIndex);
    int GetLayoutRevision() const { return m_layoutRevision; }
    int GetVoice() const { return m_voice; }
    void SetVoice(int voice) { m_voice = voice; }
    void SetSystemEmphasis(bool on) { m_systemEmphasis = on; }
    void SetSpacingGuides(bool on) { m_spacingGuides = on; }
    BYTE GetControllerMode() const { return m_controllerMode; }
    // The controller byte as it stands: display mode in the low nibble,
    // 0x10 velocity and 0x20 tempo selected.
    void SetControllerState(BYTE state) { m_controllerMode = state; }
    // A velocity or tempo controller is shown for editing.
    bool IsControllerEdited() const { return m_velocityEditing || m_tempoEditing; }
    void SetControllerEditing(bool velocity, bool tempo);
    int GetMouseMode() const { return m_mouseMode; }
    void SetMouseMode(int mode) { m_mouseMode = mode; }
    CScoreSelection* GetSelection() const { return m_pSelection.get(); }
    CScoreSelection* GetPendingSelection() const { return m_pPendingSelection.get(); }
    // The rubber band of the drag, or none.
    const CSelectionRect* GetRubberBand() const { return m_pRubberBand.get(); }
    CTextEditor* GetTextEditor() const { return m_pTextEditor.get(); }
    int GetTextKind() const { return m_textKind; }
    // The note whose fret is typed, or none (also when an undo took it
    // away meanwhile).
    CTabulatureNoteChunk* GetFretNote() const;
    CPoint GetLastDevicePoint() const { return m_lastDevicePoint; }
    CPoint GetLastLayoutPoint() const { return m_lastLayoutPoint; }
    void SetLastPoint(CPoint device, CPoint layout);
    const std::array<int, 3>& GetDragAnchor() const { return m_dragAnchor; }
    void SetDragAnchor(const std::array<int, 3>& anchor) { m_dragAnchor = anchor; }

    // The dialogs seam; the program's by default.
    void SetDialogs(IScoreDialogs* dialogs);
    IScoreDialogs& GetDialogs() const { return *m_pDialogs; }

private:
    // Device <-> layout units of one axis at the drawing context's scale.
    int ToLayout(int device) const;
    // MapPointToImage on the row given; imagePage left alone without a
    // recognised measure under the point.
    CPoint MapRowPointToImage(CENFStaff& row, CPoint devicePoint, int& imagePage);
    int ToDevice(int layout) const;
    // Starts a paint of the drawing context on the device context with the
    // context's print and colour settings.
    void BeginDrawing(CDC* dc, bool printing);
    // Marks stale, refreshes when the score has a layout, then scrolls the
    // line's first row to the view's top-left (also in the companion pane).
    void ShowSystemLine();
    // Unhighlights the current box and forgets it.
    void DropCurrentBox();
    // Scroll the box into the visible rectangle (view units).
    void ScrollBoxIntoView(const CChunkBox* box, const CRect& visible, bool lineTop);
    // Sets the indexes from the box's row; false when samePart excludes it.
    bool MoveToBoxRow(const CChunkBox* box, bool samePart);
    // The pages of a part as indexes of the score's page list; -1 when the
    // part has none.
    int FirstPageIndexOf(const CPart* part) const;
    int LastPageIndexOf(const CPart* part) const;
    void EmptyPageBitmaps();
    // Moves to the place the Go To dialog chose and shows it.
    void GoToPlace(const SGoToRequest& request);
    // The note-entry guide: erased from the view (when shown) and hidden;
    // shown at its current position.
    void HideInsertionGuide(CDC* painter);
    void ShowInsertionGuide(CDC* painter);
    // Draws the shown guide again on a paint's device context.
    void RepaintInsertionGuide(CDC* dc);

    // ---- mouse (ScoreContextMouse.cpp) ----
    static bool IsControlHeld(UINT flags);
    // The score's MIDI model plays.
    bool IsScorePlaying() const;
    PointerRecord MakePointerRecord(CPoint devicePoint) const;
    // The measure position (0 to 0x8000) of an offset in the measure,
    // layout units; 0 for a measure without content width.
    static int MeasurePositionAt(const CMeasure& measure, int offset);
    // The position code at the device y in the current row.
    int RowPositionAt(int deviceY, bool allowNeighbours, int preferredPosition);
    // The press of the tempo controller on a line's first row: "Edit tempo"
    // opens and, inside the band, a hidden rubato point is inserted there.
    void PressTempoController(const PointerRecord& pointer);
    // The press's action by the palette's modes (no toggle key).
    void ClickInMode(const PointerRecord& pointer, UINT flags);
    // Nudge mode: the handle near the point starts a drag.
    void PressHandle(CPoint devicePoint, CPoint layoutPoint, UINT flags);
    // The chunk takes the context's voice, one step "Change voice".
    void ChangeVoiceOf(CChunk& chunk);
    // Mouse mode 0: tracks the point and sets the stem bit; whether the page
    // or the row changed.
    bool TrackPointer(CPoint devicePoint, CPoint layoutPoint, UINT flags);
    // Modes 8 and 9: the dragged handle moves to the point.
    bool DragHandle(CPoint devicePoint, CPoint layoutPoint);
    // Every system line of the part's pages.
    std::vector<CENFSystem*> GetPartLines() const;
    bool DrawVelocityController(CPoint devicePoint, CPoint layoutPoint);
    bool DrawTempoController(CPoint devicePoint, CPoint layoutPoint);
    // The release of a handle drag, inside its transaction.
    void FinishHandleDrag();

    // ---- keys and in-place entry (ScoreContextKeys.cpp) ----
    static bool IsLyricKind(int kind) { return kind >= kTextFirstVerse && kind <= kTextLastVerse; }
    static bool IsShiftHeld();
    bool AreHiddenSymbolsShown() const;
    // The fret entry's note; an entry whose note went ends here.
    CTabulatureNoteChunk* ActiveFretNote();
    // Opens the editor on the block at the point (view units).
    void OpenEditor(CPoint devicePoint, const CTextData& text, int kind);
    // CommitText by kind.
    void CommitNewText();
    void CommitExistingText();
    void CommitLyric();
    // The vertical event of the current box, or none.
    CVerticalEventChunk* GetEditedEvent() const;
    // The event's drawing box in a built row, or none.
    static CChunkBox* FindEventBox(const CVerticalEventChunk* event);
    // Commits the syllable without re-layout; the event it belonged to, or
    // none.
    CVerticalEventChunk* CommitSyllable();
    // The current line's rows build their boxes and hit areas again.
    void RebuildCurrentLine();
    // The lyric editor of the kind moves on to the event, which becomes
    // current and is scrolled to; with toEnd the caret goes to the end.
    // Whether the event was laid out.
    bool MoveLyricEditorTo(CVerticalEventChunk* event, int kind, bool toEnd);
    // Tab, Space, '-' or '_' typed in a lyric: the syllable is stored and
    // the editor moves to the next note, in one step "Set lyric".
    void EndSyllable(char32_t separator);
    // The lyric editor's navigation keys; whether the key was taken.
    bool OnLyricKey(UINT virtualKey);
    // Backspace at a syllable's start, and Enter.
    void JoinPreviousSyllable();
    void NextVerseFromLineStart(bool insertVerse);
    // Whether no vertical event of the row has a syllable in the verse.
    static bool IsVerseEmptyInRow(const CENFStaff& row, int verse);

    // ---- symbol insertion (ScoreContextInsert*.cpp) ----
    // The pointer's step in the current row (own-row selector unless
    // neighbours may take it) and its position code.
    int PointerStep(const PointerRecord& pointer, bool allowNeighbours);
    // The box under the pointer when its chunk answers the checked tool.
    CChunk* MatchingChunk() const;
    // Whether the step lies within margin steps of the row's outer lines.
    bool IsStepNearRow(int step, int margin) const;
    // A new vertical event at the x (layout units) for a note or rest:
    // the measure there is shown and stops repeating the last measure, its
    // system stops being a multi-measure rest. None outside every measure.
    CVerticalEventChunk* InsertEventAt(int layoutX);
    void InsertNoteValue(const PointerRecord& pointer, bool primary, int durationCode, int dots, bool hidden);
    void InsertRestValue(const PointerRecord& pointer, bool primary, int durationCode, int dots, bool hidden);
    // The checked beam tool on the stem: "Left Beam" ends the previous
    // stem's beam with it and switches to "Right Beam", "Right Beam" starts
    // a beam and switches to "Left Beam", "Middle Beam" joins both sides.
    void ApplyBeamTools(CStemChunk& stem);
    // The grace kind the checked "Acciaccatura" or "Appoggiatura" tool
    // asks for; 0 when neither is checked.
    static int CheckedGraceKind();
    // Auto-beaming of the measure and auto-spacing of its system, as the
    // modes ask.
    void AutoBeamAndSpace(CMeasure& measure, bool beam);
    // Shows the piano-dynamics hint once the event loop runs again, unless
    // the view or the context is gone by then.
    void PostPianoDynamicsHint();
    // The Tempo dialog; on OK "Insert tempo mark" at the x.
    void InsertTempoMark(int layoutX, bool hidden);
    // A barline kind (1 single ... 6 double repeat): on the barline box
    // under the pointer ("Change barline"), or without a box a new barline
    // that splits the column at the x ("Insert barline").
    void InsertBarline(int layoutX, int kind);
    // On the barline box under the pointer: the start of an alternate
    // ending (the Repeats dialog asks for its passes) or its end; the tool
    // switches to the other one.
    void InsertAlternateEnding(bool start);
    // The checked jump tool's symbol on the matching barline; whether one
    // went in.
    bool InsertJump(bool hidden);
    // The checked two-note tremolo tool on the stem: the strokes of its
    // tremolo, or a new tremolo with its partner; whether anything changed.
    bool InsertTremolo(CStemChunk& stem);
    // The checked sharp, flat or natural on the trill of the chunk.
    bool InsertTrillAccidental(CChunk& chunk);
    // A step of the pedal line under the pointer at the x.
    bool InsertPedalStep(int layoutX);
    // The selected voice chunks of the kind ('stem', 'rest') in the selected
    // vertical events of the part: staff by staff, measure by measure, the
    // four voices in order.
    std::vector<CDurationChunk*> SelectedVoiceChunks(DWORD kind) const;
    // The tie, multiple-tie and glissando tools on the clicked note or stem
    // (primary false puts new ties on the other side).
    bool InsertTies(CChunk& chunk, bool primary, bool hidden);

    // ---- the staff dialog's task (ScoreContextStructure.cpp) ----
    // "Apply staff type" on the target staff: percussion with 1 to 5 lines
    // over the columns, tablature (the line spacing of every column
    // widened), or a normal staff again.
    void ApplyStaffType(COperationRecorder& recorder, CStaff& staff, const SStaffPropertiesRequest& request,
                        int first, int last, int lastColumn);

    // ---- ruler handles (ScoreContextRulers.cpp) ----
    // The gap above row index: the distances around it (1280 + index).
    void MoveRowGap(int index, int position);
    // The page template's extra distances (2048, 2304, 3072, 3328), on a
    // copy of the part's list recorded whole.
    void MoveTemplateHandle(int kind, int position);
    // Every laid-out page of the part builds its rows' boxes again.
    void RemeasurePartPages();

    // ---- property dialogs (ScoreContextProperties*.cpp) ----
    // The dialog of the clicked chunk by its kind; false (nothing opened)
    // for a kind without one.
    bool ShowChunkProperties(CChunk& chunk, const CChunkBox& box);
    // The measure of the current row under the layout point when the point
    // lies on its staff: from one step under the bottom line to twice the
    // line count over it. None elsewhere.
    CMeasure* FindMeasureOnStaff(CPoint layoutPoint);
    // Without a box: the rest count of the multi-measure rest under the
    // point; whether one lies there.
    bool ShowMultiRestProperties(CPoint layoutPoint);
    // The dynamic of another braced staff that mirrors this one, unless
    // the document keeps dynamics to one staff (setting 8388).
    CScoreObject* FindPropertiesPartner(const CScoreObject& dynamic) const;
    // Every staff of the part relinks its key signatures and clefs.
    void RefreshPartSignatures();
    // Each dialog of a kind; the transaction and the settings it remembers.
    void ShowAccelerandoProperties(CTempoChunkData& span);
    void ShowRelativeDynamicProperties(CRelativeDynamicChunkData& span, bool hairpin);
    void ShowDynamicSymbolProperties(CDynaSymbolChunk& symbol);
    void ShowSlurProperties(CSlurChunkData& slur);
    void ShowTempoWordProperties(CTempoSymbolChunk& word);
    bool ShowTempoMarkProperties(CTempoMarkChunk& mark);
    void ShowArpeggioProperties(CArpeggioChunk& arpeggio);
    void ShowKeySignatureProperties(CKeySignatureChunk& signature);
    void ShowTimeSignatureProperties(CTimeSignatureChunk& signature);
    void ShowTrillProperties(CTrillChunkData& trill);
    void ShowTupletProperties(CTupletChunkData& tuplet);
    void ShowBarlineProperties(CBarlineChunk& barline, const CChunkBox& box);
    void ShowStemProperties(CDurationChunk& chunk, CNoteChunk* note);
    void ShowProgramChangeProperties(CChunk& chunk);

    // ---- span tools (ScoreContextSpans.cpp) ----
    // The list takes the selection's chunks of the target staff (the
    // current row's) in musical order; their number.
    int CollectSpanChunks(CChunkListManager& list, const CScoreSelection& selection) const;
    // The common tail of a span family: the transaction ends, the staff's
    // spans update, the part is laid out again.
    void FinishSpan(CStaff* staff);
    // The band was drawn upward (its end above its start): spans go below.
    bool IsBandUpward() const;
    // A family of spans placed by side above or below the collected notes
    // (hairpins, crescendo words, tempo and ottava lines, trills).
    void CreateFamilySpan(const SSpanFamily& family, const CScoreSelection& selection, bool hidden);

    // ---- erase mode (ScoreContextErase.cpp) ----
    // The erase-table row for the current box; whether one acted.
    bool EraseBoxChunk(CChunkBox& box, UINT tool);
    // The chunk deletes what the box shows, in its own step "Delete
    // symbol" (a chunk without a step of its own needs one open).
    void EraseThroughBox(CChunk& chunk, const CChunkBox& box);
    // Without a box: the repeat-last measure or the multi-measure rest
    // under the point, as the tool allows.
    void EraseMeasureSymbols(CPoint layoutPoint, UINT tool);

    // ---- rubber band (ScoreContextRubberBand.cpp) ----
    // The client rectangle at the scroll position, view units.
    CRect GetVisibleRect() const;
    void StartRubberBand(CPoint devicePoint);
    // The band follows the pointer; timer 2 runs while the pointer lies
    // beyond the view's edge.
    void FollowRubberBand(CPoint devicePoint, CPoint layoutPoint, int filter);
    // The band's second corner moves to the point, kept inside the visible
    // rectangle; the band is drawn on the view's painter.
    void MoveRubberBandTo(CPoint devicePoint);
    // A tick of timer 2.
    void ScrollRubberBand();
    // The pending selection the band covers (filter: the toggle key),
    // highlighted; what left it drawn plain.
    void CollectRubberBandSelection(int filter);
    // The rubber band goes; selections made from it forget it.
    void DeleteRubberBand();

    // ---- selection (ScoreContextSelection.cpp) ----
    // The pending selection (when not empty) replaces the selection.
    void AdoptPendingSelection();
    // The selection from the part's marks, keeping the rectangle; the
    // pending selection goes.
    void RebuildSelectionFromMarks();

    // ---- commands on the marked content (ScoreContextCommands.cpp) ----
    // The part's edit in one step of the name, then the part laid out
    // again; false, doing nothing, without a recorder or a part.
    bool EditMarkedContent(UINT stepName, void (CPart::*edit)(COperationRecorder&));
    // The score's edit of the marked measures in one step of the name (see
    // ApplyAutoBeams).
    bool ApplyToMarkedMeasures(UINT stepName, bool (CScore::*apply)(COperationRecorder&));

    // ---- clipboard (ScoreContextClipboard.cpp) ----
    // The selection's boxes give their chunks to it, marked; the score
    // clipboard copies the one part holding marks; with picture the
    // selection's rectangle goes to the system clipboard.
    void CopySelection(bool picture);
    // "Delete selection": the score deletes its marked objects.
    void DeleteMarkedContent();
    // A paste's end: the view repaints, the part is laid out again.
    void FinishPaste();

    CScore* m_pScore;
    COperationRecorder* m_pRecorder;
    IScoreContextView* m_pView;
    CPart* m_pPart = nullptr;
    CENFPage* m_pPage = nullptr;
    CENFSystem* m_pSystemLine = nullptr;
    CENFStaff* m_pStaffRow = nullptr;
    // The box under the mouse as an index of the score's box pool (-1 for
    // none): records move when the pool grows, indexes stay.
    int m_currentBox = -1;
    std::array<int, 3> m_dragAnchor{};
    // The note of the fret entry by its id path: the note itself may go
    // with an undo while the entry lasts.
    SScorePath m_fretNotePath;
    bool m_fretEntry = false;
    std::unique_ptr<CTextEditor> m_pTextEditor;
    std::unique_ptr<CTextEditor> m_pParkedEditor;
    int m_textKind = 0;
    std::vector<PageBitmapCache> m_pageBitmaps;
    CScoreDrawContext m_drawContext;
    LONG* m_pIdCounter;
    int m_partIndex = 0;
    int m_pageIndex = 0;
    int m_systemIndex = 0;
    int m_rowIndex = 0;
    int m_voice = 2;
    // The score's layout generation at the last refresh; 0 is stale.
    int m_layoutRevision = 0;
    bool m_systemEmphasis = false;
    bool m_spacingGuides = false;
    bool m_rendering = false;
    BYTE m_controllerMode = 0;
    int m_mouseMode = kMouseIdle;
    std::unique_ptr<CScoreSelection> m_pSelection;
    // The selection being built by the current operation, or none.
    std::unique_ptr<CScoreSelection> m_pPendingSelection;
    std::unique_ptr<CSelectionRect> m_pRubberBand;
    // The score's layout generation the selection's lists belong to.
    int m_selectionRevision = 0;
    // The recorder's depth when the right button went down; -1 without a
    // press.
    int m_rightPressDepth = -1;
    bool m_velocityEditing = false;
    bool m_tempoEditing = false;
    CPoint m_lastDevicePoint;
    CPoint m_lastLayoutPoint;
    std::unique_ptr<CNoteEntryGuide> m_pInsertionGuide;
    // The row the guide was last shown in, or none.
    const CENFStaff* m_pGuideRow = nullptr;
    IScoreDialogs* m_pDialogs;
    // A paint or a timer was skipped while the document was busy.
    bool m_repaintMissed = false;
    // The last tuplet made with a span tool: its members' rhythm, tool and
    // ratio; the same tuplet twice in a row offers the similar groups.
    std::string m_lastTupletPattern;
    UINT m_lastTupletTool = 0;
    int m_lastTupletFirst = 0;
    int m_lastTupletSecond = 0;
    // Expires with the context: tasks posted to the event loop test it.
    std::shared_ptr<int> m_pAliveToken = std::make_shared<int>(0);
};

} // namespace ov
