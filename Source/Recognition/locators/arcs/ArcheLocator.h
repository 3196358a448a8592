#pragma once

// CArcheLocator: the page store's arc locator. The arc pass scans a band
// around each staff for long thin runs and traces slurs, ties and hairpins
// from them into arc records; tuplets and volta endings found on the way
// go into their own arrays. The three arrays own their records.
//
// This header also has the stroke-following primitives the tracers, the
// hairpin and short-tie searches and the tuplet search share: the staff
// measures of the current staff, the gap between staves, the end followers
// (a stroke walked row by row from one end of its seed run) and the end
// extensions (its centre line prolonged into the blob it ran into), the
// snapping of an arc's ends to a tied pair of note heads, stroke pieces
// followed column by column, the fitting of the arc's rectangle, the beam
// test and the choice of an arc's staff.
//
// One per page store, on its recognition worker. Page pixels, y downward;
// every measurement is a run query of the run-length page; the run lists
// are members so that following a stroke allocates nothing per row.

#include "Mac/MacMFC/Collections/Array.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/Box.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/arcs/ArcheInfo.h"
#include "Recognition/locators/arcs/Ending.h"
#include "Recognition/locators/arcs/Tuplet.h"
#include "Recognition/ocr/OcrPage.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ov {

class CLocPage;
class CLocStem;
class CScoreBuilder;
class CSlantBand;

// A black column run (first and last row, inclusive) at a column.
struct TColumnRun {
    std::int32_t first = 0;
    std::int32_t last = -1;
    std::int32_t column = 0;
};

// A stroke piece followed column by column: its cross-sections at its left
// and right columns. An empty piece has both cross-sections (0, -1).
struct TStrokePiece {
    TColumnRun left;
    TColumnRun right;

    bool IsEmpty() const { return left.last < left.first; }
    // Its left end lies higher than its right end at both edges.
    bool Descends() const { return left.first < right.first && left.last < right.last; }
    // From the smaller first row to the larger last row.
    int Top() const;
    int Bottom() const;
};

// End codes of TraceStrokePiece.
constexpr int kPieceEndsAtGap = 0;
constexpr int kPieceEndsOnLine = 2;
constexpr int kPieceEndsInBlob = 3;

class CArcheLocator {
public:
    CArcheLocator(const CRlePage* page, CLocPage* store);
    ~CArcheLocator();
    CArcheLocator(const CArcheLocator&) = delete;
    CArcheLocator& operator=(const CArcheLocator&) = delete;

    // Destroys every arc, tuplet and ending record.
    void RemoveAll();

    // --- The arc pass (ArcheLocatorPass.cpp) ------------------------------
    // Scans the band around every staff of the list for long runs and
    // traces them; then the clean-up and the tuplet steps. The staff
    // stores' exceptions pass through; records added before stay.
    void RunPass(const TStaveTable* list);
    // The rows of the current staff's band: down from its first row, then
    // up to its second.
    void ScanBand(const CRect& band);
    // False when the run lies on a staff line or inside an arc found.
    bool DispatchRun(const CRect& run, bool downward);
    bool SelectTracer(const CRect& run, bool downward);
    // Removes closed figures: an under-arc above the first staff with the
    // over-arcs inside it, and an over- and under-arc sharing an end.
    bool CleanUpArcs();
    // Follows a thin line outward from the rectangle's ends (bridging gaps
    // of a few pixels when asked); the points where it ends.
    void ExtendLineEnds(CRect& rect, bool bridge, CPoint* leftEnd = nullptr, CPoint* rightEnd = nullptr) const;
    // The rows two staff spaces high beside beam k's stems where its
    // number may stand; the columns are kept.
    void GetBeamNumberBand(CRect& rect, int k) const;
    // Whether the "Tuplets" recognition option is on (on without a page
    // recogniser).
    bool TupletsOn() const;

