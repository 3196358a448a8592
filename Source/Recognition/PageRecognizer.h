#pragma once

// CPageRecognizer: recognises one page at a time for one recognition
// worker, and is the context of every stage of a page: staff finding, the
// barline analysis, the locators and the page store read its page context
// (resolution units, page geometry, run-length page, the run's options) and
// its page tables (the staff and barline tables). Each worker makes one and
// keeps it for the whole run; staff finding (CStaffFinder) and the barline
// analysis with the measure columns (CBarlineAnalysis) are stages of their
// own that it keeps as long, the other stages are members split into files
// by stage. One thread (the worker's) at a time; nothing in it is
// shared with another recogniser.

#include "Recognition/Box.h"
#include "Recognition/page/ArpeggioStroke.h"
#include "Recognition/page/PageContext.h"
#include "Recognition/ShortRect.h"
#include "Recognition/staves/BarlineAnalysis.h"
#include "Recognition/staves/PageTables.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaffFinder.h"
#include "Recognition/staves/StaffFindingTables.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/marks/MarkFlags.h"
#include "Recognition/locators/WorkSpan.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ov {

class CLocMgrBarline;
class CLocMgrTimeSign;
struct CRecogPage;
class CLocPage;
class CLocStaveParams;
class CScoreBuilder;
struct TClefWork;
class CRect;
class CTextOcr;
class IProgress;
struct SOcrPictures;
namespace tarvix {
class Tarvix;
}
struct ImageRecord;
struct TLocWorkArea;
struct CRecogWorkerState;
struct TSegmentList;
struct TStaffRegions;

// The stages' bodies, members of the recogniser, read the page context as
// their own members.
class CPageRecognizer : public CPageContext {
public:
    explicit CPageRecognizer(CRecogWorkerState* worker = nullptr);
    ~CPageRecognizer();
    CPageRecognizer(const CPageRecognizer&) = delete;
    CPageRecognizer& operator=(const CPageRecognizer&) = delete;

    // Starts a page: releases the run tables of the page before, takes the
    // resolution units from the page's dots per inch (the mean of both axes,
    // 300 when that is 0) and its geometry (polarity 1: the page is a held
    // bilevel page, paper in set bits). The page is borrowed until the next
    // SetPage or ReleasePageTables. False, with nothing set up, for a page
    // that is not bilevel, whose side passes 32,767 pixels or whose
    // resolution does not fit the 16-bit units (logged at ERROR).
    bool SetPage(ImageRecord* page);
    // Builds both run tables of the page set up; false (logged) when they
    // could not be built.
    bool BuildRunTables();
    // Obtains the staff table and both barline tables, or clears those kept
    // from the page before; false (logged at ERROR) when memory runs out.
    bool ObtainStaffTables();
    // Releases the page's work tables and forgets the page: the staff
    // table, both barline tables, the profile scratch and the run tables.
    void ReleasePageTables();
    // Builds both run tables of the page set up, obtains or clears the
    // staff and barline tables and runs staff finding into the staff table;
    // 0 on any failure (a missing table is logged at ERROR), else
    // CStaffFinder::FindStaves' result.
    int PrepareStaffFinding();

    // --- The barline analysis and the measure columns (staves/BarlineAnalysis.h)
    // The barline analysis of the page after staff finding (CBarlineAnalysis::
    // Analyse): 1, or 0 (logged at ERROR) when the tables are missing or
    // memory runs out.
    int GetBarlines();
    // After the builder has its systems: the measure columns of the
    // barline analysis over the builder's systems, each column registered
    // once with the barline locator in the order the columns were formed. 1.
    int BuildMeasureColumns(CScoreBuilder& builder, CLocMgrBarline& barlines);

