#pragma once

// CStemFinder: the thin vertical strokes of one staff that may be stems.
// It scans the three regions of each measure area column by column for the
// left edges of strokes (where a column holds clearly more ink than the one
// left of it), follows each stroke up and down through the column runs of
// the run-length page, bridging short gaps, fits its width, keeps it only
// when it belongs to this staff rather than a neighbour, cuts away what lies
// on a clef, a guitar item or a dynamics or pedal mark, and collects the
// rest, right to left, merging strokes found twice. The page store owns two:
// one for stems and one, two pixels more lenient in width, for long lines.
//
// The candidates of every region of one staff accumulate until SetStaff
// names another staff. One worker's page store owns its finders.

#include "Recognition/ShortRect.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ov {

class CLocMgr;
class CLocPage;
class CRlePage;
struct TStaffRegions;
struct TStaffTriple;
struct TStaveRecord;

class CStemFinder {
public:
    static constexpr int kMaxCandidates = 1000;

    // Both borrowed; either may be null (no strokes; no dynamics or pedal
    // obstacles).
    CStemFinder(const CRlePage* rlePage, CLocPage* page);

    // Staff 0, window 1, no candidates, no staff or obstacles.
    void Reset();
    // The items of these locators are obstacles of the next runs.
    void SetObstacles(const CLocMgr* clefs, const CLocMgr* guitarItems);
    // Another staff empties the list; the same keeps it.
    void SetStaff(int staff);
    // Scans the upper, middle and lower region with the current staff's
    // thresholds; `width` is the width limit, -1 for the stem limit of the
    // staff's line ink. The buffers grow to the page's width. 1; 0 without
    // a current staff.
    int FindInRegions(const TStaffTriple& staves, std::vector<std::int16_t>& profile,
                      std::vector<std::int16_t>& secondProfile, const TStaffRegions& regions, int width);
    // A hard blur fades a stem into pieces (at its head, at its beam) that
    // are found as strokes of their own: two entries sharing a column, the
    // rows between them paper, specks, the stubs the staff lines kept of
    // the stem and thin pieces of it (at most two spaces of paper in three
    // spaces), become one stroke, repeatedly; never over the end of a
    // piece that lies in a beam, nor two strokes of their own with bare
    // paper between them (CrispEndsApart). The number of joins.
    int JoinFadedPieces();
    // Blurred hardest, a thin stem may keep nothing but the stubs the staff
    // lines hold of it, where its ink adds to theirs: in one column (or the
    // ones beside it, where a turned stem jogs), lines in a row standing
    // out by two rows at least from their run a few columns off, no wider
    // off the lines than twice a line's thickness, with paper on most rows
    // between them and nothing but what a faded stem leaves, become a
    // stroke with the pieces of the stem found there as strokes and the
    // head beyond them (within a space and a quarter), running on over the
    // stem's ink beyond and reaching a beam over what is left of it. Three
    // lines in a row, or two crossed (standing out on both sides) with a
    // piece; a head or a piece is needed; not where this finder has the
    // stroke whole already, nor where `lenient`, the more lenient finder,
    // traced one through all the stubs. Searched over the middle region.
    // The strokes added.
    int FindStubStems(const CStemFinder& lenient);
    // One pass over neighbours: of two entries where one lies inside the
    // other, the inner one goes. 1.
    int RemoveNested();

    int GetCount() const
    {
        return m_count;
    }
    // Entry i (0 .. count - 1), rightmost first; right and bottom exclusive.
    const CShortRect& GetCandidate(int i) const
    {
        return m_candidates[std::size_t(i)];
    }
    int GetStaff() const
    {
        return m_staff;
    }
    int GetWidthLimit() const
    {
        return m_widthLimit;
    }
    int GetEdgeThreshold() const
    {
        return m_edge;
    }
    int GetGapBridge() const
    {
        return m_gap;
    }

    // max(6, trunc((lineInk div 5 + 2) x 1.3)): the stem finder's limit;
    // the line finder's is two more.
    static int StemWidthLimit(int lineInk);

