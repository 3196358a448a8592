// The tracer of the marks made of one thin stroke leaving an apex: the
// fermata's arc (with its dot), the strong accent and the up-bow (wedges).
// The apex is found on the window's middle column and climbed to its
// extreme point; the two branches are traced row by row away from it and
// judged for length, span, symmetry, monotony, divergence and thickness.

#include "Recognition/PageRecognizer.h"
#include "Recognition/locators/ProfileView.h"

#include <algorithm>
#include <cstdint>

namespace ov {

namespace {

// The columns [start, end) of an ink run within one row.
struct SArcRun {
    int start = 0;
    int end = 0;
    int Length() const { return end - start; }
};

// Reach of a column run [start, end) away from row y: below it (down) or
// above it.
int ColumnReach(int start, int end, int y, bool down)
{
    // Going down, row y itself counts; going up, it does not. For a run of 10 to 18 and y = 12 the
    // reach is 6 down and 2 up.
    return down ? end - std::max(start, y) : std::min(end, y) - start;
}

// One traced shape: the apex and the branches.
struct SArcShape {
    int apexX = 0;
    int apexY = 0;
    // The number of rows both branches share, rounded down to an even number.
    int rows = 0; // N
    TRect16 box{};
    int leftThickness = 0;
    int rightThickness = 0;
    bool diverges = false;
    int span = 0;
};

// Chooses the limits in Trace for apex width, row count and span, and the axis from which symmetry
// is measured.
enum class EShape { Arc, Wedge };

// Search proposes ink runs, Trace turns one into a shape, and the caller's function accepts or
// refuses it. The branch rows live in the two work spans and are overwritten by the next
// candidate, so they fit the shape only while it is being judged.
class CArcTracer {
public:
    CArcTracer(const CRlePage& page, const CPageRecognizer& recognizer, const TRect16& window, int u, int v,
               TWorkSpan left, TWorkSpan right, int side, EShape shape)
        : m_page(page)
        , m_recognizer(recognizer)
        , m_window(window)
        , m_u(u)
        , m_v(v)
        , m_left(left)
        , m_right(right)
        , m_side(side)
        , m_shape(shape)
    {
    }

    // Tries every candidate run of the middle column in turn; `accept`
    // judges a traced shape and answers whether the search ends.
    template <class TAccept>
    int Search(TAccept accept)
    {
        // Only this column is scanned, so a mark whose ink does not cross the window's middle
        // column is not found.
        const int x = (m_window.left + m_window.right) / 2;
        int y = m_window.top;
        while (y < m_window.bottom) {
            int start = y;
            int end = 0;
            const int answer = m_page.GetColumnRun(x, start, end);
            if (end <= start)
                break;
            if (answer == kRleInkRun) {
                SArcShape shape;
                if (Trace(x, start, end, shape)) {
                    // A negative answer sends the search on to the next run; zero or more ends it
                    // and becomes the result. Zero is also what an unsuccessful search returns.
                    const int result = accept(shape);
                    if (result >= 0)
                        return result;
                }
                if (end >= m_window.bottom)
                    break;
            }
            y = end;
        }
        return 0;
    }

    // Straightness of a branch: rows whose run holds the reference line.
    bool IsStraight(const TWorkSpan& branch, const SArcShape& shape, bool leftSide) const
    {
        const int N = shape.rows;
        const auto middle = [&](int k) { return (Start(branch, k) + End(branch, k)) / 2; };
        // The reference line runs from the apex to the mean centre of the last two rows, so the
        // branch needs at least 2 rows, which Trace ensures.
        const int m = (middle(N - 2) + middle(N - 1)) / 2;
        const int a = shape.apexX;
        int held = 0;
        for (int k = 0; k < N; ++k) {
            // With the apex at column 100, m at 80 and 10 rows, the line is at column 90 in row 5.
            // The two forms keep the product positive on either side, so the division rounds
            // towards the apex both times.
            const int point = leftSide ? a - k * (a - m) / N : a + k * (m - a) / N;
            held += point >= Start(branch, k) && point <= End(branch, k) ? 1 : 0;
        }
        // At least two thirds of the rows must hold the line: 8 of 12.
        return 3 * held >= 2 * N;
    }

    const TWorkSpan& Left() const { return m_left; }
    const TWorkSpan& Right() const { return m_right; }
    // Row k takes two neighbouring values of the span, its start at 2k and its end at 2k + 1.
    static int Start(const TWorkSpan& branch, int k) { return branch.data[2 * k]; }
    static int End(const TWorkSpan& branch, int k) { return branch.data[2 * k + 1]; }

private:
    bool RowRun(int x, int y, SArcRun& run) const
    {
        // The column goes in through run.start and comes back as the start of the run. A failed
        // call has therefore already changed the run, so callers that still need the old one pass
        // another.
        run.start = x;
        return m_page.GetRowRun(run.start, run.end, y) == kRleInkRun && run.end > run.start;
    }