    // --- Profile segmentation of a measure area (PageRecognizerRegions.cpp)
    // The regions above, inside and below the staff of measure area a of
    // staff `staff` of the table, bounded by the staves next to it: its
    // barline list's barlines (entries 1 .. count - 1, in x order) close
    // measures 0 .. count - 2, the last measure runs to the staff's end. 0
    // when measure a has no area (it starts within a space of the staff's
    // right end, or there is no such measure), else 1.
    int ComputeMeasureRegions(int a, const TStaveTable& table, int staff, TStaffRegions& regions,
                              const TBarlineList& barlines) const;
    // The ink of the regions above, inside and below the staff (s its space
    // and g its line ink), less the ink of the symbols of the work record's
    // lists, cut into column segments appended to the three segment lists
    // and into blobs appended to the box list. 0, nothing changed, when the
    // region above is empty; else 1.
    int SegmentStaffBand(int s, int g, TLocWorkArea& work, const TStaffRegions& regions) const;
    // Appends one entry {x, width, largest count} per run of the region's
    // columns counting at least the threshold (profile[0] is the region's
    // left column), until the list is full; the list's entry count.
    int SegmentProfile(int threshold, const CShortRect& region, const std::int16_t* profile,
                       TSegmentList& list) const;
    // Every column of both rectangles loses the symbol's count; 0 when they
    // share no column or row.
    int SubtractProfile(const CShortRect& region, std::int16_t* profile, const CShortRect& symbol,
                        const std::int16_t* symbolProfile) const;
    // The three lists' new batches, in x order, into the box list: entries
    // close to the box list's last are merged into it. The box list's entry
    // count.
    int MergeSegmentLists(TSegmentList& boxes, TSegmentList& above, TSegmentList& inside,
                          TSegmentList& below) const;
    // Widens the box list's new entries to the band's ink and splits each
    // into the blobs of its rows. 1.
    int SplitSegmentsIntoBlobs(int s, int g, TLocWorkArea& work, const TStaffRegions& regions) const;

    // --- Arpeggio strokes (page/ArpeggioStroke.h) ---------------------------
    // CArpeggioStrokeTest::IsArpeggioStroke on the page.
    bool IsArpeggioStroke(CRect& box, std::int16_t* buffer, int n, int period) const;

    // --- Flags of unbeamed stems (classification/PageRecognizerFlags.cpp) --
    // The stem rect is (left, top, right exclusive, bottom); `up` when the
    // heads are at its lower end, the flags at its top. The staff's work
    // buffers 4 and 5 hold the profiles and must have a value per stem row.
    // The flags (0 to 5) at the stem's free end: flag strokes traced from
    // the ink profile right of the stem, or a band of short strokes, then
    // the flag network on a square a staff height wide; their rect.
    int CountFlags(const CRect& stem, bool up, CRect& flags, const CLocStaveParams& params) const;
    // The flags counted from bands of dark rows beside the stem alone (the
    // "Hymnal Fonts" setting); their rect.
    int CountFlagsByBands(const CRect& stem, bool up, CRect& flags, const CLocStaveParams& params) const;
    // The flag strokes (at most 6) traced from the waves of the cleaned
    // profile of the ink right of the stem, one value per stem row from its
    // top; their union in `out`.
    int FindFlagWaves(const CRect& stem, bool up, CRect& out, const CLocStaveParams& params,
                      const std::int16_t* profile, int rows) const;
    // Follows a flag stroke from the peak row (counted from the box's top)
    // towards the heads; 1 with its box when it is long, wide and near the
    // stem enough. The box's x is the stem's last column.
    int TraceFlag(const CBox& box, int peak, int extent, int stemWidth, const CLocStaveParams& params, bool up,
                  CBox& stroke) const;
    // A band of short strokes beside the stem's free end, or lower down
    // where it grows out of the stem; 1 with its rect.
    int FindFlagBand(const CRect& stem, bool up, CRect& out, const CLocStaveParams& params) const;

