#pragma once

// CScoreDrawContext: the one object through which the page view and every
// notation object draw. It holds the device context of the current paint
// and the scale (device units per 100 layout units, 100.0 at 100 % zoom),
// the font slots (CNotationFontSet), the score colours and the rule that
// turns an object's state flags into its colour, the stacks of pens,
// brushes, text colours and drawing modes that each object's drawing pushes
// and pops, the table of laid-out pages and their staff rows (vertical
// geometry already in device units), and the conversions between layout
// units (1/360 mm), staff steps and device units.
//
// Staff steps count upward in half line spaces: 0x8000 is the bottom line
// of a five-line staff, 0x8008 its top line. A step value carries a row
// selector: 0x80000 the selected row, 0x200000 the row above, 0x10000 the
// row below. A position is a step value shifted left by 8 plus a fraction
// of 1/255 of a half space.
//
// The calls that draw heads, stems, ledger lines, dots, accidentals, rests,
// articulations, time signatures, clefs, barlines, brackets and braces are
// virtual, so that a recording context can take a census of what a page
// draws.
//
// The score view owns one for the screen; printing builds its own. Page
// and staff-row objects are keys only (never dereferenced) and belong to
// the layout pass that registered them. GUI thread only.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ov {

class CBitmap;
class CBrush;
class CChunkBox;
class CChunkHitArea;
class CDC;
class CENFPage;
class CENFStaff;
class CETextStyleMgr;
class CGuitarChordChunkDrawer;
class CString;
class CTextData;
class CPen;

class CScoreDrawContext : public CNotationFontSet {
public:
    // Horizontal stretches (start, end) in layout units relative to the
    // origin, in which an ossia staff is present.
    using OssiaRanges = std::vector<std::pair<int, int>>;

    // State flags of the objects drawn.
    static constexpr UINT kStateSelected = 0x01;
    static constexpr UINT kStateHighlighted = 0x02;
    static constexpr UINT kStateHighlightedEvent = 0x04;
    static constexpr UINT kStateActiveRow = 0x08;
    static constexpr UINT kStateHidden = 0x10;
    static constexpr UINT kStateBackground = 0x20;
    static constexpr UINT kStateExplicitColour = 0x40;
    static constexpr UINT kStateBlack = 0x80;
    static constexpr UINT kStateSlur = 0x100;

    // Row selectors of a step value.
    static constexpr int kRowSelf = 0x80000;
    static constexpr int kRowAbove = 0x200000;
    static constexpr int kRowBelow = 0x10000;
    static constexpr int kRowMask = 0x2F0000;

    static constexpr int kColourCount = 18;
    static constexpr int kPageGap = 457;
    static constexpr int kFirstPageOffset = 3600;

    // Staff-row flags.
    static constexpr UINT kRowFirstInLine = 1;
    static constexpr UINT kRowLastInLine = 2;
    static constexpr UINT kRowDisplayFlag2Clear = 4;
    static constexpr UINT kRowDisplayFlag4Clear = 8;

    // One staff row of a system line on a page; device units unless noted.
    struct StaffRow {
        int topY = 0;              // y of the top line
        int spacing = 0;           // line spacing, at least 2
        double spacingExact = 0.0; // line spacing unrounded
        int x = 0;                 // left end, layout units
        int above = 0;
        int below = 0;
        int staffCount = 0;        // rows of its system line
        int topStep = 0x8008;
        int bottomStep = 0x8000;
        bool ossia = false;
        OssiaRanges ossiaRanges;
        UINT flags = 0;
        int staffNumber = 0;       // the staff within its part
    };

    // A registered page; layout units.
    struct Page {
        std::vector<StaffRow> rows;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int topMargin = 0;
        int leftMargin = 0;
        int bottomMargin = 0;
        int rightMargin = 0;
    };

    // The score's text styles (not owned).
    explicit CScoreDrawContext(const CETextStyleMgr* textStyles);
    ~CScoreDrawContext() override;