    // The steps, open for the suite.
    void ScanRegion(const CShortRect& region);
    // 0 (black) with the stroke's top and exclusive bottom, or 1 (white)
    // with the white run through (x, y) when it is longer than the gap.
    int TraceStroke(int x, int y, int gap, int& top, int& bottom) const;
    bool RefineStroke(CShortRect& c) const;
    // A stroke turned a little and straightened again by whole pixels jogs
    // a column sideways now and then: a thin piece of ink going on beyond
    // an end in a column of [left - 1, right + 1] carries the stroke on (up
    // to a few jogs an end, while the columns stay within the width limit).
    // Ends and columns grow with it.
    void FollowJogs(int& top, int& bottom, int& left, int& right) const;
    // Blurred and made black and white again, a thin stem fades beside its
    // head: a gap longer than the bridged ones but within three quarters of
    // a space between an end and a head (a run of ink at least half a space
    // tall in one of the stroke's columns, three quarters of a space to two
    // spaces wide, the stroke at its edge) reaches over it to the head's far
    // edge. From a stroke that looks faded, stubs of the stem left on the
    // staff lines in the way are crossed too. Not when retried unbridged.
    void ReachHeadsOverGaps(int& top, int& bottom, int left, int right) const;
    // Blurred harder, a thin stem fades over longer stretches between its
    // head and its beam: from an end of a stroke half a space long at
    // least, past paper of at most one and a half spaces in all, the stubs
    // the staff lines kept of it, specks and thin pieces of it, a beam in
    // one of the stroke's columns or beside them (a run of ink a quarter of
    // a space to a space tall whose middle row, and a row a quarter of its
    // height from one of its edges, run on for one and a half spaces; a
    // staff line through a head's middle row does not) is reached to its
    // far edge, when it lies on this staff's side
    // of the middle to the neighbouring staff. Not when retried unbridged.
    // (What a faded stem keeps on a staff line, a row or two thicker than
    // the line, may pass for a beam: RefineStroke looks for a head beyond
    // such an end on a line once more, in the columns beside the stroke's
    // too. Not beside the end of every stroke: a stem standing at its head
    // on a sharp page would run on to the head's far edge.)
    void ReachBeamsOverGaps(int& top, int& bottom, int left, int right) const;
    bool FitWidth(CShortRect& c) const;
    bool IsOwnStaff(const CShortRect& c) const;
    bool ClipByClefs(CShortRect& c) const;
    bool ClipByGuitarItems(CShortRect& c) const;
    void AddCandidate(const CShortRect& c);
    bool MergeCandidate(int i, const CShortRect& c);

private:
    // From the run starting at `start` in column x, up and down over runs
    // that are ink or gaps of at most `gap` rows.
    void WalkStroke(int x, int start, int gap, int& top, int& bottom) const;
    // A run of a column met by a walk away from a stroke's end: its kind,
    // its rows and how far it reaches on from where the walk stood (a run
    // may reach back past that row).
    struct SWalkRun {
        int kind;
        int start;
        int end;
        int length;
    };
    // The run of column x at `row`, walking up or down; `row` moves on to
    // the row past it.
    SWalkRun NextWalkRun(int x, int& row, bool up) const;
    // A piece of stroke beyond an end: its far end and its columns.
    struct SJogPiece {
        int end;
        int left;
        int right;
    };
    // The piece of column x beyond an end (row `row` just outside it,
    // walked away from the stroke) when it is no thicker than a staff line
    // at a quarter, half and three quarters of its length (staff lines
    // passed) and at least
    // `least` rows long; else the end `fallback` without columns.
    SJogPiece JogPiece(int x, int row, bool up, int least, int fallback) const;
    // The run of column x, beyond the end `end` (up or down), that may be
    // the head the end has faded from: a run at least half a space tall
    // across the first gap, longer than `bridged` rows (the gaps the walk
    // bridges in the stroke's own columns) and at most three quarters of a
    // space, and across up to `stubs` stubs of the stem on the staff lines
    // (shorter than half a space, meeting a line). False when there is
    // none.
    bool HeadRunBeyond(int x, int end, bool up, int bridged, int stubs, int& headStart, int& headEnd) const;
    // Whether columns left to right hold nothing but paper between the end
    // `end` of a stroke and row `row` beyond it (above it or below).
    bool PaperUpTo(int end, int row, int left, int right) const;
    // The far edge of the head reached from the end `end` (up or down) of
    // the stroke [strokeTop, strokeBottom) in columns left to right, over
    // a gap and, from a faded stroke, stubs; `end` itself when there is
    // none. `besideToo`: in the two columns on either side as well, where
    // a thin stem jogs off its column as it fades, over any gap within
    // three quarters of a space while the stroke's columns hold paper up
    // to the head.
    int HeadBeyond(int end, bool up, int strokeTop, int strokeBottom, int left, int right, bool besideToo) const;
    // The far edge of a head beyond the end `end` (up or down) of a stroke
    // hanging from its beam in columns left to right, past paper and
    // specks of at most two spaces in all: the blur may leave of a thin
    // stem off the staff no more than its piece at the beam. Only from a
    // piece that thin: a quarter of a space inside the end, no wider than
    // a line is thick. `end` itself when there is none.
    int HeadPastPaper(int end, bool up, int left, int right) const;
    // Whether the stroke's end `end` (its top when `up`) lies in a beam:
    // a quarter of a space inside it, a column two off the stroke's on
    // either side holds a straight band as BeamBeyond's beam, off the staff
    // lines unless `alongLines` (a beam lying on a line is one band with it).
    bool BeamAtEnd(int end, bool up, int left, int right, bool alongLines = false) const;
    // Whether row `row` of column x lies on this staff's side of the
    // middles to the staves above and below.
    bool IsOnOwnSide(int x, int row) const;
    // Whether the stroke [top, bottom) through column x looks like a stem
    // the blur has faded: at least half a space long, and in one of the
    // rows at a quarter, half and three quarters of it no wider than a
    // staff line is thick.
    bool IsFadedStroke(int x, int top, int bottom) const;
    // The far edge of the beam column x reaches beyond the end `end` (up or
    // down) over what a faded stem leaves; `end` itself when there is none.
    int BeamBeyond(int x, int end, bool up) const;
    // How many columns the band of ink rows [top, bottom) of column x runs
    // on to one side, column by column along its slope, each column's run
    // through the last one's middle a quarter of a space to a space tall:
    // a sloped beam, whose rows run on only briefly.
    int BandLength(int x, int top, int bottom) const;
    // Whether the band of ink rows [top, bottom) of column x, followed as
    // BandLength does up to four spaces to each side, bends away from the line
    // between its ends by more than a third of a space: an arc, no beam.
    bool IsBentBand(int x, int top, int bottom) const;
    // How far the ink run of row y through column x reaches, start to end;
    // 0 where (x, y) is paper.
    int InkAcross(int x, int y) const;
    // InkAcross on row y or, when a staff line runs through it, on the
    // nearest row of [top, bottom) off the lines; 0 when every row is on
    // one.
    int InkAcrossOffLines(int x, int y, int top, int bottom) const;
    // Whether rows [top, bottom) of column x meet a line of the staff.
    bool OnStaffLine(int x, int top, int bottom) const;
    // The ink run of row y through x (x and end, exclusive), carried on
    // over specks of paper a pixel or two wide; unchanged on paper.
    void InkAcrossSpecks(int& x, int& end, int y) const;
    // Whether rows [top, bottom) of column x are a stub a faded stem left on
    // a staff line: shorter than half a space, meeting a line, and off the
    // line no wider than twice a line's thickness.
    bool IsStub(int x, int top, int bottom) const;
    // Whether a column the two entries share is, between them, what a
    // faded stem leaves (see JoinFadedPieces).
    bool FadedGapBetween(const CShortRect& upper, const CShortRect& lower) const;
    // Whether the two entries are strokes of their own, though a column
    // they share holds what a faded stem leaves: the rows between them lie
    // beyond the staff's outer lines, every column they share holds nothing
    // but paper there, and either is wider than what the blur leaves of a
    // stem (ThinStrokeWidth). The blur thins a stem's pieces where it fades
    // it, or leaves specks of it between them; a clean page's stem stops so
    // above a letter of the lyrics under the staff.
    bool CrispEndsApart(const CShortRect& upper, const CShortRect& lower) const;
    // Whether the ink run [headStart, headEnd) of column x is as wide as a
    // head on one of three rows, a stroke in columns left to right standing
    // at its edge.
    bool IsHeadAcross(int x, int headStart, int headEnd, int left, int right) const;
    // A stub of a faded stem in column x on the staff's line `line`: its
    // rows, empty (top == bottom) where there is none.
    struct SStub {
        int x;
        int top;
        int bottom;
        // Standing out of the line on both sides, as a stem crossing it.
        bool crossing;
    };
    SStub StubOnLine(int x, int line) const;
    // The stroke of the stubs first .. last - 1 (see FindStubStems), added
    // when it is one.
    bool TakeStubStem(const std::vector<SStub>& stubs, int first, int last, const CStemFinder& lenient, bool needsPiece);
    // The far edge of the head beyond the end `end` (up or down) of the
    // stubs in columns left to right, or in the two on either side; `end`
    // itself when there is none.
    int StubStemHead(int end, bool up, int left, int right) const;
    bool ClipByLocator(CShortRect& c, const CLocMgr* locator) const;
    // Refine, fit, staff test, clips and add: false at the first failure.
    bool TakeStroke(CShortRect& c);
    void InsertAt(int i, const CShortRect& c);
    void RemoveAt(int i);
    // At its place in the order: rightmost first, then lowest.
    void InsertInOrder(const CShortRect& c);

    const CRlePage* m_pRlePage;
    CLocPage* m_pPage;
    const CLocMgr* m_pGuitarItems = nullptr;
    const CLocMgr* m_pClefs = nullptr;
    int m_staff = 0;
    // Columns to the right the edge tests look.
    int m_window = 1;
    // T4, T3, the refinement's extra columns and the width limit W.
    int m_edge = 0;
    int m_gap = 0;
    int m_refineColumns = 4;
    int m_widthLimit = 0;
    std::int16_t* m_pProfile = nullptr;
    std::int16_t* m_pSecondProfile = nullptr;
    const TStaveRecord* m_pAbove = nullptr;
    const TStaveRecord* m_pCurrent = nullptr;
    const TStaveRecord* m_pBelow = nullptr;
    CShortRect m_regions[3];
    int m_count = 0;
    std::array<CShortRect, kMaxCandidates> m_candidates{};
};

} // namespace ov