    // --- Arcs and wedges (locators/marks/PageRecognizerArcWedge.cpp) ---------
    // A thin stroke leaving one apex on the window's middle column and
    // falling away on both sides (side 0: apex at the top; 1: at the
    // bottom), its branches traced row by row into `left` (the staff's work
    // buffer 5) and `right` (buffer 4), two values a row. u and v are the
    // mark pass's size values. MatchArc: 1 with the arc's box and the
    // branches' thicknesses when a dot lies under (over) it, else 0.
    // MatchWedge: 1 with the wedge's box and thicknesses, or with both
    // thicknesses -1 when its branches coincide; 0 for none.
    int MatchArc(const TRect16& window, int u, int v, TWorkSpan left, TWorkSpan right, int side, TRect16& box,
                 int& leftThickness, int& rightThickness) const;
    int MatchWedge(const TRect16& window, int u, int v, TWorkSpan left, TWorkSpan right, int side, TRect16& box,
                   int& leftThickness, int& rightThickness) const;
    // Of the columns of the row run [first, end), probed from its middle
    // outward, the one whose black column run through row y (shorter than
    // `maximum`) reaches furthest below (above) y; the first column when
    // none reaches.
    int FindColumnReachDown(int first, int end, int y, int maximum) const;
    int FindColumnReachUp(int first, int end, int y, int maximum) const;

    // --- Marks above and below notes and rests -------------------------
    // (locators/marks/PageRecognizerMarks.cpp, PageRecognizerMarkShapes.cpp).
    // Each finder searches its windows over the group box's columns (see
    // TMarkUnits) and answers its bits of the mark flags with their boxes;
    // `buffer4` and `buffer5` are the staff's work buffers 4 and 5.
    int FindFermatas(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                     TRect16& above, TRect16& below) const;
    int FindBowings(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                    TRect16& downBow, TRect16& upBow) const;
    int FindAccents(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                    TRect16& above, TRect16& below) const;
    int FindStrongAccents(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                          TRect16& above, TRect16& below) const;
    int FindTenutos(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                    TRect16& above, TRect16& below) const;
    int FindStaccatos(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                      TRect16& above, TRect16& below) const;
    // The shapes: a horizontal wedge opening left; a bar with a leg down
    // from each end; a short horizontal line (side 1 below the note).
    int MatchAccent(const TRect16& window, int u, int v, TWorkSpan buffer4, TWorkSpan buffer5, TRect16& box) const;
    int MatchDownBow(const TRect16& window, int v, TWorkSpan buffer4, TWorkSpan buffer5, TRect16& box) const;
    int MatchTenuto(const TRect16& window, int u, int v, TWorkSpan buffer4, TWorkSpan buffer5, TRect16& box,
                    int side) const;
    // The mark pass of one note group: fermatas, bowings (with the
    // "Bowings" option of the recogniser's options), accents, strong
    // accents, tenutos, staccatos when no fermata was found, and mordents
    // last (stem kind 0 rising, 1 hanging, 2 or more stemless). The flags
    // answered, their boxes in `marks`.
    std::uint32_t FindNoteGroupMarks(const TRect16& group, const CRect& stem, int stemKind, const TMarkUnits& units,
                                     const CLocStaveParams& params, TWorkSpan buffer4, TWorkSpan buffer5,
                                     TMarkBoxes& marks) const;
    // A rest's fermata: 0 none, 0xFF above, 1 below; its box in `box` with
    // `hasBox` when exactly one side was found.
    int FindRestFermata(const TRect16& rest, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                        TRect16& box, bool& hasBox) const;