    // ---- painting ----
    // Keeps the device context and the flags, reads the score colours, sets
    // the line width and drops the fonts.
    void BeginPaint(CDC* dc, bool monochrome, bool printing);
    // Forgets the device context: drawing does nothing until the next paint.
    void EndPaint();
    CDC* GetDC() const { return m_pDC; }
    bool IsMonochrome() const { return m_monochrome; }
    bool IsPrinting() const { return m_printing; }
    int GetLineWidth() const { return m_lineWidth; }
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    bool GetVoiceColours() const { return m_voiceColours; }
    void SetVoiceColours(bool on) { m_voiceColours = on; }
    const CETextStyleMgr* GetTextStyles() const { return m_pTextStyles; }

    // ---- pages and staff rows ----
    // Forgets every page and row; the first page goes to (3600, 3600), or
    // to (0, 0) for arrangement 4 (printing).
    void ResetLayout(int arrangement);
    // Registers a page and places the next one by the arrangement: 0 one
    // row, 1 and 3 one column, 2 two pages a row (endsRow starts a new row),
    // 4 every page at the origin.
    void BeginPage(const CENFPage* page, int width, int height, int leftMargin, int topMargin, int rightMargin,
                   int bottomMargin, int titleHeight, int headerHeight, bool endsRow);
    // Registers a staff row on the current page (sizes in layout units).
    void AddStaffRow(int staffNumber, const CENFStaff* row, int lineLeftIndent, int spaceAbove, int lineSpacing,
                     int spaceBelow, int stavesInLine, bool displayFlag2Clear, bool displayFlag4Clear, bool isFirstRow,
                     bool isLastRow, bool isOssia, const OssiaRanges& ossiaRanges, int topStep, int bottomStep);
    // Moves the vertical position reached by the registration down by dy
    // layout units (the room a system line keeps above and below its rows).
    void AdvanceRunningY(int dy) { m_runningY += dy; }
    // The registered page's index, -1 for a page never registered.
    int FindPageIndex(const CENFPage* page) const;
    // The average line spacing of the rows, leaving out the smallest and
    // largest (the smallest when only those occur; 0 without rows); kept as
    // A for the fonts.
    int ComputeAverageSpacing();
    int GetAverageSpacingValue() const { return m_averageSpacingValue; }

    // Selects the row; one never registered selects page 0, row 0.
    void SetStaffRow(const CENFStaff* row);
    const CENFStaff* GetStaffRow() const { return m_pCurrentStaffKey; }
    // The selected row's record; none when no row is selected.
    const StaffRow* GetSelectedRow() const;
    int GetCurrentPage() const { return m_currentPage; }
    int GetCurrentStaff() const { return m_currentStaff; }
    void SetOriginToStaff();
    void PushOrigin();
    void PopOrigin();
    int GetOriginX() const { return m_originX; }
    // The origin in layout units, set or moved right by dx.
    void SetOriginX(int x) { m_originX = x; }
    void MoveOrigin(int dx) { m_originX += dx; }
    void SetOssiaRanges(const OssiaRanges& ranges);
    // Selects the row: (topStep - bottomStep) / 2 * spacing.
    int GetStaffRowHeight(const CENFStaff* row);
    // Selects the row: (its page's device left + 10, topY - above).
    CPoint GetStaffRowLabelPoint(const CENFStaff* row);

    // The first page containing the layout point, -1 when none.
    int FindPage(CPoint point) const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // The page's record; none for an index outside the table.
    const Page* GetPage(int index) const;
    // Page geometry; an index outside the table gives (0, 0) or the empty
    // rectangle.
    CPoint GetPageOrigin(int index) const;
    CPoint GetPageTopLeft(int index) const;
    CPoint GetPageOriginDevice(int index) const;
    CRect GetPageRectDevice(int index) const;
    // The page and its shadow, one page gap wide.
    CRect GetPageRectWithShadow(int index) const;
    // Largest right and bottom edge of the pages, layout units.
    int GetExtentX() const { return m_extentX; }
    int GetExtentY() const { return m_extentY; }