    // Side 0 looks for a shape with its apex at the top, any other side for one with its apex at
    // the bottom. The shape is filled in only after the last test has passed.
    bool Trace(int x, int s, int e, SArcShape& shape)
    {
        const bool top = m_side == 0;
        const int L3 = 3 * m_v;
        // 2. The entry row, past rows too long for a thin stroke.
        int y = top ? s : e - 1;
        SArcRun run;
        for (;;) {
            if (!RowRun(x, y, run))
                return false;
            if (run.Length() < L3)
                break;
            // Moves into the ink from its outer end, past rows of 3v or more, such as those of a
            // long line lying across the stroke. It fails when column x runs out of ink first.
            y += top ? 1 : -1;
        }
        // 3. Up (down) to the stroke's extreme point.
        int c = x;
        for (;;) {
            // Picks the column of the current run whose ink goes furthest outward, then moves one
            // row that way. The climb ends where that column has no ink in the next row or the
            // row's run is longer than 3v.
            c = top ? m_recognizer.FindColumnReachUp(run.start, run.end, y, L3)
                    : m_recognizer.FindColumnReachDown(run.start, run.end, y, L3);
            SArcRun outer;
            const int next = top ? y - 1 : y + 1;
            if (!RowRun(c, next, outer) || outer.Length() > L3)
                break;
            y = next;
            run = outer;
        }
        // 4. The apex.
        SArcRun apex;
        // The row is read again at the column chosen last. The apex may be up to v wide for an arc
        // but only half as wide for a wedge.
        if (!RowRun(c, y, apex) || apex.Length() > (m_shape == EShape::Arc ? m_v : m_v / 2))
            return false;
        const int ax = (apex.start + apex.end) / 2;
        if (ax < m_window.left || ax > m_window.right)
            return false;
        // 5, 6. The branches.
        int nl = 0;
        int nr = 0;
        // Both branches start at the same apex point, so their first rows usually hold the same
        // run until the stroke divides.
        if (!TraceBranch(ax, y, m_left, true, nl) || !TraceBranch(ax, y, m_right, false, nr))
            return false;
        // 7. Comparable lengths.
        if (3 * nl < 2 * nr || 3 * nr < 2 * nl)
            return false;
        // The branch lengths may differ by a factor of 1.5 at most, as 20 and 30 do. The shorter
        // one sets N, made even: 17 rows give 16, and the surplus rows of the longer branch are
        // ignored.
        const int N = std::min(nl, nr) & ~1;
        if (N < 2 || N < (m_shape == EShape::Arc ? m_u / 2 : m_u))
            return false;
        // 8. The span at the last row and the branches' middle row.
        const int spanLeft = Start(m_left, N - 1);
        const int spanRight = End(m_right, N - 1);
        const int span = spanRight - spanLeft;
        const bool spanFits =
            m_shape == EShape::Arc ? span >= m_v && span <= 4 * m_v : span >= m_v / 2 && span <= 3 * m_v;
        // The apex must lie strictly between the outer edges of the last row, so two branches
        // leaning to the same side are refused.
        if (!spanFits || ax <= spanLeft || ax >= spanRight)
            return false;
        const int middleRow = top ? y + N / 2 : y - N / 2;
        if (middleRow < m_window.top || middleRow > m_window.bottom)
            return false;
        // 9. Symmetry and monotony.
        const int centre = m_shape == EShape::Arc ? (spanLeft + spanRight) / 2 : ax;
        int symmetric = 0;
        int leftMonotony = 0;
        int rightMonotony = 0;
        // A step outward earns 8 per column, a level row 1, and a step inward costs 10 per column.
        // Over 10 rows the sum must reach 20: a vertical edge gets only 9, while two one-column
        // steps outward and seven level rows get 23.
        const auto step = [](int outward) { return outward == 0 ? 1 : (outward > 0 ? 8 * outward : 10 * outward); };
        for (int k = 0; k < N; ++k) {
            const int lw = centre - Start(m_left, k);
            const int rw = End(m_right, k) - centre;
            // A row counts as symmetric when neither half is twice as wide as the other or more,
            // and over half the rows must count. An arc is measured from the middle of its span, a
            // wedge from its apex.
            symmetric += lw < 2 * rw && rw < 2 * lw ? 1 : 0;
            if (k > 0) {
                leftMonotony += step(Start(m_left, k - 1) - Start(m_left, k));
                rightMonotony += step(End(m_right, k) - End(m_right, k - 1));
            }
        }
        if (symmetric <= N / 2 || leftMonotony < 2 * N || rightMonotony < 2 * N)
            return false;
        // 10. Divergence; 11. thickness from the first differing row.
        int differing = 0;
        int firstDiffering = -1;
        for (int k = 0; k < N; ++k) {
            // Each row gives up to two differences, one per edge. Where both branches still follow
            // the same run it gives none, so the first row with a difference marks where the
            // stroke divides.
            const int d = (Start(m_left, k) != Start(m_right, k) ? 1 : 0) + (End(m_left, k) != End(m_right, k) ? 1 : 0);
            differing += d;
            if (d > 0 && firstDiffering < 0)
                firstDiffering = k;
        }
        // For 10 rows, 6 differing edges out of 20 are enough.
        shape.diverges = 5 * differing >= 3 * N;
        if (firstDiffering >= 0) {
            int leftSum = 0;
            int rightSum = 0;
            for (int k = firstDiffering; k < N; ++k) {
                leftSum += End(m_left, k) - Start(m_left, k);
                rightSum += End(m_right, k) - Start(m_right, k);
            }
            const int rows = N - firstDiffering;
            // The mean run length from the dividing row on, rounded down: 7 columns over 2 rows
            // give 15 / 4 = 3. If the branches never differ, both thicknesses stay 0.
            shape.leftThickness = (2 * leftSum + 1) / (2 * rows);
            shape.rightThickness = (2 * rightSum + 1) / (2 * rows);
        }
        shape.apexX = ax;
        shape.apexY = y;
        shape.rows = N;
        shape.span = span;
        shape.box = MakeRect16(spanLeft, top ? y : y - N, spanRight, top ? y + N : y);
        return true;
    }