    // --- Dots (locators/accidentals/PageRecognizerDots.cpp, PageRecognizerDotGrowth.cpp)
    // The first round blob of sizes m to M in the window (inside the page),
    // none reaching the last r columns when r > 0: its box (left, top,
    // right, bottom + 1) and its largest right edge, or 0. The profile takes
    // one value per window row, the rows two per blob row (a blob may reach
    // a window height above and below the window); a search that would
    // write past either finds nothing there.
    int FindDot(const TRect16& window, TWorkSpan profile, TWorkSpan rows, int m, int M, int r, TRect16& box) const;
    // One blob of FindDot grown from the centre (xc, yc); `advance` gets its
    // second largest right edge once measured.
    int ExamineDot(const TRect16& window, TWorkSpan rows, int xc, int yc, int m, int M, int r, int lastPageRow,
                   int& advance, TRect16& box) const;
    // Whether the dot network takes the square of the side centred on the
    // box for a dot; false for a square reaching outside the page, a side
    // of 0 or less, no network engine, or a box a stroke runs through.
    bool IsDotByNetwork(int x, int y, int width, int height, int side) const;
    // The first dot grown from a black run of the search box (middle row
    // first, then outward by the minimum dot size), overlapping none of the
    // boxes to avoid; an all-zero box when there is none. The black count
    // goes through the staff's work buffer 4.
    void SearchDot(CBox& out, const CBox& searchBox, const CBox* avoid, int avoidCount,
                   const CLocStaveParams& params) const;
    void GrowDot(CBox& out, int first, int last, int y, const CBox* avoid, int avoidCount,
                 const CLocStaveParams& params) const;
    // The blob grown from the seed run up (-1) or down (+1) while it stays
    // within the size limit (the search box gives only the seeds: its edge
    // is not the ink's). `closed` is 1 when it ended on a row without
    // touching ink, 0 when a row with a run longer than the limit (a line)
    // stopped it, -1 when the ink runs on in shorter runs (a stroke), also
    // beyond such a line.
    void GrowBlob(CBox& out, int first, int last, int y, int direction, const CLocStaveParams& params,
                  int& closed) const;
    // Whether, from `row` on in the direction, rows with a run longer than
    // `longest` over the blob's columns (a line) give way to shorter ink
    // there before `longest` rows.
    bool InkGoesOnPastLine(const CBox& blob, int row, int direction, int longest) const;

    // --- Bass clef (locators/clefs/BassClefRater.cpp) ------------------------
    // How much the candidate (columns from the matcher, rows the current
    // staff's top to bottom line) looks like a bass clef, 0 to 1; mode 1 at a
    // staff start, 0 inside a staff. The candidate is tightened to the
    // glyph and its dots. The scratch must hold 2 H + 7 ((H + 2) / 4 + 1)
    // values for a candidate H rows high; a smaller one rates 0.
    double RateBassClef(TRect16& candidate, TWorkSpan scratch, int mode);
    // The features of the rater that need the page again, rows relative to
    // the candidate's top; each answers `missingValue` when it cannot be
    // measured.
    double BassClefTailDrift(const TRect16& candidate, std::int16_t* profile, int top, int bottom,
                             double missingValue) const;
    // The dots right of the glyph (B8); the glyph's right edge grows to the
    // rightmost dot, `stripLeft` gets the strip's left edge when only the
    // strip found dot bands.
    double BassClefDots(const TRect16& candidate, int top, int bottom, TWorkSpan profile, TWorkSpan rows,
                        int& glyphRight, int& stripLeft) const;
    double BassClefBulge(const TRect16& candidate, int top, int bottom, int r, int glyphRight) const;
    double BassClefHeadSteps(const TRect16& candidate, int top, int bottom, int glyphRight,
                             double missingValue) const;

    // --- C clef (locators/clefs/CClefRater.cpp) ------------------------------
    // How much the candidate looks like a C clef, 0 to 1; its top and
    // bottom are tightened to the glyph. The band a third of the staff
    // height above and below is clipped to the page; the scratch must hold
    // one value per band row, else the rating is 0.
    double RateCClef(TRect16& candidate, TWorkSpan scratch);

