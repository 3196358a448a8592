#pragma once

// CScoreBuilder: turns what the page recogniser finds on one page into the
// score objects of that page's own score. The job's builder list makes one
// builder per page with a new score; the worker starts the page's part
// (BeginPart), the page recogniser starts the page (BeginPage), hands over
// the staff table so that the builder makes the page's measure columns and
// staff rows and its page structure (SetPageStaves), lets the locators place
// their symbols through the four staff cursors, and ends the page
// (EndPage), which derives the page's template from what was found.
//
// Pixels of the page become score units by x x 9144 / dpi. Every id comes
// from the score's (the document's) counter, drawn atomically, so the
// builders of several workers share it. The builder edits through a
// recorder without history: the page score's changes are never undo steps
// of the document and never mark it modified.
//
// Operations are virtual so that tests can log what the locators ask.
// States: 0 cleared, 1 part started or page ended, 2 page started, 3
// staves set. One worker thread per builder, with the job's lock released.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecognitionStatistics.h"
#include "Recognition/staves/PageSystemList.h"
#include "Score/PageLayout/Pages/PageTemplate.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CArpeggioChunk;
class CBarlineChunk;
class CBeamChunkData;
class CClefChunk;
class CDurationChunk;
class CJumpChunk;
class CKeySignatureChunk;
class CLongChunkData;
class CLongPedalChunkData;
class CMeasure;
class CNoteChunk;
class COperationRecorder;
class COssiaChunkData;
class CPart;
class CRecogRect;
class CRestChunk;
class CScore;
class CSimpleMeasureChunk;
class CSlurChunkData;
class CStemChunk;
class CString;
class CSystem;
class CTextChunk;
class CTieChunkData;
class CTimeSignatureChunk;
class CTrillChunkData;
class CTupletChunkData;
class CVerticalEventChunk;
struct TStaveRecord;
struct TStaveTable;

// A slur or tie as the arc search traced it (page pixels): its left and
// right ends, its box, and the side it opens to (an arc below the heads
// opens upward).
struct SBuilderArc {
    CPoint left;
    CPoint right;
    CRect box;
    bool opensUpward = false;
};

class CScoreBuilder {
public:
    static constexpr int kCursorCount = 4;
    // MoveSystemCursor and MoveStaveCursor: the next system or staff.
    static constexpr int kNext = 0x7FFF;

    enum EState { kCleared = 0, kPartStarted = 1, kPageStarted = 2, kStavesSet = 3 };

    // The score (not owned; the builder list owns it with the builder) and
    // the list's value, kept and handed on unchanged.
    CScoreBuilder(CScore* score, std::int64_t jobValue);
    // Closes the recorder's transaction (nothing reaches an undo history);
    // the score is not touched.
    virtual ~CScoreBuilder();
    CScoreBuilder(const CScoreBuilder&) = delete;
    CScoreBuilder& operator=(const CScoreBuilder&) = delete;

    // ---- pages (ScoreBuilder.cpp) ----
    // A new part (new id, a grid of one staff row and one column) appended
    // to the score; state 1, page index -1.
    virtual void BeginPart();
    // Forgets the part; state 0. Before a failed page's builder goes.
    virtual void Clear();
    // State 2: a new empty page structure, page counter and index + 1; with
    // an image file the part records the page's image (index = page index,
    // page number - 1); the template (page size) and the resolution kept.
    virtual void BeginPage(const CString* imageFile, int pageNumber, const CPageTemplate& pageTemplate, int dpi);
    // A system per group of joined staves of the table, in page order, then
    // the staff distances; state 3.
    virtual void SetPageStaves(const TStaveTable& staves);
    // Margins of the page from what was found, the page's template appended
    // to the part's; the page structure freed; state 1.
    virtual void EndPage();
    // The part's staff rows; 0 without a part.
    virtual int GetStaffRowCount() const;