    // Rows away from the apex while the stroke goes on; the next column is
    // the one of the run's outer third reaching furthest onward.
    bool TraceBranch(int ax, int y, TWorkSpan& branch, bool leftSide, int& rows)
    {
        const bool top = m_side == 0;
        const int L2 = 2 * m_v;
        const int L3 = 3 * m_v;
        const int height = m_window.bottom - m_window.top;
        int x = ax;
        SArcRun previous;
        rows = 0;
        for (int k = 0;; ++k) {
            // A branch with more rows than the window is high refuses the candidate, whereas
            // running out of ink is the normal end and answers true.
            if (k > height)
                return false;
            const int r = top ? y + k : y - k;
            SArcRun run;
            if (!RowRun(x, r, run))
                return true;
            if (run.Length() > L2) {
                if (k == 0)
                    return true;
                // A run wider than 2v is replaced by the one before it, so the branch carries on
                // across a crossing line. The first row has no predecessor, so there the branch
                // ends with no rows, which Trace then refuses.
                run = previous;
            }
            // Room for this row, checked before it is stored.
            if (!branch.Holds(2 * k + 2))
                return false;
            branch.data[2 * k] = static_cast<std::int16_t>(run.start);
            branch.data[2 * k + 1] = static_cast<std::int16_t>(run.end);
            rows = k + 1;
            previous = run;
            // For a run from 30 to 39 the left branch looks at columns 30 to 33 and the right one
            // at 36 to 39. Staying in the outer third keeps each branch on its own side where the
            // two still share a run.
            const int from = leftSide ? run.start : run.start + 2 * run.Length() / 3;
            const int to = leftSide ? run.start + run.Length() / 3 : run.end;
            int best = -1;
            int bestColumn = leftSide ? from : to;
            for (int c = from; c <= to; ++c) {
                int start = r;
                int end = 0;
                // Columns whose ink is 3v or more high are passed over, so that a tall upright
                // object touching the stroke does not draw the branch away. If no column
                // qualifies, the outermost one is used.
                if (m_page.GetColumnRun(c, start, end) != kRleInkRun || end <= start || end - start >= L3)
                    continue;
                const int reach = ColumnReach(start, end, r, top);
                // Ties keep the outermost column: the leftmost on the left,
                // the rightmost on the right.
                if (reach > best || (reach == best && !leftSide)) {
                    best = reach;
                    bestColumn = c;
                }
            }
            x = bestColumn;
        }
    }

