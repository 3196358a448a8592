// The contour traces of the time-signature digits: the counters (closed or
// open paper areas) of a digit's halves and the down-left diagonal of a 4.
// Every trace follows at most kDigitTraceRows rows in fixed arrays.

#include "Recognition/locators/RowRuns.h"
#include "Recognition/locators/signatures/TimeSignatureReading.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <array>

namespace ov {

namespace {

// A code keeps the left side in bits 8 and 9 and the right side in bits 0 and 1, with 3 for open
// and 2 for thin. DigitOfCounters takes them apart by these positions, so the constants and its
// masks must change together.
constexpr int kOpenLeft = 0x300;
constexpr int kOpenRight = 3;
constexpr int kThinLeft = 0x200;
constexpr int kThinRight = 2;

bool Paper(const CRlePage& page, int x, int y)
{
    // Places off the page count as not paper, which stops the vertical walks at the page's edge.
    return x >= 0 && y >= 0 && x < page.GetWidth() && y < page.GetHeight() && !IsInk(page, x, y);
}

// The column through the counter at row y: the box's centre when it is
// paper there, else the middle of the paper beside the ink; -1 when ink
// crosses the box.
int CounterColumn(const CRlePage& page, const TRect16& box, int y)
{
    const int centre = (box.left + box.right) / 2;
    int start = 0;
    int end = 0;
    if (!RowInkRunAt(page, centre, y, start, end))
        return centre;
    // The run calls below overwrite start and end, so the ink run is saved first.
    const int inkStart = start;
    const int inkEnd = end;
    // Paper on the left is preferred, provided it begins inside the box. In a box from 0 to 20
    // with ink from 8 to 14 at the centre and paper from 3 to 8, the result is (3 + 8) / 2 = 5. On
    // the right, paper that reaches the box's edge is not enclosed and gives -1.
    if (inkStart > box.left + 1 && RowPaperRunAt(page, inkStart - 1, y, start, end) && start > box.left)
        return (start + end) / 2;
    if (inkEnd < box.right - 1 && RowPaperRunAt(page, inkEnd, y, start, end))
        return end >= box.right ? -1 : (start + end) / 2;
    return -1;
}

// A stroke's outer edge: the ink run ending at `edge` (exclusive, on the
// left) or starting there (on the right), extended over the next ink run
// when paper inside the box separates them.
int StrokeOuterEdge(const CRlePage& page, const TRect16& box, int y, int edge, bool leftSide)
{
    int start = 0;
    int end = 0;
    if (leftSide) {
        if (!RowInkRunAt(page, edge - 1, y, start, end))
            return edge;
        int outer = start;
        // For an edge at 12, ink from 9 to 12, paper from 6 to 9 and ink from 4 to 6 give an outer
        // edge of 4. Had the paper reached the box's left edge, the result would stay 9. At most
        // one gap is bridged.
        if (outer > box.left && RowPaperRunAt(page, outer - 1, y, start, end) && start > box.left
            && RowInkRunAt(page, start - 1, y, start, end))
            outer = start;
        return outer;
    }
    if (!RowInkRunAt(page, edge, y, start, end))
        return edge;
    int outer = end;
    if (outer < box.right && RowPaperRunAt(page, outer, y, start, end) && end < box.right
        && RowInkRunAt(page, end, y, start, end))
        outer = end;
    return outer;
}

struct SCounterRow {
    int leftOuter = 0;
    int leftInner = 0;
    int rightInner = 0;
    int rightOuter = 0;
};

} // namespace

// Starting at row a, the trace climbs through the counter to its top, then descends and records
// the strokes on both sides. Mode 1 is used for the upper half and 0 for the lower. The result is
// -1 when no counter can be measured, 0 when it is closed with strokes of similar width, or one of
// the open and thin codes.
int AnalyseCounter(const CRlePage& page, const TRect16& half, int a, int mode)
{
    const int l = half.left;
    const int r = half.right;
    const int t = half.top;
    const int b = half.bottom;
    const int h = b - t;
    if (h <= 0 || r - l < 3)
        return -1;
    const int u = CounterColumn(page, half, a - h / 2);
    if (u < 0)
        return -1;
    // The counter's lowest row: past paper (at most h/4 rows) and the ink
    // below the counter.
    int y = a;
    int paperRows = 0;
    while (y > t && Paper(page, u, y) && paperRows < h / 4) {
        --y;
        ++paperRows;
    }
    // A quarter of the height in paper is too much for a gap below the digit's stroke, so it is
    // taken as the counter itself and the climb restarts at row a.
    if (paperRows >= h / 4)
        y = a;
    while (y > t && !Paper(page, u, y))
        --y;
    // Up through the counter to its top.
    int x = u;
    int topStart = u;
    int start = 0;
    int end = 0;
    // Each row recentres x on its paper run, so the climb follows a slanting counter. When the
    // loop ends, y is the row just above the last one traced, and the descent starts at y + 1 from
    // the left end of that row's paper.
    while (y > t && RowPaperRunAt(page, x, y, start, end)) {
        if (start < l)
            return kOpenLeft;
        if (end > r)
            return kOpenRight;
        topStart = start;
        x = (start + end) / 2;
        --y;
    }
    // Down through the counter, measuring the strokes on both sides.
    std::array<SCounterRow, kDigitTraceRows> rows{};
    int m = 0;
    int clipped = 0;
    x = topStart;
    for (int row = y + 1; row < b && m < kDigitTraceRows; ++row) {
        if (!RowPaperRunAt(page, x, row, start, end))
            break;
        // This test is stricter than on the way up: here paper that merely touches the box's edge
        // already counts as open.
        if (start <= l)
            return kOpenLeft;
        if (end >= r)
            return kOpenRight;
        if (Paper(page, start - 1, row))
            return -1;
        SCounterRow& entry = rows[std::size_t(m++)];
        entry.leftInner = start;
        entry.rightInner = end;
        entry.leftOuter = StrokeOuterEdge(page, half, row, start, true);
        entry.rightOuter = StrokeOuterEdge(page, half, row, end, false);
        for (int* edge : {&entry.leftOuter, &entry.leftInner, &entry.rightInner, &entry.rightOuter}) {
            if (*edge < l || *edge > r) {
                *edge = std::clamp(*edge, l, r);
                ++clipped;
            }
        }
        x = (start + end) / 2;
    }
    // Three rows or fewer are too little to judge, and so is a trace with as many clipped edges as
    // rows.
    if (clipped >= m || m <= 3)
        return -1;

    // The strokes' widths over the half of the counter nearer the digit's
    // waist.
    const int from = mode == 1 ? m / 2 - 1 : 0;
    const int to = mode == 1 ? m - 1 : std::min(m / 2 + 1, m - 1);
    int sumL = 0;
    int sumR = 0;
    int mL = 0x7FFF;
    int mR = 0x7FFF;
    for (int i = from; i <= to; ++i) {
        const SCounterRow& row = rows[std::size_t(i)];
        const int widthL = row.leftInner - row.leftOuter;
        const int widthR = row.rightOuter - row.rightInner;
        sumL += widthL;
        sumR += widthR;
        mL = std::min(mL, widthL);
        mR = std::min(mR, widthR);
        if (i > from) {
            const SCounterRow& above = rows[std::size_t(i - 1)];
            // The thinnest place of a slanting stroke lies between two rows, so the inner edge of
            // one row is also measured against the outer edge of its neighbour. The mode chooses
            // which row gives which edge, following the slant.
            mL = std::min(mL, mode == 1 ? above.leftInner - row.leftOuter : row.leftInner - above.leftOuter);
            mR = std::min(mR, mode == 1 ? row.rightOuter - above.rightInner : above.rightOuter - row.rightInner);
        }
    }
    const int n = to - from + 1;
    const int NL = (sumL + n / 2) / n;
    const int NR = (sumR + n / 2) / n;
    // The margin is about a third of the mean width and at least 2. Mean widths of 2 and 6 give (4
    // + 1) / 3 = 1, raised to 2, and since 2 <= 6 - 2 the left side is thin. The left is tested
    // first and wins if both conditions hold.
    const int thr = std::max(2, ((NL + NR) / 2 + 1) / 3);
    int code = 0;
    if (mL < mR - thr || NL <= NR - thr)
        code = kThinLeft;
    else if (mR < mL - thr || NR <= NL - thr)
        code = kThinRight;

    // A counter widens down to its middle and narrows below it.
    int expected = 0;
    int against = 0;
    for (int i = 1; i < m; ++i) {
        const SCounterRow& above = rows[std::size_t(i - 1)];
        const SCounterRow& row = rows[std::size_t(i)];
        // Differences are arranged so that a positive one means widening; the sign flips past the
        // middle row, where narrowing is expected. Up to four edges vote per row, unchanged edges
        // abstain and a tie is accepted.
        const int sign = i <= m / 2 ? 1 : -1;
        for (const int step : {above.leftOuter - row.leftOuter, above.leftInner - row.leftInner,
                               row.rightInner - above.rightInner, row.rightOuter - above.rightOuter}) {
            if (step * sign > 0)
                ++expected;
            else if (step * sign < 0)
                ++against;
        }
    }
    return against <= expected ? code : -1;
}

// The order of the cases matters, as several overlap. A result of 0 means that no digit fits, and
// doubt marks readings that rest on weaker evidence, such as two closed counters read as 8.
int DigitOfCounters(int upper, int lower, bool& doubt)
{
    doubt = false;
    const int uh = (upper >> 8) & 3;
    const int ul = upper & 3;
    const int dh = (lower >> 8) & 3;
    const int dl = lower & 3;
    if (uh != 0 && dh != 0 && ul == 0 && dl == 0) {
        doubt = (uh & dh) == 3;
        return 3;
    }
    if (uh == 3 && dh == 0 && dl == 0 && ul == 0)
        return 3;
    if (upper == 0 && lower == 0) {
        doubt = true;
        return 8;
    }
    // Thin at the upper right and lower left is still an 8. This must come before the next case,
    // which would read the same pair of codes as a 6.
    if (ul == 2 && dh == 2 && uh == 0 && dl == 0)
        return 8;
    if (ul != 0 && uh != 3 && dl != 3 && dh != 3) {
        doubt = ul == 3;
        return 6;
    }
    if (dh != 0 && dl == 0 && upper == 0) {
        doubt = dh == 3;
        return 9;
    }
    return 0;
}

int ClassifyCounters(const CRlePage& page, const TRect16& box, bool& doubt)
{
    doubt = false;
    // The middle row belongs to neither half. For a box from 0 to 41 it is row 20: the upper half
    // is 0 to 20, traced from row 19, and the lower half is 21 to 41, traced from row 40.
    const int middle = (box.top + box.bottom) / 2;
    const int upper = AnalyseCounter(page, {box.left, box.top, box.right, std::int16_t(middle)}, middle - 1, 1);
    const int lower =
        AnalyseCounter(page, {box.left, std::int16_t(middle + 1), box.right, box.bottom}, box.bottom - 1, 0);
    if (upper < 0 || lower < 0)
        return 0;
    return DigitOfCounters(upper, lower, doubt);
}

// The outline is followed on both sides of the diagonal, and the moves that fit a down-left slope
// are weighed against the others. M is the exclusive lower limit of the rows looked at. The result
// is 4 or 0.
int IsDigit4Strokes(const CRlePage& page, const TRect16& box, int M)
{
    const int l = box.left;
    const int r = box.right;
    const int t = box.top;
    const int h = box.bottom - box.top;
    const int w = r - l;
    if (h <= 0 || w <= 0)
        return 0;
    int start = 0;
    int end = 0;
    // Start row: the paper at the top right reaching furthest left.
    int startRow = t;
    int best = r;
    // Only about the top tenth is searched, rows t to t + 4 for a height of 40, and the loop stops
    // as soon as the paper retreats to the right again.
    for (int row = t; row <= t + (h + 5) / 10; ++row) {
        if (!RowPaperRunAt(page, r - 1, row, start, end))
            continue;
        if (best < r && start > best)
            break;
        if (start < best) {
            best = start;
            startRow = row;
        }
    }
    // The diagonal's first row: the first where the paper from the right
    // no longer reaches the left three eighths.
    const int reach = l + (3 * w + 4) / 8;
    int row = startRow;
    for (; row < M; ++row) {
        bool passes = false;
        if (RowPaperRunAt(page, r - 1, row, start, end)) {
            passes = start <= reach;
        } else if (RowInkRunAt(page, r - 1, row, start, end)) {
            if (start <= reach)
                passes = true;
            else if (end > r + (w + 2) / 4)
                passes = true;
            else
                passes = RowPaperRunAt(page, start - 1, row, start, end) && start <= reach;
        }
        if (!passes)
            break;
    }
    if (row >= M)
        return 0;
    const int diagonalRow = row;
    // Rows where the column at three quarters meets nothing but paper or a
    // bar across are skipped.
    const int xq = l + (3 * w + 2) / 4;
    int skipped = 0;
    for (row = diagonalRow + 1; row < M; ++row) {
        const bool paper = RowPaperRunAt(page, xq, row, start, end);
        const bool across = start <= l && end >= r;
        const bool skip = paper ? across : (across || end >= r + w / 4 || start <= l - w / 4);
        if (!skip)
            break;
        ++skipped;
    }
    if (row >= M)
        return 0;
    const int traceStart = skipped > 0 ? row : diagonalRow;

    std::array<int, kDigitTraceRows> rightContour{};
    int k = 0;
    int x = r - 1;
    for (row = traceStart; row < M && k < kDigitTraceRows; ++row) {
        if (RowInkRunAt(page, x, row, start, end)) {
            const int d1 = x - start;
            const int d2 = end - x;
            // Ink reaching at least a quarter of the width to both sides is too wide for the
            // diagonal and ends the trace, 5 columns each way for a width of 20. Otherwise x
            // leaves the ink on its nearer side.
            if (d1 >= (w + 2) / 4 && d2 >= (w + 2) / 4)
                break;
            x = d1 < d2 ? start - 1 : end;
        }
        if (!RowPaperRunAt(page, x, row, start, end))
            break;
        // Paper running out of the box on the left has no contour to follow: l is recorded and x
        // stays, so the next row is probed in the same column.
        if (start < l) {
            rightContour[std::size_t(k++)] = l;
        } else {
            rightContour[std::size_t(k++)] = start;
            x = start;
        }
    }
    std::array<int, kDigitTraceRows> leftContour{};
    int kLeft = 0;
    for (row = traceStart; row < M && kLeft < kDigitTraceRows; ++row) {
        const bool paper = RowPaperRunAt(page, l, row, start, end);
        // A row with ink at the left edge, or with paper right across the box, is recorded as r,
        // so it cannot pass for a diagonal close to the left.
        leftContour[std::size_t(kLeft++)] = !paper || end >= r ? r : end;
    }
    if (k < 4)
        return 0;
    int forMoves = 0;
    int againstMoves = 0;
    int lastNotLeft = rightContour[0];
    for (int i = 1; i < k; ++i) {
        const int entry = rightContour[std::size_t(i)];
        // Rows without a contour count against a 4, but they do not replace the last real place,
        // so the row after such a gap is compared with the contour before it. A vertical step
        // counts in favour here, whereas in the left contour below it counts for neither side.
        if (entry == l || entry > lastNotLeft)
            ++againstMoves;
        else
            ++forMoves;
        if (entry != l)
            lastNotLeft = entry;
    }
    for (int i = 1; i < kLeft; ++i) {
        if (leftContour[std::size_t(i)] > leftContour[std::size_t(i - 1)])
            ++againstMoves;
        else if (leftContour[std::size_t(i)] < leftContour[std::size_t(i - 1)])
            ++forMoves;
    }
    const int n = k + kLeft;
    // With 32 recorded rows, more than 4 moves must be in favour, fewer than 8 against, and those
    // in favour must lead by at least 2.
    if (forMoves <= (n + 4) / 8)
        return 0;
    if (againstMoves < (n + 2) / 4 && forMoves >= std::max(2, (n + 8) / 16) + againstMoves)
        return 4;
    return 0;
}

} // namespace ov