    // ---- colours and drawing state ----
    // The colour of an object of the voice (0-3, -1 none) in the state.
    COLORREF GetStateColour(int voice, UINT flags, COLORREF explicitColour) const;
    COLORREF GetColour(int entry) const;
    COLORREF GetDefaultColour() const { return m_defaultColour; }
    // Pushes pen, brush and text colour of the state colour; EndDraw (n)
    // pops n text colours, n brushes and n pens.
    virtual void BeginDraw(UINT flags, int voice, COLORREF explicitColour);
    void EndDraw(int count);
    void SetDrawColour(COLORREF colour);
    // Style 0 solid, 1 dash, 2 dot.
    void PushPen(COLORREF colour, int width, int style);
    void PopPens(int count);
    void PushBrush(COLORREF colour);
    void PopBrushes(int count);
    void PushTextColour(COLORREF colour);
    void PopTextColours(int count);
    void PushDrawMode(int mode);
    void PopDrawModes(int count);
    // Clips to the ranges of the selected (ossia) row, from the top of the
    // device down to just below the row's bottom line; ResetClip ends it.
    void ClipToOssiaRanges(const OssiaRanges& ranges);
    void ResetClip();

    // ---- conversions (relative to the selected row) ----
    // (x + origin) * scale / 100, truncated.
    int ToDeviceX(int x) const;
    int StepToY(int step) const;
    int PositionToY(int position) const;
    double PositionToYExact(int position) const;
    // The step under y with its row selector; with allowNeighbours the rows
    // just above and below (consecutive staves of the same line) may take
    // it, the preferred selector keeping an object where it was.
    int YToStep(int y, bool allowNeighbours, int preferredSelector) const;
    int YToPosition(int y, bool allowNeighbours, int preferredPosition) const;
    // The step of the nearest staff line, own-row selector.
    int YToLineStep(int y) const;

    // ---- marks at notes and staves ----
    // Each sets the font scale from the selected row and converts the
    // layout x, steps (with row selector) and positions into device units;
    // nothing is drawn without a device context or a selected row.

    virtual void DrawNoteAccidental(int x, int step, int code);
    virtual void DrawSmallNoteAccidental(int x, int step, int code);
    // The top position in the top row, the bottom position in the bottom
    // row; the selected row stays selected.
    void DrawArpeggioSpan(int x, const CENFStaff* topRow, int topPosition, const CENFStaff* bottomRow,
                          int bottomPosition, bool arrow);
    void DrawBreathMarkAt(int x, int position);
    // Kinds 1, 2, 4, 10, 11 as the font set draws them; 6 and 7 the G clef
    // with an 8 above or below, 8 and 9 the F clef with an 8 above or below.
    virtual void DrawClefAt(int kind, int x, int anchorStep, bool small);
    void DrawDynamicAt(int x, int position, int kind);
    void DrawDynamicTextAt(int x, int position, const CString& text);
    void DrawExpressionAt(int x, int position, const CString& text);
    // Kinds 1-9, 11 and 12: the repeat instructions and their signs.
    void DrawJump(int x, int position, int kind);
    // Naturals for the cancelled steps, then the key's accidental for each
    // step, S apart from X(x) + S/2.
    void DrawKeySignature(int x, int code, int cancelCount, const int* cancelSteps, int count, const int* steps);
    // x is the middle of the measure.
    void DrawMultiRest(int x, int measureCount);
    // x is the stem's position; value 1 breve, 2 whole, 3 half, 4 and up
    // black. With right the glyph is aligned by its right edge: the head
    // lies left of the stem.
    virtual void DrawNoteHeadAt(int x, int value, int step, bool right, int headShape);
    void DrawPedalMarkAt(int x, int position, bool down);
    // Above the staff for a position at or above its bottom line.
    void DrawProgramChangeAt(int x, int position);
    virtual void DrawRestAt(int x, int value, int step);
    // The label with its knock-out halo in the page background colour.
    void DrawTabTuningLabel(int x, int step, const CString& text);
    // The clef of a tablature row: the T-A-B letters for an empty tuning,
    // else the pitch-class name of each string at its line (the default
    // tuning for lines beyond the list).
    void DrawTabClef(int x, const std::vector<int>& tuning);
    // The open-string pitch (MIDI) of string 0 (the lowest line) up of the
    // default tuning: a six-string guitar, an octave lower for any other
    // line count; 0 beyond the sixth string.
    static int GetDefaultTabStringPitch(int lines, int string);