    // ---- cursors (ScoreBuilderCursors.cpp) ----
    virtual void ResetCursor(int n);
    virtual void ResetStaffCursor(int n);
    // 0x7FFF the next system, other values that system; false (system and
    // staff -1) outside the page's systems, else true with staff -1.
    virtual bool MoveSystemCursor(int n, int a);
    // Within the cursor's system: 0x7FFF next, -1 previous, other values
    // that staff; false (staff -1) outside its staves.
    virtual bool MoveStaveCursor(int n, int a);
    // The system and staff holding the page-wide staff number; false past
    // the last staff.
    virtual bool SetCursorToStave(int n, int staffNumber);
    virtual bool SetCursorToNearestStaff(int n, int y);
    // The first regular staff whose bottom is below y, else the last.
    virtual bool SetCursorToStaffBelow(int n, int y);
    virtual void CopyCursor(int from, int to);
    // Saves the four cursors; PopStaveCursor gives back the last saved (a
    // pop without a saved set changes nothing).
    virtual void PushStaveCursor();
    virtual void PopStaveCursor();
    virtual CPageSystem* GetSystemGeometry(int n) const;
    virtual CPageStaff* GetStaffGeometry(int n) const;
    virtual int GetStaffIndex(int n) const;
    virtual int GetSystemIndex(int n) const;
    // The staves of cursor n's system; 0 without one.
    virtual int GetStaffCount(int n) const;
    virtual int GetSystemCount() const;

    // ---- positions (ScoreBuilderCursors.cpp) ----
    // Pixels to score units at the page's resolution (c for no resolution).
    int ToScoreUnits(int pixels) const;
    // The column of cursor n's system holding x (score units from the
    // system's left), never past the next system's first column; the
    // offset inside it. Null without a system.
    virtual CSystem* FindColumnAt(int n, int x, int* offset) const;
    // The column at x, then the measure of cursor n's staff in it (rows
    // counted over the column's visible measures); null for none.
    virtual CMeasure* FindMeasureAt(int n, int x, int* offset) const;
    // (x - content start) x 32768 / (content width), truncated; 0 when
    // the content area is empty.
    virtual int GetMeasureFraction(const CMeasure* measure, int x) const;
    // True when the column has no next column or the next is the first
    // column of a page system.
    virtual bool IsLastColumnOfSystem(const CSystem* column) const;
    // The measures of cursor n's staff row from its system's first column
    // up to the next system's first.
    virtual void GetStaffMeasures(int n, std::vector<CMeasure*>& measures) const;
    // The vertical events (chords) of those measures, left to right.
    virtual void GetStaffChords(int n, std::vector<CVerticalEventChunk*>& chords) const;

    // ---- creators (ScoreBuilderCreators.cpp): pixels in, null when no
    // measure lies under the item or its checks refuse it ----
    // A clef in the measure at the left x: a change (kind bit 0x80, or a
    // clef well inside an ossia staff's measure) at its fraction, otherwise
    // at the measure's start, whose content then starts after it.
    virtual CClefChunk* AddClef(int n, const CRect& rect, int kind);
    // A key signature (32 flats, 128 sharps) in the measure at the
    // rectangle's centre; the content starts after it.
    virtual CKeySignatureChunk* AddKeySignature(int n, const CRect& rect, int flatOrSharp, int count);
    // A time signature for the whole column at the left x ((b, 0) for a
    // numerator of 0); none within a quarter staff height of the system's
    // right end.
    virtual CTimeSignatureChunk* AddTimeSignature(int n, int leftX, int numerator, int denominator);
    // A rest at x, placed by the rectangle's bottom (codes below 4) or
    // middle; none far outside the staff.
    virtual CRestChunk* AddRest(int n, int x, int code, int dots, const CRect& rect);
    // A beam on the staff of cursor n, its ends at the staff positions of
    // the two ys.
    virtual CBeamChunkData* AddBeam(int n, int startY, int endY);
    // A vertical event at x with a stem of the duration code and dots,
    // joined to the beam when one is given; the stem becomes the current
    // stem that AddNote fills.
    virtual CStemChunk* AddBeamedStem(int n, int x, int code, int dots, bool up, CBeamChunkData* beam = nullptr);
    // A note on the current stem: position step + 32640 on the own staff
    // (selector 0), the staff above (< 0) or below (> 0); head kinds 8, 32,
    // 48, 128 and 192 kept, others 0.
    virtual CNoteChunk* AddNote(int step, int staffSelector, int headKind, const CRect& rect);
    // The stem's length: the staff steps between the rectangle's top and
    // bottom, positive for an up stem.
    virtual void SetStemLength(int n, CStemChunk* stem, bool up, const CRect& rect);

