// An arc's ends at the note heads it ties or slurs: the tied pair of heads
// around the seed run, the stroke pieces leaving each head toward the
// other, followed column by column through the run-length page, and the
// check that a piece reaches the end the tracer found. Also the column
// walks the short-tie search shares: past a thick blob to a staff line, and
// the staff line a run lies on.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace ov {

namespace {

// Moves the two ends of an arc onto the strokes that leave the note heads it joins.
// SnapEndsToNotes picks a pair of heads at one staff position, collects the stroke pieces beside
// each head, and moves an end only when its piece can be followed through the ink to the end
// already traced. Tracing goes column by column through ConnectedRuns and stops at a gap, a staff
// line or a thick blob. The methods share the scratch vectors m_runs, m_nextRuns, m_intervals and
// m_visited, so their contents do not survive a call to another tracing method.
CBox HeadBox(const CRect& rect)
{
    return CBox{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

int HeadCentreColumn(const CBox& box)
{
    // For an even width this is the left of the two middle columns: x = 10 gives 12 for width 5
    // and 11 for width 4.
    return (2 * box.x + box.width - 1) / 2;
}

int HeadCentreRow(const CBox& box)
{
    return (2 * box.y + box.height - 1) / 2;
}

// A piece of list A (leaving the left head rightward) serves when it
// descends under an under-arc and does not under an over-arc; a piece of
// list B the other way round.
bool PieceServes(const TStrokePiece& piece, int direction, bool downward)
{
    // downward is true for an over-arc, whose ends hang below the seed run. Its left piece must
    // therefore not descend and its right piece must.
    const bool descends = piece.Descends();
    return direction > 0 ? descends != downward : descends == downward;
}

} // namespace

// Finds the ink runs in column x that connect to the given runs; out is empty when there are none
// or x is off the page. out is cleared before runs is read, so the two must be different vectors,
// which is why the callers fill m_nextRuns and then swap.
void CArcheLocator::ConnectedRuns(const std::vector<TRunSpan>& runs, int x, std::vector<TRunSpan>& out,
                                  const CBox& window)
{
    out.clear();
    if (runs.empty() || x < 0 || x >= PageWidth())
        return;
    m_intervals.clear();
    for (const TRunSpan& run : runs) {
        m_intervals.push_back(run.first);
        m_intervals.push_back(run.last);
    }
    m_pPage->CollectColumnRuns(m_intervals.data(), int(runs.size()), x, out, window, kRleInkRun, true);
}

// left and right keep their values unless a piece connects. The first two serving pieces whose
// rows overlap end the search, whether or not either connects, and each end is decided by itself.
void CArcheLocator::SnapEndsToNotes(const CBox& seed, CPoint& left, CPoint& right, bool downward)
{
    CBox leftNote;
    CBox rightNote;
    if (!FindTiedNotePair(seed, left, right, downward, leftNote, rightNote))
        return;
    // One and a half S, rounded: S = 20 gives 30 and S = 21 gives 32.
    const int reach = (3 * S + 1) / 2;
    const auto searchBox = [&](const CBox& note, bool atLeft) {
        // The box runs from the head's centre toward the other head, and upward for an over-arc.
        // With a reach of 30 and a head 24 wide centred on column 100, the left head's box covers
        // columns 100 to 141 and the right head's 59 to 100.
        const int W = reach + note.width / 2;
        const int V = reach + note.height / 2;
        CBox box;
        box.x = atLeft ? HeadCentreColumn(note) : HeadCentreColumn(note) - W + 1;
        box.y = downward ? HeadCentreRow(note) - V + 1 : HeadCentreRow(note);
        box.width = W;
        box.height = V;
        m_pStore->ClipRectToPage(box);
        return box;
    };
    const CBox leftBox = searchBox(leftNote, true);
    const CBox rightBox = searchBox(rightNote, false);
    if (leftBox.width <= 0 || leftBox.height <= 0 || rightBox.width <= 0 || rightBox.height <= 0)
        return;
    CollectStrokePieces(leftBox, +1, m_leftPieces);
    CollectStrokePieces(rightBox, -1, m_rightPieces);
    for (const TStrokePiece& a : m_leftPieces) {
        if (!PieceServes(a, +1, downward))
            continue;
        for (const TStrokePiece& b : m_rightPieces) {
            if (!PieceServes(b, -1, downward) || a.Top() > b.Bottom() || b.Top() > a.Bottom())
                continue;
            // The end moves to the head's side of the piece, at the lowest row of that run for an
            // over-arc and the highest for an under-arc.
            if (ConnectPieceToEnd(a, left, +1, downward))
                left = CPoint(a.left.column, downward ? a.left.last : a.left.first);
            if (ConnectPieceToEnd(b, right, -1, downward))
                right = CPoint(b.right.column, downward ? b.right.last : b.right.first);
            return;
        }
    }
}

// The note boxes are written only when a pair qualifies; otherwise the answer is false and they
// stay as they were.
bool CArcheLocator::FindTiedNotePair(const CBox& seed, const CPoint& left, const CPoint& right, bool downward,
                                     CBox& leftNote, CBox& rightNote)
{
    CBox area;
    // The area extends the arc by its own width on both sides: ends at columns 200 and 300 give
    // columns 100 to 400. In height it runs from the seed row to 3 * S beyond the farther end.
    area.x = 2 * left.x - right.x;
    area.width = 3 * (right.x - left.x) + 1;
    if (downward) {
        area.y = seed.y;
        area.height = 3 * S + std::max(left.y, right.y) - area.y + 1;
    } else {
        area.y = std::min(left.y, right.y) - 3 * S;
        area.height = seed.y - area.y + 1;
    }
    m_pStore->ClipRectToPage(area);
    if (area.width <= 0 || area.height <= 0 || m_current < 0)
        return false;
    const CLocStave* stave = m_pStore->PeekStave(m_current);
    if (stave == nullptr)
        return false;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    bool found = false;
    // The stems are ordered right to left: a note's partner to the right
    // lies on an earlier stem.
    for (int k = stave->GetStemCount() - 1; k >= 0; --k) {
        const CLocStem& stem = stave->GetStem(k);
        for (int n = 0; n < stem.noteCount; ++n) {
            const TLocNote& t = stem.GetNote(n);
            const TLocNote* u = nullptr;
            // Going down from k - 1 meets the closest stem to the right first, so a head is paired
            // with the next head at its position and not a later one.
            for (int j = k - 1; j >= 0 && u == nullptr; --j) {
                const CLocStem& other = stave->GetStem(j);
                for (int m = 0; m < other.noteCount; ++m) {
                    if (other.GetNote(m).position == t.position) {
                        u = &other.GetNote(m);
                        break;
                    }
                }
            }
            if (u == nullptr)
                continue;
            const CBox tb = HeadBox(t.headRect);
            const CBox ub = HeadBox(u->headRect);
            // The heads must not overlap in columns, both must lie within the area's columns, and
            // the seed must fall between the left head's left edge and the right head's right
            // edge. Only the left head's row is tested, as both share a position.
            const bool qualifies = tb.x + tb.width - 1 < ub.x && tb.x >= area.x
                && ub.x + ub.width <= area.x + area.width && tb.y >= area.y && tb.y < area.y + area.height
                && seed.x >= tb.x && seed.x + seed.width - 1 < ub.x + ub.width;
            if (!qualifies)
                continue;
            const auto square = [](std::int64_t v) { return v * v; };
            // The sum of squared distances from both head centres to both arc ends, in 64 bits. On
            // equal sums the pair found first stays.
            const std::int64_t d = square(HeadCentreRow(tb) - left.y) + square(HeadCentreRow(ub) - right.y)
                + square(HeadCentreColumn(ub) - right.x) + square(HeadCentreColumn(tb) - left.x);
            if (d < best) {
                best = d;
                leftNote = tb;
                rightNote = ub;
                found = true;
            }
        }
    }
    return found;
}

void CArcheLocator::CollectStrokePieces(const CBox& box, int direction, std::vector<TStrokePiece>& pieces)
{
    pieces.clear();
    m_visited.clear();
    if (box.width <= 0 || box.height <= 0)
        return;
    for (int i = 0; i < box.width; ++i) {
        // Columns are taken from the head's centre outward, so a piece is normally met at its head
        // end first.
        const int c = direction > 0 ? box.x + i : box.x + box.width - 1 - i;
        int y = box.y;
        while (y < box.y + box.height) {
            int first = y;
            int end = 0;
            const int answer = m_pPage->GetColumnRun(c, first, end);
            if (end <= first)
                break;
            if (answer == kRleInkRun) {
                const TColumnRun run{first, end - 1, c};
                // A run that an earlier trace went through is not traced again, even if that trace
                // gave no piece.
                const bool seen = std::any_of(m_visited.begin(), m_visited.end(), [&](const TColumnRun& v) {
                    return v.column == c && v.first <= run.last && run.first <= v.last;
                });
                if (!seen) {
                    int code = kPieceEndsAtGap;
                    const TStrokePiece piece = TraceStrokePiece(run, direction, code, m_visited);
                    // Pieces that fade into a gap are dropped; only those that run into a staff
                    // line or a blob are kept.
                    if ((code == kPieceEndsOnLine || code == kPieceEndsInBlob) && !piece.IsEmpty())
                        pieces.push_back(piece);
                }
            }
            y = end;
        }
    }
}

// Follows the ink from start until it ends and reports why in endCode. The stopping column is
// tested before it is recorded, so the piece excludes the line or blob, and it is empty when the
// start run itself is one.
TStrokePiece CArcheLocator::TraceStrokePiece(const TColumnRun& start, int direction, int& endCode,
                                             std::vector<TColumnRun>& visited)
{
    // About two thirds of S: S = 20 gives 13, so a run of 13 rows is already a blob.
    const int blob = (4 * S + 3) / 6;
    m_runs.assign(1, TRunSpan{start.first, start.last});
    int column = start.column;
    bool any = false;
    TColumnRun last;
    for (;;) {
        // The extent reaches from the first run's top to the last run's bottom, gaps included, so
        // branches spread far apart also count as a blob.
        const TRunSpan extent{m_runs.front().first, m_runs.back().last};
        if (extent.last - extent.first + 1 >= blob) {
            endCode = kPieceEndsInBlob;
            break;
        }
        if (FindStaffLineInRun(extent, column) >= 0) {
            endCode = kPieceEndsOnLine;
            break;
        }
        last = TColumnRun{extent.first, extent.last, column};
        visited.push_back(last);
        any = true;
        const int next = column + direction;
        if (next < 0 || next >= PageWidth()) {
            endCode = kPieceEndsAtGap;
            break;
        }
        ConnectedRuns(m_runs, next, m_nextRuns, CBox{});
        if (m_nextRuns.empty()) {
            endCode = kPieceEndsAtGap;
            break;
        }
        m_runs.swap(m_nextRuns);
        column = next;
    }
    TStrokePiece piece;
    if (!any)
        return piece;
    const TColumnRun origin = start;
    // left and right follow the page and not the tracing order, so the head's side is left for a
    // rightward trace and right for a leftward one.
    piece.left = direction > 0 ? origin : last;
    piece.right = direction > 0 ? last : origin;
    return piece;
}

// Looks past a thick place for the first column where the ink is thinner than a blob and lies on a
// staff line, and returns that column with its runs. It returns -1, with out unchanged, when the
// ink breaks off or the limit is reached.
int CArcheLocator::SkipThickColumns(const std::vector<TRunSpan>& runs, int column, int direction,
                                    std::vector<TRunSpan>& out)
{
    const int blob = (4 * S + 3) / 6;
    // The limit itself is not examined: away from the page edge, S = 20 allows the ten columns
    // next to the start.
    const int limit = std::clamp(column + direction * ((S + 1) / 2 + 1), 0, std::max(PageWidth() - 1, 0));
    for (int a = column + direction; a != limit && a >= 0 && a < PageWidth(); a += direction) {
        // Each column is matched against the original runs, not those of the column before, so the
        // ink must stay at the rows where it began.
        ConnectedRuns(runs, a, m_nextRuns, CBox{});
        if (m_nextRuns.empty())
            return -1;
        const TRunSpan extent{m_nextRuns.front().first, m_nextRuns.back().last};
        if (extent.last - extent.first + 1 < blob && FindStaffLineInRun(extent, a) >= 0) {
            out = m_nextRuns;
            return a;
        }
    }
    return -1;
}

// Returns the row of the staff line the run lies on at column x, or -1. A line crossing the run is
// returned at once; otherwise the nearest line counts only if it is close and no other ink stands
// near its expected row.
int CArcheLocator::FindStaffLineInRun(const TRunSpan& run, int x) const
{
    if (m_pGeometry == nullptr)
        return -1;
    TStaffCrossSection section;
    section.x = x;
    GetStaffGeometryLinesAt(section, *m_pGeometry);
    const int lines = std::clamp(section.lineCount, 0, kMaxStaffLines);
    int nearest = -1;
    int distance = std::numeric_limits<int>::max();
    for (int i = 0; i < lines; ++i) {
        const int y = GetStaffLineY(section, i);
        if (y >= run.first && y <= run.last)
            return y;
        const int d = y < run.first ? run.first - y : y - run.last;
        if (d < distance) {
            distance = d;
            nearest = y;
        }
    }
    // With S = 20 this is 4, so the line may be at most 3 rows away.
    const int b = std::max(3, (S + 2) / 5);
    if (nearest < 0 || distance >= b)
        return -1;
    int w0 = nearest;
    int w1 = 0;
    if (m_pPage->GetColumnRun(x, w0, w1) != kRlePaperRun || w1 <= w0)
        return -1;
    const auto inRun = [&](int y) { return y >= run.first && y <= run.last; };
    // Other ink this close to the expected row may be the line itself, apart from the run. With b
    // = 4, a run from 100 to 105 and a line expected at 98, ink ending at row 95 gives -1, while
    // ink ending at 89 gives 98.
    if (!inRun(w0 - 1) && std::abs(w0 - 1 - nearest) <= b)
        return -1;
    return inRun(w1) || std::abs(w1 - nearest) > b ? nearest : -1;
}

bool CArcheLocator::ConnectPieceToEnd(const TStrokePiece& piece, const CPoint& end, int direction, bool downward)
{
    if (piece.IsEmpty() || !PieceServes(piece, direction, downward))
        return false;
    // The walk starts at the head's side of the piece and goes toward the arc's end.
    const TColumnRun& outer = direction > 0 ? piece.left : piece.right;
    CBox area;
    area.x = direction > 0 ? outer.column : end.x;
    area.width = direction > 0 ? end.x - outer.column + 1 : outer.column - end.x + 1;
    area.y = downward ? end.y : outer.first;
    area.height = downward ? outer.last - end.y + 1 : end.y - outer.first + 1;
    // An end behind the piece's start, or on the wrong side of it in height, leaves no area and
    // cannot connect.
    if (area.width <= 0 || area.height <= 0)
        return false;
    m_runs.assign(1, TRunSpan{outer.first, outer.last});
    for (int c = outer.column + direction; direction > 0 ? c <= end.x : c >= end.x; c += direction) {
        ConnectedRuns(m_runs, c, m_nextRuns, area);
        if (m_nextRuns.empty())
            return false;
        m_runs.swap(m_nextRuns);
    }
    // All branches are carried along, and one of them must cover the end's row in its column. When
    // the piece starts in that column, its own run is tested.
    return std::any_of(m_runs.begin(), m_runs.end(),
                       [&](const TRunSpan& run) { return end.y >= run.first && end.y <= run.last; });
}

} // namespace ov