    // The articulation record: one signed byte per mark, negative above,
    // positive below.
    static constexpr int kArticulationRecordSize = 15;
    // The marks of the record (none for a rest) and the fermata byte,
    // stacked outward from the top and bottom steps.
    virtual void DrawArticulations(int x, int topStep, int bottomStep, const signed char* record, BYTE fermata);

    // ---- guitar chords ----
    // The chord's diagram and name through its drawer at (X(x), Y(position)),
    // grid and markers in the state colour; display mode 0 diagram and name,
    // 1 diagram, 2 name.
    void DrawGuitarChord(int x, int position, int size, CGuitarChordChunkDrawer& drawer, UINT flags,
                         int displayMode);

    // ---- curves, lines, beams and stems ----
    // Layout x, positions (step << 8 plus 1/256 fractions) and steps of the
    // selected row; clip ranges are layout x. Operations that clip set their
    // own rectangle and remove every clip afterwards.

    // A layout point: x and position.
    struct CurvePoint {
        int x;
        int position;
    };
    // A slur or tie: the tapered band, S/6 thick (1 below S = 12), clipped
    // to the clip range and 5 pixels around the control points.
    virtual void DrawSlurCurve(const CurvePoint* points, int clipStart, int clipEnd);
    // count beams of a segment: length and rise in layout x and 1/256 steps,
    // height the first beam's upper edge (lower edge when upward); further
    // beams 375 (small 187) apart, down or up.
    virtual void DrawBeams(int count, int length, int rise, int x, int clipStart, int clipEnd, int height,
                           bool upward, bool small);
    // One beam with its upper edge at height: 187 thick (small 93; an inner
    // tremolo beam 93, small 46, its clip S/2 shorter at both ends).
    void DrawBeamSegment(int length, int rise, int x, int clipStart, int clipEnd, int height, bool small, bool inner);
    // The beams of a two-note tremolo: the first full, the others inner.
    void DrawTremoloBeams(int count, int length, int rise, int x, int clipStart, int clipEnd, int height, bool upward);
    // Value 1 breve ... 9 128th; tipOffset in 1/256 steps, positive for a stem
    // up; grace 0 none, 1 slashed, 2 unslashed.
    virtual void DrawStem(int x, int value, int lowestStep, int highestStep, int tipOffset, int grace, int tremolo);
    // Head kind 0 normal, 1 small, 2 whole or breve; left and right are the
    // head columns beside the stem x. At most 50 steps beyond the staff.
    virtual void DrawLedgerLines(int x, int lowestLeft, int highestLeft, int lowestRight, int highestRight, int headKind,
                         int bottomLine, int topLine);
    void DrawHairpin(int startX, int clipStart, int clipEnd, int endX, bool crescendo, int firstY, int secondY);
    // The dashed line from the word (x plus offset pixels) to endX with a
    // hook to hookY; nothing when it would not run rightward.
    void DrawContinuationLine(int wordX, int clipStart, int clipEnd, int endX, int y, int hookY, int offset);
    void DrawTempoChangeSpan(int wordX, int y, int kind, UINT flags, bool line, int spanStartX, int clipStart,
                             int clipEnd, int lineEndX);
    void DrawTempoChangeTextSpan(int wordX, int y, const CString& text, UINT flags, bool line, int spanStartX,
                                 int clipStart, int clipEnd, int lineEndX);
    void DrawHairpinWordSpan(int wordX, int y, bool crescendo, UINT flags, bool line, int spanStartX, int clipStart,
                             int clipEnd, int lineEndX);
    void DrawHairpinTextSpan(int wordX, int y, const CString& text, UINT flags, bool line, int spanStartX,
                             int clipStart, int clipEnd, int lineEndX);
    void DrawOctavaSpan(bool firstSegment, int wordX, int clipStart, int clipEnd, int lineEndX, bool above, int y);
    void DrawNoteGlissando(int firstX, int firstY, int secondX, int secondY, bool dashed, int voice, UINT flags);
    // Line styles of a staff-change line (document setting 8248).
    static constexpr int kConnectorSolid = 0;
    static constexpr int kConnectorDotted = 1;
    // The line joining a chord voiced in the staff above or below to its
    // neighbour in its own staff: from (x1, y1) to (x2, y2), layout x and
    // positions with their row selectors, the thick-stroke width, solid or
    // dotted, in the colour the drawing began with (the voice's without one).
    virtual void DrawConnector(int x1, int y1, int x2, int y2, int lineStyle, int voice);
    // Device pixels; a dash length of 0 or less draws a solid line.
    void DrawDashedLine(int x1, int y1, int x2, int y2, int dash);
    void DrawGlissandoLine(int startX, int startY, int endX, int endY, int clipStart, int clipEnd);
    // changes: x offsets of the pedal changes from the clip start.
    void DrawPedalLine(int startX, int clipStart, int clipEnd, int endX, int lineY, int hookY,
                       const std::vector<int>& changes);
    void DrawPedalLineSlanted(int startX, int clipStart, int clipEnd, int endX, int lineY, int hookY);
    void DrawCursorNoteHead(int x, int step);