    // An arpeggio before the chord from the staff position of the
    // rectangle's top to its bottom; the previous arpeggio of the same
    // stroke, when given, continues into it.
    virtual CArpeggioChunk* AddArpeggio(int n, CDurationChunk* chord, const CRect& rect, CArpeggioChunk* previous);

    // ---- slurs and ties (ScoreBuilderArcs.cpp) ----
    // A tie when the arc joins two heads of one pitch (or one head at a
    // system's end or start), otherwise a slur when slurs are allowed; the
    // command id of what was made (16414 "Tie", 16436 "Legato"). False when
    // neither was made.
    virtual bool AddSlurOrTie(int n, const SBuilderArc& arc, bool slursAllowed, int* commandId);
    // A tie between the heads at the arc's ends: none for an arc too tall
    // or too slanted for a tie, for heads of two pitches, or for a missing
    // head that no system edge explains.
    virtual CTieChunkData* AddTie(int n, const SBuilderArc& arc);
    // A slur from a little left of the first end to a little right of the
    // second, its curve through the arc's outer edge.
    virtual CSlurChunkData* AddSlur(int n, const SBuilderArc& arc);

    // ---- ossias (ScoreBuilderOssias.cpp) ----
    // After the ossia search entered its staves into the table: every staff
    // of the page learns its table index, and each table staff marked as an
    // ossia becomes an ossia staff above the page staff at its place; then
    // the staff distances again.
    virtual void AddOssias(const TStaveTable& staves);
    // An ossia staff of the record above cursor n's staff: its page staff,
    // a staff row shown in the system's columns, and the ossia span from
    // the record's left end to its right end. The span, or null.
    virtual COssiaChunkData* AddOssia(const TStaveRecord& record, int number, int n);

    // ---- column creators (ScoreBuilderColumns.cpp) ----
    // The barline at x (pixels from the staff's left end): the column's
    // left or right one when x lies within half the first staff's height of
    // it (or, in a system's last column, within the width w, -1 for none,
    // of its end); otherwise the column is split at x (the new column's
    // measures take the old ones' spaces, spacing, lines and their part of
    // the page rectangle) and the new column's left barline is answered.
    virtual CBarlineChunk* AddBarlines(int n, int x, int width);
    // Endings: the barline nearer the left x takes the ending's number (255
    // for 0) with hasStart, the one nearer the right x marks an ending's
    // end with hasEnd; false when neither was found.
    virtual bool AddEnding(int n, const CRect& rect, bool hasStart, bool hasEnd, int number);
    // A jump sign on the barline nearer the rectangle's centre; none when
    // the barline has that type already or a plain coda (8) meets a strong
    // one (9), which replaces a plain one.
    virtual CJumpChunk* AddJump(int n, const CRect& rect, int type);
    // The measure at the rectangle's centre repeats the one before; with a
    // non-zero kind only an empty measure does.
    virtual CMeasure* AddMeasureRepeat(int n, const CRect& rect, int kind);
    // The column at the rectangle's centre becomes a multi-measure rest of
    // the count, unless the rests read in it on this page say otherwise
    // (nullptr then).
    virtual CSystem* AddMultiMeasureRest(int n, const CRect& rect, int count);
    // A multi-measure rest read on a staff: its measure and the page columns
    // (pixels) its signs take, with their margin.
    struct SMultiRestSign {
        const CMeasure* measure = nullptr;
        int left = 0;
        int right = 0;
    };
    // Whether the column (of cursor n's system) holds a multi-measure rest
    // by the signs read on this page: at least half of its visible staves
    // show one, or no staff that shows none holds a head placed outside the
    // signs' columns and past the clef.
    bool HoldsMultiRest(int n, const CSystem& column) const;