    // --- Treble clef (locators/clefs/TrebleClefRater.cpp) --------------------
    // How much the candidate looks like a treble clef, 0 to 1; mode 1 at a
    // staff start (the clef reaching higher), 0 inside a staff. The
    // candidate is tightened to the glyph, side strokes cut off. The band a
    // quarter of the staff height above and below is clipped to the page;
    // the scratch must hold 3 band rows + 2 W values, else the rating is 0.
    double RateTrebleClef(TRect16& candidate, TWorkSpan scratch, int mode);
    // The loop, stroke and lower-loop features (T6, T7, T8) of the glyph
    // {left, top, right, bottom}; `excluded` marks the staff-line rows of
    // the band from `bandTop`.
    double TrebleUpperLoop(const TRect16& candidate, int top, int bottom, int left, int right, int bandTop,
                           const std::vector<char>& excluded) const;
    double TrebleCentralStroke(const TRect16& candidate, int top, int bottom, int left, int right, int bandTop,
                               const std::vector<char>& excluded) const;
    double TrebleLowerLoop(int top, int bottom, int left, int right, int staffBottom, int bandTop,
                           const std::vector<char>& excluded, double missingValue) const;

    // --- Clefs (locators/clefs/PageRecognizerClefs.cpp) ----------------------
    // A matcher's window: mode 1 at a staff start, 0 for changes inside a
    // staff; the staff's lines at the window's two ends (top and bottom).
    struct SClefWindow {
        int mode = 1;
        int staffNumber = 0;
        TRect16 window{};
        TRect16 linesLeft{};
        TRect16 linesRight{};
    };
    // The clef at the staff's start: its kind (1 treble, 2 bass, 3 to 5 C
    // clefs, 10 percussion, 0 none) with its rectangle, never left of the
    // staff's left end.
    int RecognizeStartClef(TRect16& out, const TClefWork& work, const TStaveRecord& staff, int staffNumber);
    // Clef changes in the measure (left and right read), added to the clef
    // locator as kind | 0x80 and inserted into the staff symbol list; 0.
    int FindClefChanges(const TRect16& measure, const TClefWork& work, int staffNumber);
    // In mode 1 the matchers raise the out score (and replace rectangle and
    // kind) for a better candidate; in mode 0 they emit changes themselves.
    void MatchBassClefs(const SClefWindow& w, const TClefWork& work, int Hs, TRect16* outRect, double* outScore);
    void MatchTrebleClefs(const SClefWindow& w, const TClefWork& work, int minimum, TRect16* outRect,
                          double* outScore);
    void MatchCClefs(const SClefWindow& w, const TClefWork& work, TRect16* outRect, double* outScore, int* outKind);
    void MatchPercussionClef(const SClefWindow& w, const TClefWork& work, TRect16* outRect, double* outScore) const;
    // The window's column profile into the work buffer: its width, 0 when
    // it is empty or does not fit.
    int ClefProfile(const TRect16& window, TWorkSpan profile, int& minimum) const;
    TRect16 ClefCandidateRect(const SClefWindow& w, int first, int last) const;
    void EmitClefChange(const SClefWindow& w, const TClefWork& work, const TRect16& rect, int kind) const;

    // --- Time signatures (locators/signatures/PageRecognizerTimeSignatures.cpp) ---
    // What the box of an accidental just fitted holds that ends a key
    // signature: 0 lets the series go on; a time signature read there as
    // numerator x 256 + denominator, or 2 and 4 for other shapes, end it.
    int TimeSignatureAt(const TRect16& box, TWorkSpan profile, const TStaveRecord& staff) const;

    // --- Signatures at staff starts (locators/signatures/PageRecognizerStaffSignatures.cpp)
    // Time-signature codes: n x 256 + d for digits, 4 common time, 2 cut
    // time, 0 none.
    // What follows a key signature: on entry the box ends where the key
    // ends, on return it encloses what was read.
    int ReadTimeSignature(TRect16& box, TWorkSpan profile, const TStaveRecord& staff) const;
    // 0 when the box holds a single or double barline rather than digits,
    // else 1028.
    int IsDigitPairLikely(const TRect16& box, TWorkSpan profile, const TStaveRecord& staff) const;
    // Confirmations of a semicircle over columns left .. right - 1 of the
    // staff whose lines the cross-section gives.
    bool IsCommonTimeSign(int left, int right, const TStaveSample& lines, TWorkSpan profile) const;
    bool IsCutTimeSign(int left, int right, const TStaveSample& lines, TWorkSpan profile) const;