    // ---- symbols of particular objects ----
    // Augmentation dots: count dots 3/4 S apart at each of the steps.
    virtual void DrawDotsAt(int x, int count, int stepCount, const int* steps);
    // The shaded band behind a system line from the first row's space above
    // to the last row's space below; the last row stays selected.
    void DrawSystemBand(const CENFStaff* firstRow, const CENFStaff* lastRow);
    // Tablature rhythm: the stem with a half-size head above or below the
    // staff; value 1 breve ... 9 128th.
    void DrawTabStem(int x, int value, int dots, bool up);
    // The fret number, knocking out the staff line behind it.
    void DrawTabFret(int x, int step, int fret);
    void DrawTabMarkBox(int x1, int position1, int x2, int position2);
    void DrawTabRest(int x, int value, int dots, bool above);
    void DrawMetronomeMarkAt(int x, int position, int noteKind, int dots, int beatsPerMinute);
    void DrawRubatoMark(int x, int position, int perMille);
    void DrawTempoWordAt(int x, int position, int kind);
    void DrawTempoTextAt(int x, int position, const CString& text);
    // The measure-number font's text centred at x.
    virtual void DrawMeasureNumberText(int x, int position, const CString& text);
    void DrawTextBlock(int x, int position, const CTextData& text);
    // Small: half size above the staff; else on the middle line.
    virtual void DrawTimeSignatureAt(int x, int numerator, int denominator, bool small);
    // The trill sign (with its accidental) and the wave to endX, the wave
    // clipped to the clip range.
    void DrawTrill(bool withSign, int x, int clipLeft, int clipRight, int endX, int position, int accidental);
    // Kind 0 or 1 straight, 2 curved, others no bracket; the number in the
    // tuplet font over or under the bracket line.
    void DrawTupletBracket(int x1, int position1, int clipLeft, int clipRight, int x2, int position2,
                           const CString& number, int kind, bool small, bool numberInside);
    // Lines of the velocity and tempo overlays, 3 wide: a green bar from
    // the position down to code 0x7FF900, and a vertical line of a colour.
    virtual void DrawPositionMarker(int x, int position);
    virtual void DrawVerticalLine(int x, int position1, int position2, COLORREF colour);
    virtual void DrawSmallNoteHeadAt(int x, int step, bool right);
    // Makes the page of the index the current page, no row selected, without
    // drawing (an index outside the table changes nothing).
    void SetCurrentPage(int pageIndex);
    // The page of the index (it becomes the current page) with its
    // background and shadow.
    void DrawPageFrame(int pageIndex, bool imagePage);
    // The title centred over the current page, yOffset below its top margin.
    void DrawPageTitle(int yOffset, const CString& title);
    // Device y of a lyric line: verse lines one lyric line apart below the
    // reference, shift in eighths of a line upward.
    int GetLyricLineY(int referencePosition, int verse, int shift) const;