    // --- Tracers and arc tests (ArcheLocatorTracers.cpp,
    // ArcheLocatorArcTests.cpp) ---------------------------------------------
    // From a seed run (left, y, right, y), right exclusive: true when an
    // arc was added.
    bool TraceOverArc(const CRect& seed);
    bool TraceUnderArc(const CRect& seed);
    bool TraceOverArcInStaff(const CRect& seed);
    bool TraceUnderArcInStaff(const CRect& seed);
    // True to reject.
    bool IsBeamLike(const CArcheInfo& arc) const;
    bool FailsInStaffTest(const CArcheInfo& arc);
    // True when the arc duplicates a known tie or slur or was merged into
    // one (known arcs change in place).
    bool MergeWithKnownArcs(const CArcheInfo& arc);
    static bool MergeArcs(const CArcheInfo& arc, CArcheInfo& known);
    // The in-staff form: also joins the arc to a known one whose end it
    // continues.
    bool JoinWithKnownArcs(const CArcheInfo& arc);
    // Stemless heads of one step at both ends of the arc.
    bool HasWholeNotesAtEnds(const CArcheInfo& arc) const;
    // True when the rectangle is, or joins, a pedal line (filed with the
    // long-pedal locator).
    bool TryPedalLine(const CRect& rect, int staff);

    // --- Export and tuplet queries (ArcheLocatorExport.cpp) ---------------
    // Ties, then slurs and hairpins, then tuplets and endings, with the
    // builder in its recognition-export state around the arcs and tuplets.
    void ExportAll(CScoreBuilder& builder, int cursor);
    bool IsHairpinDuplicate(int i) const;
    bool IsTupletDuplicate(int i) const;
    bool IsTupletUsable(int i) const;
    // The first usable tuplet whose number covers the rectangle.
    CTuplet* FindTupletNumberAt(const CRect& rect) const;
    // Removes the first usable beam tuplet whose number covers it.
    void DropBeamTupletAt(const CRect& rect);
    // Whether a tuplet lies around the rectangle.
    bool IsNearTuplet(const CRect& rect) const;
    // The first arc whose box shares a pixel with the rectangle; null for
    // none.
    CArcheInfo* FindArcAt(const CRect& rect) const;
    // Removes the first slur whose box shares a pixel with the rectangle
    // (a slur is the kind a fingering may stand on or under).
    void RemoveSlurAt(const CRect& rect);
    // The first slur or tie with an end inside the rectangle grown by
    // `margin` each way (a traced end may stop a pixel short of the ink it
    // meets) that runs on past it for more than its width again: the
    // rectangle holds that end of its curve. Null for none.
    CArcheInfo* FindArcEndIn(const CRect& rect, int margin) const;

    // --- Volta endings (ArcheLocatorEndings.cpp) -------------------------
    // From a run (left, y, right, y) of the downward sweep: true when an
    // ending was recorded for the current staff or, for a run below it,
    // the next one.
    bool FindEnding(const CRect& run);
    // The ending numbers a text engine reads under the bracket, as bits.
    void ReadEndingNumber(CEnding& ending);
    // Whether the box overlaps a note-carrying stem and one of its end
    // boxes (open intervals).
    bool IsOnStemEnd(const CBox& box) const;
    // Whether the box overlaps a note-carrying stem or one of its heads
    // (open intervals).
    bool IsNoteAt(const CBox& box) const;
    // Whether a note-carrying stem of the box's staff or the staves beside
    // it is one for which `holds` holds.
    bool AnyNoteStemAt(const CBox& box, const std::function<bool(const CLocStem&)>& holds) const;

    // --- Hairpins (ArcheLocatorHairpins.cpp) -------------------------------
    // From a run (left, y, right, y) taken as the top row of the wedge's
    // upper line: true when a crescendo (decrescendo: or an identical one
    // known) was recorded.
    bool TryCrescendo(const CRect& seed);
    bool TryDecrescendo(const CRect& seed);
    // Follow a wedge line down and to the left (the first pixel of each
    // row's run, P moving) or to the right (the last pixel, Q moving);
    // true when the moving point went down at least one row.
    bool FollowWedgeLineLeft(CPoint& P, const CPoint& Q) const;
    bool FollowWedgeLineRight(const CPoint& P, CPoint& Q) const;