    // What the staff-start reading keeps per staff.
    struct SStaffSignatures {
        // Key code from the fitter, its low byte the fitted clef variant.
        int keyCode = 0;
        // The box of each of the 8 variants, then the chosen one.
        std::array<TRect16, 9> boxes{};
        int timeCode = 0;
        // The key before this staff's start: a key code, minus the count
        // of a cancelled key, 0 for none.
        int previousKey = 0;
        // Where the staff's signatures end (negative: the key's first box
        // without a key).
        std::array<int, 2> signatureEnd{};
    };
    // What the key-signature fitter answers at a staff's start: the key
    // change of the fitted code against the previous key (0 none), the
    // chosen key code, the same check on the chosen variant's box, and the
    // chosen accidentals' boxes.
    struct SKeyChange {
        int change = 0;
        int chosen = 0;
        int recheck = 0;
        std::array<TRect16, 8> accidentals{};
    };
    // Whether the chosen key stands against the previous key, which it
    // updates; `change` becomes the change the decision used.
    static bool KeyChangeStands(int chosen, int& previous, int& change, int recheck);
    // One staff's start from column x: the key confirmed and filed with the
    // page's key-signature locator (a key change also among its
    // key-signature areas), then the time signature read after it; whether
    // either was found.
    int ReadStaffSignatures(int staff, int x, const SKeyChange& fitter, std::vector<SStaffSignatures>& table,
                            CLocPage& page, TWorkSpan profile);
    // The time-signature code read from a staff's box (the box made to
    // enclose what was read), and the confirmation of a semicircle code.
    using TStaffTimeReader = std::function<int(int staff, TRect16& box)>;
    using TSemicircleCheck = std::function<bool(int staff, int code, const TRect16& box)>;
    // The vote of one system's histograms: the winning code (n x 256 + d or
    // a semicircle code), 0 when the system gets no time signature.
    static int VoteTimeSignature(const std::vector<int>& codes);
    // One system's staves (page staff numbers, top first): read, voted,
    // confirmed and filed with the time-signature locator; the readers
    // default to this recogniser's. Staves outside the table are skipped;
    // the table is sized from the page's 64 staff stores, whatever a
    // system's staff count.
    void AgreeSystemTimeSignatures(const std::vector<int>& staves, std::vector<SStaffSignatures>& table,
                                   CLocMgrTimeSign& locator, TWorkSpan profile, const TStaffTimeReader& reader = {},
                                   const TSemicircleCheck& check = {});
    // Every system of the builder's page, walked with staff cursor
    // `cursor`; 1.
    int AgreeTimeSignatures(CScoreBuilder& builder, int cursor, std::vector<SStaffSignatures>& table,
                            CLocMgrTimeSign& locator, TWorkSpan profile);

    // --- One page (PageRecognizerPage.cpp) ---------------------------------
    // The page of the record recognised into the builder's page: staff
    // finding, the barline analysis, the page begun with its staves and
    // measure columns, the barlines registered, the ossias when asked and
    // the symbol stage; the page ended (when begun) and its tables released
    // whatever the outcome. 1 when its symbols were exported. A page whose
    // staves are skewed, when the record allows a retry, gets the skew in
    // its rotation and 0, with nothing begun; so does a page on which no
    // staff was found but whose lines are tilted. A locator fault or another
    // exception fails the page only (logged at ERROR).
    int RecognizePage(CRecogPage& record, CScoreBuilder& builder, IProgress* progress);
    // The tilt of a page on which the staff finder found no staff, measured
    // across narrow strips, as a skew in the staff finder's terms; 0 when
    // it is too small for a retry.
    static int SkewOfPageWithoutStaves(const ImageRecord* page);
    // Every barline of every staff, and each stroke in the gap above it
    // within two units of it, to the locator as a skipped item (masked,
    // never exported).
    void RegisterBarlines(CLocMgrBarline& locator) const;