    // ---- page decorations and overlays ----
    // Whether a drawing box reaches the update rectangle (device units),
    // with a margin of the box's own width; true without either.
    bool IsBoxInUpdateRange(const CChunkBox* box, const CRect* update) const;
    // The margins' rectangle of the page, in the margins colour.
    void DrawMarginFrame(int pageIndex, int topMargin, int bottomMargin, int leftMargin, int rightMargin);
    // The number at distance (layout units) from the page's top or bottom
    // edge; alignment -1 left, 0 centred, 1 right between the margins.
    void DrawPageNumber(int pageIndex, bool atTop, int distance, int leftMargin, int rightMargin, int alignment,
                        int number);
    // The second header line, ending at the current page's right margin.
    void DrawPageHeaderText(int yOffset, const CString& text);
    // The page's image at its top-left corner, unscaled.
    void DrawPageImage(int pageIndex, const CBitmap& bitmap);
    // The lines of the text (empty lines take no room) 20 pixels apart from
    // 20 pixels below the page's top, within the page and the update area.
    void DrawPageMessage(int pageIndex, const CString& text, const CRect& update);
    void DrawSelectionRect(const CRect& rect);
    // The handle's square; its device position is stored in the hit area.
    void DrawHandle(CChunkHitArea& hitArea);
    // A dotted line to the hit area's partner, when it has one.
    void DrawHitAreaLink(const CChunkHitArea& hitArea);
    // The tempo overlay's orange horizontal line, 3 wide.
    virtual void DrawMarkerLine(int x1, int x2, int position);
    virtual void DrawLyric(int x, int referencePosition, int verse, int shift, const CString& text);
    // Copies of the extender text from x1 to x2 (snapped to whole copies);
    // nothing for a text of no width.
    virtual void DrawLyricExtender(int x1, int x2, int referencePosition, int verse, int shift, const CString& text,
                                   bool snap);
    // The width of the text in the lyric style at 100 %, layout units; 0
    // without a device context or text styles.
    virtual int MeasureLyricText(const CString& text) const;

    // ---- staves, barlines, endings, brackets and braces ----
    // Staff lines of the measure at the origin (width in layout units),
    // bottomStep the step of its lowest line, lines whose mask bit is set
    // left out; the background in the selected-measure, error (screen
    // only) or, with erase, the page colour; the measure-repeat sign in the
    // middle.
    void DrawStaffLines(int lineCount, int bottomStep, UINT hiddenMask, int width, bool measureRepeat, bool selected,
                        bool error, bool erase);
    // Kinds 1 single, 2 double, 3 final, 4 start repeat, 5 end repeat, 6 end
    // and start repeat, 7 double and 8 final followed by a start repeat, at
    // the origin; a barline opening a line is a single line through every
    // row, one closing a line leaves its start repeat to the next line.
    virtual void DrawBarline(int kind, bool lineStart, bool lineEnd);
    // One stroke from device x, width pixels wide, through every row of the
    // selected row's line (a barline is drawn once, for the line's last
    // row, and stands on all its staves); an ossia row only where its
    // ossia exists. Returns the width.
    int DrawBarStroke(int x, int width, bool joinAll);
    // Dots in the second and third spaces of every row of the selected
    // row's line drawn at the origin.
    void DrawRepeatDots(int x);
    // The index of the first row of the line the selected row belongs to.
    int FirstRowOfCurrentLine() const;
    // The ending bracket (mask bit 0 is ending 1) and the closing hook.
    void DrawEndingMarks(bool lineStart, bool lineEnd, UINT endingMask, bool closesEnding);
    void DrawEndingLabel(int x, UINT endingMask, int width);
    // Numbers below 1 draw nothing.
    void DrawMeasureNumber(int number);
    // Device x, top and bottom.
    void DrawBracket(int x, int top, int bottom);
    virtual void DrawBracketForStaves(const CENFStaff* firstRow, const CENFStaff* lastRow);
    // A serif "{" stretched from the first row's top line to the last row's
    // bottom line; shifted moves it left of a bracket.
    virtual void DrawBrace(const CENFStaff* firstRow, const CENFStaff* lastRow, bool shifted);
    // The name in the part-name style, x in layout units from the page's
    // left edge; small draws it at three quarters.
    void DrawStaffName(const CENFStaff* row, const CString& text, int x, bool small);
    // The triangle pointing at the selected row; x in layout units, offset
    // from its top line in layout units. Returns its rectangle.
    CRect DrawStaffMarker(int x, int offset);
    void DrawStaffAreaBounds(const CENFStaff* firstRow, const CENFStaff* lastRow);

private:
    struct PenEntry {
        CPen* previous;
        std::unique_ptr<CPen> pushed;
    };
    struct BrushEntry {
        CBrush* previous;
        std::unique_ptr<CBrush> pushed;
    };