    // --- Short ties (ArcheLocatorShortTies.cpp) -----------------------------
    // Close heads of one step on the current staff, and its first and last
    // heads against a head just beyond the line, searched for short ties.
    void FindShortTies();
    // The strip above (a = +1) or below (a = -1) the two heads: every run
    // inside its columns tried as a tie's apex row.
    void ScanTieRegion(const CBox& left, const CBox& right, int a);
    // The run (x, y, length, 1) traced to both ends, checked, and, unless
    // its ends were tried or it is known, confirmed by the short-tie
    // network before it is recorded.
    void TryShortTie(const CBox& left, const CBox& right, int a, const CBox& run,
                     std::vector<std::pair<CPoint, CPoint>>& tried);
    // The end point of a stroke followed column by column from its run at
    // a column, leftward (s = -1) or rightward (+1).
    CPoint TraceTieEnd(const TColumnRun& start, int s, int a);
    bool CheckShortTie(const CBox& left, const CBox& right, int a, const CBox& run, const CPoint& L,
                       const CPoint& R) const;

    // --- Tuplet numbers over beamed groups (ArcheLocatorBeamTuplets.cpp) --
    // Every beam of two or more stems: a number beside its lines, outermost
    // level first, else beside its main band; a tuplet of the group around
    // it unless it meets one recorded.
    void FindBeamTuplets();
    // A number beside the band of beam k fills the tuplet's halves, side,
    // staff and number: true. The beam's exceptions pass through.
    bool FindBeamTupletNumber(const CSlantBand& band, int k, CTuplet& tuplet);

    // --- Tuplet brackets (ArcheLocatorTuplets.cpp) ------------------------
    // The recognition context the text engines read the page from; number
    // reading needs its three pictures.
    void SetOcrPictures(const SOcrPictures& pictures) { m_pictures = pictures; }
    // A thin line (left, y, right, y) above or below the current staff with
    // a hook at one end (a half bracket, filed as a candidate) or at both
    // ends around a number (a whole bracket).
    void FindTupletAtLine(const CRect& run);
    // Half brackets beside the single-digit candidates and the page's
    // recognised digits.
    void FindTupletsFromNumbers();
    // A half bracket beside a known number 3, 5 or 6 in the box, on its
    // left (left set) or right side.
    void FindBracketFromNumber(const CBox& box, int number, bool left);
    // Takes the arc as a tuplet mark: true drops it.
    bool FindTupletAtArc(const CArcheInfo& arc);
    // Files a copy of a half bracket unless it meets a tuplet filed, or
    // joins it to one.
    void AddTupletCandidate(const CTuplet& tuplet);
    // The number 2 .. 10 read in the area (where it was read into out); -1
    // for none, without the staff, the page image or the context's
    // pictures.
    int ReadTupletNumber(const CRect& area, CRect& out, const CLocStaveParams& params);
    // Removes the arcs that the halves of read brackets cover by half.
    void DropArcsOnTupletHooks();

    // --- The current staff (ArcheLocator.cpp) ---------------------------
    // The page's staff list (its count is the staff count).
    void SetStaffList(const TStaveTable* list);
    // Copies staff n's parameter record from the page store and takes its
    // geometry; false (nothing changed) without such a staff or geometry.
    bool SetCurrentStaff(int n);
    // Top and bottom line of the current staff at column x.
    int StaffTop(int x) const;
    int StaffBottom(int x) const;
    // The same for staff n of the page store; false without its record.
    bool StaffLinesAt(int n, int x, int& top, int& bottom) const;
    int PageWidth() const;
    int PageHeight() const;