    // --- The symbol stage (PageRecognizerSymbols.cpp,
    //     PageRecognizerSymbolPasses.cpp) ----------------------------------
    // Makes the page's network engine; tests install one of their own
    // (null restores the real one). Set before recognition starts.
    using TNetworkMaker = std::function<std::unique_ptr<tarvix::Tarvix>()>;
    static void SetNetworkMaker(TNetworkMaker maker);
    // After staff finding, the barline analysis and the measure columns:
    // the signs at every staff's start, the leftover objects, the stems
    // and notes of every staff, the late page passes, and the export of
    // every locator into the builder's page, then the text interpreted.
    // `grey` is the page's grey image (null: the networks look at the
    // black-and-white page). 1 when the page's symbols were exported; 0
    // for a page without staves, a missing text engine, a cancel, or a
    // locator fault no pass caught (logged at ERROR). The page store is
    // emptied on every way out.
    int RecognizeSymbols(CScoreBuilder& builder, const SOcrPictures& pictures, const ImageRecord* grey,
                         IProgress* progress);
    // The ossia staves inside every system's measures entered into the
    // staff table and handed to the builder; 0.
    int FindOssias(CScoreBuilder& builder);
    // Deletes the page's text engine; the argument unchanged.
    int ReleaseTextOcr(int result);
    // The page store of the locators, made on first use.
    CLocPage& GetLocPage();

    // The owning worker's page state; may be null in tests.
    CRecogWorkerState* m_pWorker = nullptr;
    // The page being recognised (a held bilevel page), borrowed; null
    // between pages.
    ImageRecord* m_pPage = nullptr;
    // Staff finding, kept for the run and started on every page.
    CStaffFinder m_staffFinder{*this};
    // The staff table and both barline tables of the page, reached under
    // the tables' own names through the references below.
    SPageTables m_tables;
    std::unique_ptr<TStaveTable>& m_pStaveTable = m_tables.m_pStaveTable;
    std::unique_ptr<TBarlineTable>& m_pBarlinesOnPage = m_tables.m_pBarlinesOnPage;
    std::unique_ptr<TBarlineTable>& m_pSpaceBarLines = m_tables.m_pSpaceBarLines;
    // The arpeggio stroke test and the barline analysis, kept for the run.
    CArpeggioStrokeTest m_arpeggioStrokes{m_rlePage};
    CBarlineAnalysis m_barlineAnalysis{*this, m_tables, m_arpeggioStrokes};
    // Reads the lines of the staff table's current staff.
    CStaffLinesReader m_staffLinesReader{&m_pStaveTable};
    // The text engine of the page being recognised, created and deleted by
    // the symbol stage; null outside it.
    CTextOcr* m_pTextOcr = nullptr;
    // The network engine of the page being recognised, borrowed from the
    // symbol stage that makes it; null outside it (the networks then never
    // confirm anything).
    tarvix::Tarvix* m_pNetworks = nullptr;

private:
    // The steps of the symbol stage; each false when the user cancelled.
    struct SSymbolStage;
    void ReadStaffStartSigns(SSymbolStage& stage);
    void FindClefChangesAfterBarlines(SSymbolStage& stage);
    void FindStaffStems(SSymbolStage& stage, IProgress* progress);
    bool RunLatePasses(SSymbolStage& stage, IProgress* progress);
    void ExportSymbols(SSymbolStage& stage);

    std::unique_ptr<CLocPage> m_pLocPage;
};

} // namespace ov