    // The row r steps away from the selected one on its page, clamped into
    // the page's rows; offset moves a row beyond the page's first or last.
    const StaffRow* RowFor(int selector, int& offset) const;
    const Page* CurrentPage() const;
    // Sets the font scale from the selected row; false when there is
    // nothing to draw on.
    bool PrepareGlyphs();
    // Clips to the device rectangle (the viewport origin added).
    void ClipToDeviceRect(int left, int top, int right, int bottom);
    // The hook of a span's line: one step toward the staff.
    static int SpanHookPosition(int position);
    // The height of a one-line block of the style at the scale.
    int TextStyleLineHeight(int style, bool centred) const;
    // The text colour of the style, or of style 0 when the table is shorter.
    COLORREF TextStyleColour(int style) const;
    // The lyric colour: style 1's (style 0's for a shorter table), black
    // when drawing without colours.
    COLORREF LyricColour() const;
    // The line of a span word, in the hidden form of the state colour.
    void DrawSpanLine(UINT flags, int wordX, int clipStart, int clipEnd, int lineEndX, int y, int offset);
    // Opens a span that carries a word: the glyph fonts ready and, when the
    // span shows its line, the line drawn; false when the fonts are missing
    // and nothing may be drawn. The caller then draws the word on the piece
    // where the span starts.
    bool BeginWordSpan(UINT flags, bool line, int wordX, int clipStart, int clipEnd, int lineEndX, int y, int offset);
    int ScaleToDevice(int layout) const;
    // Barline weights in device pixels: thin line, thick line, gap, and the
    // half of a weight (1 for weights below 4).
    int ThinLineWidth() const;
    int ThickLineWidth() const;
    int BarlineGap() const;
    int HalfWeight(double factor) const;
    static int RowBottomY(const StaffRow& row);
    // Whether the row holds music at the current origin (an ossia row only
    // inside one of its ranges).
    bool IsRowDrawnAtOrigin(const StaffRow& row) const;
    // The first row's device x and top line, the last row's bottom line; the
    // last row stays selected. False when either is not registered.
    bool RowSpan(const CENFStaff* firstRow, const CENFStaff* lastRow, int& x, int& top, int& bottom);

    double m_scale = 100.0;
    int m_extentY = 0;
    int m_extentX = 0;
    CDC* m_pDC = nullptr;
    bool m_monochrome = false;
    bool m_printing = false;
    int m_lineWidth = 1;
    int m_averageSpacingValue = 0;
    bool m_voiceColours = true;
    std::vector<PenEntry> m_penStack;
    std::vector<BrushEntry> m_brushStack;
    std::vector<COLORREF> m_textColourStack;
    std::vector<int> m_drawModeStack;
    COLORREF m_defaultColour = 0;
    COLORREF m_colours[kColourCount] = {};
    int m_currentPage = 0;
    int m_currentStaff = -1;
    const CENFStaff* m_pCurrentStaffKey = nullptr;
    std::map<const CENFStaff*, std::pair<int, int>> m_staffIndex;
    std::map<const CENFPage*, int> m_pageIndex;
    std::vector<Page> m_pages;
    const CETextStyleMgr* m_pTextStyles;
    std::vector<int> m_originStack;
    int m_originX = 0;
    int m_runningY = 0;
    int m_nextPageX = kFirstPageOffset;
    int m_nextPageY = kFirstPageOffset;
    int m_rowHeight = 0;
    int m_pagesInRow = 0;
    int m_arrangement = 0;
};

} // namespace ov