    // --- Primitives (ArcheLocator.cpp) ----------------------------------
    // The rows between which a point lies in the gap around the current
    // staff: below it, from its bottom line to the next staff's top line
    // (the page's end after the last staff); otherwise from the previous
    // staff's bottom line (the page's top) to its top line; a tenth of a
    // staff space off each line.
    void GetGapLimits(const CPoint& point, int& upper, int& lower) const;
    // The seed run `seed` (left, y, right, y) grown by the stroke's
    // thickness at the first thin column from each side: down for an
    // over-arc, up for an under-arc.
    CRect FitArcRect(CRect& out, const CRect& seed, bool over) const;
    // Whether the columns under the rect's top row are beam-thick for more
    // than four tenths of its width.
    bool IsBeamRun(const CRect& rect) const;
    // The staff an arc at (x, y) of staff s belongs to: side +1 (over) may
    // go to the staff above, -1 (under) to the staff below, when the point
    // lies more than a fifth of the gap away from staff s's line.
    int ChooseStaff(int s, int side, int x, int y) const;

    // --- End followers and extensions (ArcheLocatorFollow.cpp) ----------
    // Walk the stroke from `start` down (up), tracking the run's first
    // (last) pixel; the end point is the last position accepted. False
    // only when the start pixel is paper.
    bool FollowLeftEndDown(const CPoint& start, CPoint& end, bool first);
    bool FollowRightEndDown(const CPoint& start, CPoint& end, bool first);
    bool FollowLeftEndUp(const CPoint& start, CPoint& end, bool first);
    bool FollowRightEndUp(const CPoint& start, CPoint& end, bool first);
    // Where the stroke's last thin row `point` runs into a blob: its centre
    // line prolonged through the blob while it stays black, then followed
    // on when the stroke is thin again there.
    bool ExtendLeftEndDown(const CPoint& point, CPoint& end, int seedX, bool first);
    bool ExtendRightEndDown(const CPoint& point, CPoint& end, int seedX, bool first);
    bool ExtendLeftEndUp(const CPoint& point, CPoint& end, int seedX, bool first);
    bool ExtendRightEndUp(const CPoint& point, CPoint& end, int seedX, bool first);
    // The same prolongation; the end moves only where the stroke is thin.
    bool ExtendLeftEndDownInStaff(const CPoint& point, CPoint& end, int seedX, bool first);
    bool ExtendRightEndDownInStaff(const CPoint& point, CPoint& end, int seedX, bool first);
    bool ExtendLeftEndUpInStaff(const CPoint& point, CPoint& end, int seedX, bool first);
    bool ExtendRightEndUpInStaff(const CPoint& point, CPoint& end, int seedX, bool first);

    // --- Ends at note heads, stroke pieces (ArcheLocatorNotes.cpp) -------
    // Moves both ends onto the stroke where it reaches the heads of a tied
    // pair (`downward` for over-arcs); nothing moves without a pair.
    void SnapEndsToNotes(const CBox& seed, CPoint& left, CPoint& right, bool downward);
    // The pair of heads on one step, one left of the other, around the
    // seed and nearest to the ends.
    bool FindTiedNotePair(const CBox& seed, const CPoint& left, const CPoint& right, bool downward, CBox& leftNote,
                          CBox& rightNote);
    // The pieces starting at the box's black column runs that end on a
    // staff line or in a blob, walking rightward (+1) or leftward (-1).
    void CollectStrokePieces(const CBox& box, int direction, std::vector<TStrokePiece>& pieces);
    // Follows the runs connected to `start` column by column: end code 3
    // in a blob, 2 on a staff line, 0 at a gap or the page's edge.
    TStrokePiece TraceStrokePiece(const TColumnRun& start, int direction, int& endCode,
                                  std::vector<TColumnRun>& visited);
    // The first column within half a staff space and one (direction
    // `direction`) whose runs touching `runs` are thin and on a staff line,
    // with those runs in `out`; -1 when none.
    int SkipThickColumns(const std::vector<TRunSpan>& runs, int column, int direction, std::vector<TRunSpan>& out);
    // The y of the current staff's line in the run (or just beside it where
    // the run meets the line's edge), -1 for none.
    int FindStaffLineInRun(const TRunSpan& run, int x) const;
    // Whether the piece's outer end connects to the end point through
    // black columns between them.
    bool ConnectPieceToEnd(const TStrokePiece& piece, const CPoint& end, int direction, bool downward);