    // ---- symbol creators (ScoreBuilderMarks.cpp) ----
    // A pedal mark, dynamic or tempo symbol of the kind at the left x's
    // fraction, placed by the rectangle's middle (tempo symbols: bottom).
    virtual CSimpleMeasureChunk* AddPedal(int n, const CRect& rect, int kind);
    virtual CSimpleMeasureChunk* AddDynamics(int n, const CRect& rect, int kind);
    virtual CSimpleMeasureChunk* AddTempoSymbol(int n, const CRect& rect, int kind);
    // A text at the left x's fraction and the staff position of the top:
    // "%" read for a flat becomes "b", the doubtful-character marks are
    // cleaned out; its style is the score's recognition style of the
    // height (pixels, as points) and slant, added when missing.
    virtual CTextChunk* AddText(int n, const CRect& rect, const CString& text, int height, bool italic);
    // A grace event at x with an eighth stem of half the default length
    // and one note at the step; the note.
    virtual CNoteChunk* AddGraceNotes(int n, int x, int step);
    // An appoggiatura event at x (played on the next note's beat for its
    // own length) with a stem of the length code (5 an eighth) of half the
    // default length and one note at the step; the note.
    virtual CNoteChunk* AddAppoggiatura(int n, int x, int step, int code);

    // ---- spanners (ScoreBuilderSpans.cpp) ----
    // A trill line from the left x to the right x at the rectangle's
    // middle.
    virtual CTrillChunkData* AddTrill(int n, const CRect& rect);
    // A tuplet of the number from the left x to the right x, its ends at
    // the first and last events under it; a bracket over a barline goes
    // to the measure it mostly covers. None but triplets with "Limit to
    // Triplets"; a rectangle whose top is below its bottom stands for a
    // bracket below the notes.
    virtual CTupletChunkData* AddTuplet(int n, const CRect& rect, int number);
    // Spans from the left x to the right x at the rectangle's middle: a
    // hairpin (kind 1 crescendo, 2 decrescendo; its start moved left by a
    // sixteenth of the staff's height), crescendo and accelerando words of
    // the kind (an accelerando inside one measure ends at 0x7FFF at least),
    // and an octave line (kind 6 at or below the staff's middle, else 5).
    virtual CLongChunkData* AddHairpin(int n, const CRect& rect, bool crescendo);
    virtual CLongChunkData* AddCrescendo(int n, const CRect& rect, int kind);
    virtual CLongChunkData* AddAccelerando(int n, const CRect& rect, int kind);
    virtual CLongChunkData* AddOttava(int n, const CRect& rect);
    // A pedal line (kind 8) from the left x to the right x with a change
    // step at each listed x; placed by the rectangle's bottom, as high as
    // the rectangle.
    virtual CLongPedalChunkData* AddLongPedal(int n, const CRect& rect, const std::vector<int>& steps);

    // ---- record ----
    CScore* GetScore() const { return m_pScore; }
    CPart* GetPart() const { return m_pPart; }
    int GetState() const { return m_nState; }
    int GetPageIndex() const { return m_nPageIndex; }
    int GetDpi() const { return m_nDpi; }
    std::int64_t GetJobValue() const { return m_nJobValue; }
    const CPageSystemList& GetPageSystems() const { return m_systems; }
    const std::vector<CSystem*>& GetPageColumns() const { return m_pageColumns; }
    const SRecognitionStatistics& GetStatistics() const { return m_statistics; }
    COperationRecorder& GetRecorder() { return *m_pRecorder; }
    // The next id of the score's counter.
    DWORD NewId();
    // Set by the arc export around its arcs and tuplets, where the
    // interactive editor would be in insert mode; the builder itself never
    // changes the program's palette.
    void SetRecognitionExport(bool on) { m_bRecognitionExport = on; }
    bool IsRecognitionExport() const { return m_bRecognitionExport; }

