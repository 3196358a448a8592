#pragma once

// CBarlineAnalysis: the barline stage of a page, after staff finding. It
// reads the page context and the staff table, fills BarlinesOnPage and
// SpaceBarLines of the page tables, amends the staff table's links (joins a
// barline trace contradicts are undone, brackets and braces marked) and,
// once the page's systems are known, forms the measure columns and hands
// back the barline of every column for the barline locator. The page
// recogniser makes one for the worker's whole run, bound to its context and
// tables.

#include "Recognition/page/PageContext.h"
#include "Recognition/ShortRect.h"
#include "Recognition/staves/PageTables.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ov {

class CArpeggioStrokeTest;
class CPageSystemList;

// One measure column's barline for the barline locator: the staff the
// column was formed on (its system's first), its x from the staff box's
// left edge and the barline type.
struct SColumnBarline {
    int staff = 0;
    int x = 0;
    int type = 0;
};

class CBarlineAnalysis {
public:
    using SProfileStats = CPageContext::SProfileStats;

    // The arpeggio stroke test tells an arpeggio's wavy line in a gap from a
    // barline stroke.
    CBarlineAnalysis(const CPageContext& context, SPageTables& tables, CArpeggioStrokeTest& arpeggioStrokes);
    CBarlineAnalysis(const CBarlineAnalysis&) = delete;
    CBarlineAnalysis& operator=(const CBarlineAnalysis&) = delete;

    // Forgets the current staff's list and the candidate runs, for a page
    // whose tables were just obtained or released.
    void Reset();

    // --- Barline candidate tests (BarlineRuns.cpp, BarlineSides.cpp,
    //     BarlineGapStrokes.cpp) ---------------------------------------------
    // Where a vertical line stands in the column profile of the window
    // (profile[0] is column window.left), searched at `level` from the
    // centre out; `maximum` and `mean` are the profile's. The answer is 2
    // (thin) or 4 (thick) with x and width set, 0 for a run that is no
    // clean line, and `missing` when no column reaches the level.
    int FindLineInProfile(const CShortRect& window, int level, int maximum, int mean, const std::int16_t* profile,
                          int missing, int& x, int& width) const;
    // Whether candidate run j of the current staff (the table's current
    // staff, the run in m_candidateRuns) is a barline: 0 no, 1 a stroke at
    // the staff start or of no width class, 2 thin, 4 thick. `entry` (slot
    // f of the current barline list) gets the barline's rectangle and the
    // kind. Group test for staves joined to a neighbour; the flags free the
    // top and bottom end of a staff's last run.
    int ClassifyBarlineRun(int j, int f, int margin, TBarline& entry, bool topFree, bool bottomFree);
    // The same test for a staff standing alone.
    int ClassifyLoneBarlineRun(int j, int f, int margin, TBarline& entry);
    // Class 0 to 6 of candidate run j in the gap above the current staff
    // (the lower one, of spacing `spacing`); the entry gets the stroke's
    // rectangle and the class.
    int ClassifyGapStroke(int j, int spacing, TBarline& entry);
    // Whether the neighbourhood of a barline traced through a system allows
    // it on this staff: -1 or 0 no; 1 or -2 yes, with the value to add to
    // the barline's kind.
    int CheckBarlineNeighbourhood(const TStaveRecord& staff, const CShortRect& rect) const;
    // The side test of a traced barline: 1 clean, -2 one side moderately
    // inked, -1 or 0 no barline.
    int CheckBarlineSides(const TStaveRecord& staff, const CShortRect& rect) const;

    // --- Barline analysis (BarlineAnalysis.cpp, BarlineClasses.cpp) --
    // After staff finding: each staff's line ink, the strokes in the gaps
    // of joined staves (SpaceBarLines), every staff's barlines
    // (BarlinesOnPage) with their width classes and repeat dots, and the
    // brackets and braces. 1, or 0 (logged at ERROR) when the tables are
    // missing or memory runs out.
    int Analyse();
    // Thin (2) and thick (4) barlines of staves [first, end) from the
    // clusters of their widths.
    void ClassifyBarlineWidths(int first, int end);
    // Drops the empty entries of every staff's list and looks for repeat
    // dots beside close pairs of barlines.
    void ResolveBarlinePairs();
    // Whether repeat dots stand beside the entry on the side (+1 right, -1
    // left) of a pair of type 2 (thin lines), 4 (thick) or 6 (thin and
    // thick) with the partner; 1 with the entry's kind given 0x10, else 0.
    int CheckRepeatDots(TBarline& entry, int side, int pairType, const TBarline& partner);