    // Fields in the locator's order.
    const CRlePage* m_pPage = nullptr;
    CLocStaveParams m_params;
    const TStaffGeometry* m_pGeometry = nullptr;
    const TStaveTable* m_pStaffList = nullptr;
    std::int32_t m_current = -1;
    std::int32_t m_staffCount = 0;
    CArray<CArcheInfo*> m_arcs;
    CArray<CTuplet*> m_tuplets;
    CArray<CEnding*> m_endings;
    CLocPage* m_pStore = nullptr;
    // Scratch of the column walks: the current and next column's runs, the
    // tie-end history, the visited runs of the stroke-piece collection.
    std::vector<TRunSpan> m_runs;
    std::vector<TRunSpan> m_nextRuns;
    std::vector<TColumnRun> m_history;
    std::vector<TColumnRun> m_visited;
    std::int32_t m_halfHeadWidth = 0;
    SOcrPictures m_pictures;

    // The current staff's measures, set with it: staff height, space,
    // line ink (a fifth of it is one line's thickness), the mean width of
    // the heads without the flag, the mean beam thickness, the slope and
    // the top line's start.
    int H = 0;
    int S = 0;
    int T = 0;
    int Wh = 0;
    int B = 0;
    double m_slope = 0.0;
    int m_x0 = 0;
    int m_y0 = 0;

private:
    // The run a wedge follower holds ([d, b)), its stagnation count and
    // the run where the stagnation began.
    struct SWedgeRun {
        int d = 0;
        int b = 0;
        int c = 0;
        int d0 = 0;
        int b0 = 0;
    };
    // Takes the next row's run [h, g): false when the line stood still
    // longer than `limit` rows or collapsed.
    bool WedgeKeepsMoving(SWedgeRun& run, int h, int g, double limit) const;
    // Whether the run lies on or outside the staff's outer lines.
    bool IsHairpinPlace(const CRect& run) const;
    // The line-end walk of ExtendLineEnds with the thickness limit given.
    void WalkLineEnds(CRect& rect, bool bridge, int limit, CPoint* leftEnd, CPoint* rightEnd) const;
    // The longest hook hanging from the line's top row over the columns
    // from `first` toward `last` (either order); false when a column's
    // white gap under the line reaches `beam` rows.
    bool MeasureEndingHook(int top, int first, int last, int beam, int& extent) const;
    // Whether the lower part of the bracket holds a dense band of ink
    // outside every staff (a block of text or a figure, not a hook).
    bool HasDenseBandOffStaff(const CRect& rect, int space);

    // The two outside tracers and the two inside ones, by their side.
    bool TraceOutsideStaff(const CRect& seed, bool over);
    bool TraceInsideStaff(const CRect& seed, bool over);
    // Follows one end of an in-staff stroke (right: its last pixels).
    bool FollowInStaff(const CRect& seed, bool over, bool right, CPoint& end);
    // The ends' depth, width and reach tests shared by the tracers; false
    // rejects.
    bool PassesEndTests(const CRect& seed, const CPoint& left, const CPoint& right, bool over) const;
    // The arc record of a traced stroke, its staff still the current one.
    void MakeArc(CArcheInfo& arc, const CRect& seed, const CPoint& left, const CPoint& right, bool over) const;
    void AppendArc(const CArcheInfo& arc);
    void RemoveArc(int i);

    // The connected runs of column x touching the runs (8-connected),
    // within the window (empty: the page).
    void ConnectedRuns(const std::vector<TRunSpan>& runs, int x, std::vector<TRunSpan>& out, const CBox& window);

    std::vector<std::int32_t> m_intervals;
    std::vector<TStrokePiece> m_leftPieces;
    std::vector<TStrokePiece> m_rightPieces;
    std::vector<std::int16_t> m_rowInk;
    // The ending number area's profiles (the band's row ink stays in
    // m_rowInk while its runs are dispatched).
    std::vector<std::int16_t> m_numberProfile;
};

using CArcStore = CArcheLocator;

} // namespace ov