    // Set by the worker from the page record before the page is
    // recognised: 1 starts a new part in the document merge.
    bool m_bNewPart = true;
    // The run's options (part linking); set by the worker.
    SRecognitionOptions m_options;

protected:
    // One system of the staff table from staff `first`: returns the index
    // after it (ScoreBuilderPage.cpp).
    int AddSystem(const TStaveTable& staves, int first);
    // Ossia rows hidden; of the others the first `count` from the top
    // (part linking 1) or from the bottom (0) visible.
    void SetVisibleRows(CSystem* column, int count);
    // Once the page's symbols are in: the staves of every system showing
    // fewer staves than the page's rows move to the rows whose staves look
    // like theirs in the nearest system showing them all (the clef, the
    // line count, the brace), every column of the system alike
    // (ScoreBuilderRows.cpp).
    void KeepStavesInTheirRows();
    // Spaces above and below every staff of the page from the gaps between
    // their boxes; staves reaching into the ones above set their column's
    // top offset to the (negative) gap.
    void SetStaffDistances();
    // A staff's box around its lines, as tall as a five-line staff for
    // staves of fewer than four lines.
    static CShortRect PageStaffBox(const TStaveRecord& staff);
    void CountSystem(int staffCount);

private:
    struct SCursor {
        int system = -1;
        int staff = -1;
    };
    bool ValidCursor(int n) const { return n >= 0 && n < kCursorCount; }
    // The measure of the staff's visible row in the column; null for none.
    CMeasure* VisibleMeasure(const CSystem* column, int staffIndex) const;
    // Cursor n's system's left edge in score units.
    int SystemLeft(int n) const;
    // The staff position of y on cursor n's staff.
    int StaffStep(int n, int y) const;
    // The four-letter kinds of a span and its start and end markers.
    struct SSpanKinds {
        const char (&data)[5];
        const char (&start)[5];
        const char (&end)[5];
    };
    // A span of the kinds from the rectangle's left x (moved left by the
    // shift, pixels) to its right x, at its middle.
    CLongChunkData* AddSpan(int n, const CRect& rect, SSpanKinds kinds, int subType, int leftShift,
                            bool endBeforeMeasureEnd);
    // The barline of the column at a page x that is nearer to x.
    CBarlineChunk* BarlineAt(int n, int x) const;
    // The head at one end of an arc: the note of the event nearest the
    // end whose step is nearest the end's, that has no tie on that side
    // yet (ScoreBuilderArcs.cpp).
    CNoteChunk* NoteAtArcEnd(int n, const CPoint& end, bool startEnd) const;
    // The head beside one end of an arc, on the arc's side of it (left of
    // the start, right of the end, its edge a space and a half from it at
    // most, in whichever measure it stands) whose step is nearest the end's
    // and a space from it at most, untied on that side; none when a head of
    // another column stands between the end and it.
    CNoteChunk* HeadBesideArcEnd(int n, const CPoint& end, bool startEnd) const;
    // Whether the heads found at an arc's ends make a tie: both of one
    // pitch, or one at a system's edge, a head on its wrong side of the arc
    // dropped first (set to none).
    bool SettleTieEnds(const SBuilderArc& arc, CNoteChunk*& start, CNoteChunk*& end) const;
    // The measure under a page x (pixels) and the offset in its column.
    CMeasure* MeasureAtPixel(int n, int x, int* offset) const;
    // The rectangle on this page.
    CRecogRect PageRect(const CRect& rect) const;
    // A single symbol of the kind at the rectangle's left x, at the staff
    // position of y.
    CSimpleMeasureChunk* AddSymbol(int n, const CRect& rect, DWORD kind, int type, int y);
    // A grace event of the kind at x with a stem of the length code, half
    // the default length, and one note at the step; the note.
    CNoteChunk* AddGraceEvent(int n, int x, int step, int kind, int code);

    CScore* m_pScore;
    CPart* m_pPart = nullptr;
    // The stem AddBeamedStem made last; AddNote attaches to it.
    CStemChunk* m_pCurrentStem = nullptr;
    LONG* m_pIdCounter;
    std::unique_ptr<COperationRecorder> m_pRecorder;
    std::int64_t m_nJobValue;
    int m_nPageCounter = -1;
    CPageTemplate m_pageTemplate;
    int m_nDpi = 0;
    int m_nPageIndex = -1;
    std::vector<CSystem*> m_pageColumns;
    // The multi-measure rests read on this page.
    std::vector<SMultiRestSign> m_multiRestSigns;
    CPageSystemList m_systems;
    std::array<SCursor, kCursorCount> m_cursors{};
    std::vector<std::array<SCursor, kCursorCount>> m_savedCursors;
    bool m_bRecognitionExport = false;
    int m_nState = kCleared;
    SRecognitionStatistics m_statistics;
};

} // namespace ov