    const CRlePage& m_page;
    const CPageRecognizer& m_recognizer;
    TRect16 m_window;
    int m_u;
    int m_v;
    TWorkSpan m_left;
    TWorkSpan m_right;
    int m_side;
    EShape m_shape;
};

int FindColumnReach(const CRlePage& page, int first, int end, int y, int maximum, bool down)
{
    const int middle = (first + end) / 2;
    // Only a reach above 0 replaces the default, so the run's first column is returned when no
    // probe succeeds. That also covers a run of one column, for which the loop does not run at
    // all.
    int best = 0;
    int bestColumn = first;
    const auto probe = [&](int c) {
        int start = y;
        int stop = 0;
        if (page.GetColumnRun(c, start, stop) != kRleInkRun || stop <= start || stop - start >= maximum)
            return;
        const int reach = ColumnReach(start, stop, y, down);
        if (reach > best) {
            best = reach;
            bestColumn = c;
        }
    };
    // Probes from the middle outwards, and a tie keeps the earlier column, so the one nearest the
    // middle wins. For a run of 10 to 20 it looks at columns 11 to 19.
    for (int i = 0; i < (end - first) / 2; ++i) {
        probe(middle - i);
        probe(middle + i);
    }
    return bestColumn;
}

} // namespace

int CPageRecognizer::FindColumnReachDown(int first, int end, int y, int maximum) const
{
    return FindColumnReach(m_rlePage, first, end, y, maximum, true);
}

int CPageRecognizer::FindColumnReachUp(int first, int end, int y, int maximum) const
{
    return FindColumnReach(m_rlePage, first, end, y, maximum, false);
}

// Accepts an arc only when its branches part, neither is more than twice as thick as the other,
// and a dot is found between them. The box and thicknesses are written only when it returns 1.
int CPageRecognizer::MatchArc(const TRect16& window, int u, int v, TWorkSpan left, TWorkSpan right, int side,
                              TRect16& box, int& leftThickness, int& rightThickness) const
{
    CArcTracer tracer(m_rlePage, *this, window, u, v, left, right, side, EShape::Arc);
    return tracer.Search([&](const SArcShape& shape) {
        if (!shape.diverges)
            return -1;
        const int l = shape.leftThickness;
        const int r = shape.rightThickness;
        if (2 * l < r || 2 * r < l)
            return -1;
        // The dot under (over) the crown, between the branches.
        const int N = shape.rows;
        // R is half the rows, made even, and kd lies midway between it and the last row: 16 rows
        // give 8 and 11, 10 rows give 6 and 7. At that row the inner edges of the branches bound
        // the dot's window.
        int R = N / 2;
        R += R & 1;
        const int kd = (R + N) / 2 - 1;
        const int mid = (shape.box.top + shape.box.bottom) / 2;
        const int dotLeft = CArcTracer::End(tracer.Left(), kd);
        const int dotRight = CArcTracer::Start(tracer.Right(), kd);
        const TRect16 dotWindow =
            side == 0 ? MakeRect16(dotLeft, mid, dotRight, mid + N) : MakeRect16(dotLeft, mid - N, dotRight, mid);
        TRect16 dot{};
        // An empty gap is ruled out before FindDot is called. The two edges were read beforehand
        // because FindDot is handed the same work spans that hold the branches.
        if (dotRight <= dotLeft || FindDot(dotWindow, left, right, 2, shape.span, 0, dot) == 0)
            return -1;
        box = shape.box;
        box.bottom = std::max(box.bottom, dot.bottom);
        leftThickness = l;
        rightThickness = r;
        return 1;
    });
}

// Differs from the arc in asking for two straight branches and no dot. Here too the results are
// written only on success.
int CPageRecognizer::MatchWedge(const TRect16& window, int u, int v, TWorkSpan left, TWorkSpan right, int side,
                                TRect16& box, int& leftThickness, int& rightThickness) const
{
    CArcTracer tracer(m_rlePage, *this, window, u, v, left, right, side, EShape::Wedge);
    const int W = window.right - window.left;
    return tracer.Search([&](const SArcShape& shape) {
        if (!tracer.IsStraight(tracer.Left(), shape, true) || !tracer.IsStraight(tracer.Right(), shape, false))
            return -1;
        // The shape may be at most one and a half times as wide as the window: 60 columns for a
        // window of 40.
        if (shape.box.right - shape.box.left > W + W / 2)
            return -1;
        box = shape.box;
        // A wedge whose branches hardly part is still accepted, but its thickness is reported as
        // -1 because the two strokes could not be measured apart.
        leftThickness = shape.diverges ? shape.leftThickness : -1;
        rightThickness = shape.diverges ? shape.rightThickness : -1;
        return 1;
    });
}

} // namespace ov