    // --- Barlines across a system (BarlineSystemTrace.cpp,
    //     BarlineTrace.cpp, BarlineTracedEnds.cpp, BarlineUnjoinedEnds.cpp) --
    // Per group of joined staves: the skew values and the gap strokes of
    // all its staves merged into one list on its first staff.
    void MergeGapStrokes();
    // Per group: traces its merged strokes, or releases its staves to
    // their own search.
    void TraceSystems();
    // Traces every merged stroke of the group's first staff through staves
    // [first, end), undoes contradicted joins and classifies the widths;
    // with `keep` the staves keep their own search.
    void TraceSystemBarlines(int first, int end, bool keep);
    // For a group whose staves all keep their traced barlines: the strokes
    // through every line of every staff, at one place near the staves'
    // right end and right of their last traced barline (a final or double
    // barline drawn staff by staff, which leaves no gap stroke), appended
    // to every staff's list and the widths classified again
    // (BarlineUnjoinedEnds.cpp).
    void AddUnjoinedEndBarlines(int first, int end);
    // For a system whose staves search their barlines one by one: where
    // every staff's lines end at a stroke through all of them, that stroke
    // closes the system, and each staff whose own search lost it (a beam
    // running into it over the staff, taken for a stem's) gets it appended
    // (BarlineClosingEnds.cpp).
    void AddClosingBarlines(int first, int end);
    // The strokes through every line of staff t (made current) between
    // columns from and to, left to right, as [x0, x1) pairs: columns whose
    // ink covers seven eighths of the staff's height at its right end.
    // False where the staff shows fewer than two lines there or the window
    // lies off the page (BarlineUnjoinedEnds.cpp).
    bool FindStrokesThroughStaff(int t, int from, int to, std::vector<std::pair<int, int>>& strokes);
    // Merged stroke j of the group traced through its staves: kept at one
    // index of every staff's list, or on none.
    void TraceBarline(int j, int first, int end, int referenceRow, bool keep);
    // The line in the window's column profile at the level: kind 2 (thin),
    // 4 (thick), 32 (too wide) or 0 (none), with its x and width.
    int MeasureTracedBarline(const CShortRect& window, int level, int& x, int& width,
                             const std::int16_t* profile) const;
    // The width class of a clean line in the window: 2, 4 or 0 (none, or
    // ink beside it).
    int MeasureLineWidths(const CShortRect& window, int lowLevel, int maximum, const std::int16_t* profile) const;
    // Whether the top (bottom) end of a traced barline on the current
    // staff is acceptable: 1 or 0.
    int CheckTracedBarlineTop(const CShortRect& rect) const;
    int CheckTracedBarlineBottom(const CShortRect& rect) const;

    // --- Measure columns (ColumnAlignment.cpp, MeasureColumns.cpp) --
    // Makes the barline lists of each system agree: columns that too few
    // staves show are removed, columns most staves show are added (one unit
    // wide) where missing, every staff keeps the system's smallest count and
    // the kinds of a column are made alike. Over the page's systems when
    // there are any, otherwise over the chains of joined staves from the one
    // holding the staff table's current staff; 1.
    int AlignBarlineColumns(const CPageSystemList* systems);
    // The same for the staves [first, end) as one system.
    void AlignBarlineColumns(int first, int end);
    // Over the page's systems (the builder's, staves numbered as in the
    // staff table): the columns aligned, then per
    // system the leading strokes skipped, the start barline placed at the
    // staves' boxes, close pairs at the start passed over, double and triple
    // barlines merged into one column with its barline code and the last column centred
    // on the staff end; then the start barlines. Every column once, in the
    // order they were formed, for the barline locator (none when the tables
    // are missing).
    std::vector<SColumnBarline> BuildMeasureColumns(const CPageSystemList& systems);
    // Inserts a start entry at the staff's left end where the first
    // barline stands more than a sixth of an inch right of the staff box,
    // and removes a second entry that stands at the box's left edge.
    void AddStartBarlines(const CPageSystemList& systems);

    // --- Brackets and braces at system starts (SystemBraces.cpp) -------------
    // A list of up to four strokes cut from a profile: values 2 to 9 pairs
    // (left, right) from index 9 down, value 0 the lowest pair's index (0
    // for none), value 1 the lowest index of a second cut.
    using TStrokeList = std::array<std::int16_t, 10>;
    // Marks the staves joined at their left ends by a bracket
    // (bracketLinks) or a brace (braceLinks), clearing words 3 to 6 of
    // every staff record first; 1.
    int FindSystemBraces(TStaveTable& table);
    // Cuts the column profile of the window (profile[0] is column
    // window.left) into strokes, right to left from column `start`, at
    // `level`; the strokes are stored from index `cursor` down (10 for a
    // new list, the lowest pair's index to go on after a first cut).
    static void SplitProfileRuns(TStrokeList& list, const std::int16_t* profile, const CShortRect& window, int start,
                                 int level, int cursor = 10);
    // The shape tests of a stroke's height histogram (histogram[k]: its
    // columns with at least k black pixels) in a window `rows` high: left
    // of a staff (A) and in a gap (B). 1 for a tapered end, else 0.
    int IsTaperedEndA(const std::int16_t* histogram, int rows) const;
    int IsTaperedEndB(const std::int16_t* histogram, int rows) const;


    const CPageContext& m_context;
    // The staff table and both barline tables of the page, under the names
    // the page tables give them.
    std::unique_ptr<TStaveTable>& m_pStaveTable;
    std::unique_ptr<TBarlineTable>& m_pBarlinesOnPage;
    std::unique_ptr<TBarlineTable>& m_pSpaceBarLines;
    // The current staff's list inside BarlinesOnPage.
    TBarlineList* m_pCurrentBarlines = nullptr;
    // Column runs of the barline candidate search.
    TCandidateRuns m_candidateRuns;

private:
    CArpeggioStrokeTest& m_arpeggioStrokes;
};

} // namespace ov
