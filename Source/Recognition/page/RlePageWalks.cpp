// The run walks of CRlePage: runs of a row or column inside intervals, box
// growing and vertical line tracing (see RlePage.h).

#include "Recognition/page/RlePage.h"

#include <algorithm>

namespace ov {

namespace {

// The run of a line through p: kind and bounds.
struct SRun {
    int kind = kRlePaperRun;
    // Bounds are half-open: start is the first position of the run and end the one after its last.
    int start = 0;
    int end = 0;
    int Length() const { return end - start; }
};

} // namespace

// `count` goes in as the capacity of `runs` and comes back as the number written. Intervals are
// inclusive first/last pairs in ascending order. Runs are stored whole, not cut to the interval
// they were met in. When the buffer is full the answer is 0 and `count` keeps its old value,
// though `runs` has already been written to.
int CRlePage::CollectRowRuns(const std::int32_t* intervals, int intervalCount, int y, std::uint64_t* runs,
                             int& count, int kind) const
{
    const std::uint16_t* record = GetRowRecord(y);
    const int width = GetWidth();
    const int capacity = count;
    int written = 0;
    if (intervalCount > 0 && record != nullptr) {
        int b = intervals[0];
        for (int i = 0; i < intervalCount; ++i) {
            // b stands at the end of the last run read, so a run spanning two intervals is stored
            // once: with intervals 5-8 and 12-20 and a run over 6-14, the second interval resumes
            // at 15.
            b = std::max(b, intervals[2 * i]);
            const int last = intervals[2 * i + 1];
            while (b <= last && b >= 0 && b < width) {
                int start = b;
                int end = b;
                if (FindRun(start, end, record, width) == kind) {
                    if (written >= capacity)
                        return 0;
                    // The first column goes in the low 32 bits and the last one, inclusive, in the
                    // high 32 bits: a run [10, 15) is stored as 10 and 14.
                    runs[written++] = std::uint32_t(start) | std::uint64_t(std::uint32_t(end - 1)) << 32;
                }
                b = end;
            }
        }
    }
    count = written;
    return 1;
}

// Spans are appended, so what `runs` already holds stays. They are inclusive and cut to the
// window's rows; the window's columns play no part beyond the test for an empty window.
void CRlePage::CollectColumnRuns(const std::int32_t* intervals, int intervalCount, int x, std::vector<TRunSpan>& runs,
                                 const CBox& window, int kind, bool widen) const
{
    const std::uint16_t* record = GetColumnRecord(x);
    if (record == nullptr || intervalCount <= 0)
        return;
    const int height = GetHeight();
    int top = window.y;
    int end = window.y + window.height;
    // An empty window stands for no clipping at all, so the whole column is taken.
    if (window.width == 0 || window.height == 0) {
        top = 0;
        end = height;
    }
    int d = widen ? std::max(intervals[0] - 1, 0) : intervals[0];
    for (int i = 0; i < intervalCount; ++i) {
        int first = intervals[2 * i];
        int last = intervals[2 * i + 1];
        // One row more on each side, kept on the page, also finds runs that meet an interval taken
        // from a neighbouring column only at a corner: 10-14 is searched as 9-15.
        if (widen) {
            first = std::max(first - 1, 0);
            last = std::min(last + 1, height - 1);
        }
        first = std::max(first, top);
        last = std::min(last, end - 1);
        if (first > last)
            continue;
        d = std::max(d, first);
        while (d >= 0 && d < height) {
            int start = d;
            int stop = d;
            if (FindRun(start, stop, record, height) == kind) {
                // With window rows [20, 40) a run [15, 30) becomes the span 20-29.
                const TRunSpan span{std::max(top, start), std::min(stop, end) - 1};
                if (span.first <= span.last)
                    runs.push_back(span);
            }
            // The break leaves d inside the run that passes the interval, so a run reaching into
            // the next interval is appended again for that one.
            if (last < stop)
                break;
            d = stop;
        }
    }
}

namespace {

// Column x clear over rows top..bottom: its paper run through top reaches
// past bottom.
bool ColumnClear(const CRlePage& page, int x, int top, int bottom)
{
    // `bottom` is inclusive and the run's end exclusive, hence the strict comparison: rows 10-20
    // are clear when the paper run ends at 21 or later. A column off the page does not count as
    // clear.
    int start = top;
    int end = 0;
    return x >= 0 && x < page.GetWidth() && page.GetColumnRun(x, start, end) == kRlePaperRun && start <= top
           && end > bottom;
}

bool RowClear(const CRlePage& page, int y, int left, int right)
{
    int start = left;
    int end = 0;
    return y >= 0 && y < page.GetHeight() && page.GetRowRun(start, end, y) == kRlePaperRun && start <= left
           && end > right;
}

SRun RowRun(const CRlePage& page, int x, int y)
{
    SRun run;
    run.start = x;
    run.kind = page.GetRowRun(run.start, run.end, y);
    return run;
}

SRun ColumnRun(const CRlePage& page, int x, int y)
{
    SRun run;
    run.start = y;
    run.kind = page.GetColumnRun(x, run.start, run.end);
    return run;
}

} // namespace

// The box's edges are inclusive and it stops beside the first clear column or at the page edge.
// Its rows stay fixed, so the two directions do not affect each other.
int CRlePage::GrowBoxSideways(CShortRect& box) const
{
    while (box.right < GetWidth() - 1 && !ColumnClear(*this, box.right + 1, box.top, box.bottom))
        ++box.right;
    while (box.left > 0 && !ColumnClear(*this, box.left - 1, box.top, box.bottom))
        --box.left;
    return 1;
}

// Columns grow first, so the row tests use the widened left and right; the columns are not tested
// again for rows added later. A side stops growing when its extent equals `limit`, and the answer
// is 1 only if both extents stayed below it.
int CRlePage::GrowBoxToClearLines(CShortRect& box, int limit) const
{
    while (box.right - box.left < limit && box.right < GetWidth() - 1
           && !ColumnClear(*this, box.right + 1, box.top, box.bottom))
        ++box.right;
    while (box.right - box.left < limit && box.left >= 1 && !ColumnClear(*this, box.left - 1, box.top, box.bottom))
        --box.left;
    while (box.bottom - box.top < limit && box.top > 0 && !RowClear(*this, box.top - 1, box.left, box.right))
        --box.top;
    while (box.bottom - box.top < limit && box.bottom < GetHeight() - 1
           && !RowClear(*this, box.bottom + 1, box.left, box.right))
        ++box.bottom;
    return box.bottom - box.top < limit && box.right - box.left < limit ? 1 : 0;
}

// Adds rows until one is clear from the left edge past the right edge, where a single ink run
// shorter than `shortInk` is overlooked. A box whose left edge is off the page is left as it is.
int CRlePage::GrowBoxDownward(CShortRect& box, int shortInk) const
{
    if (box.left < 0 || box.left >= GetWidth())
        return 1;
    while (box.bottom < GetHeight() - 1) {
        const int y = box.bottom + 1;
        const SRun run = RowRun(*this, box.left, y);
        bool stop = false;
        if (run.kind == kRlePaperRun) {
            if (run.end > box.right) {
                stop = true;
            } else {
                const SRun ink = RowRun(*this, run.end, y);
                // For columns 10-50 and shortInk 4, paper [10, 30), ink [30, 33) and paper [33,
                // 60) end the growth, since 60 lies beyond 50.
                if (ink.Length() < shortInk)
                    stop = RowRun(*this, ink.end, y).end > box.right;
            }
        } else if (run.Length() < shortInk) {
            const SRun after = RowRun(*this, run.end, y);
            stop = after.kind == kRlePaperRun && after.end > box.right;
        }
        if (stop)
            break;
        ++box.bottom;
    }
    return 1;
}

// Here the box's right and bottom are exclusive, unlike in the growing methods. The answer is 1
// even when no line is found; both ends are then default points.
int CRlePage::TraceVerticalLine(const CShortRect& box, int gapLimit, TLinePoint& topEnd, TLinePoint& bottomEnd) const
{
    const int u = GetUnit();
    const int sixth = GetSixth();
    // About three quarters of GetSixth(): 40 gives 30.
    const int threshold = sixth - (sixth >> 2);
    const int width = GetWidth();
    const int height = GetHeight();
    const int top = box.top;
    const int bottom = box.bottom;

    // 1. The longest ink run that covers the box, or starts or ends inside
    //    it with more of it inside than outside.
    int bestLength = 0;
    int column = 0;
    int s = 0;
    int e = 0;
    for (int x = std::max<int>(box.left, 0); x < box.right && x < width; ++x) {
        int position = std::max(top, 0);
        while (position < bottom && position < height) {
            const SRun run = ColumnRun(*this, x, position);
            position = run.end;
            if (run.kind != kRleInkRun)
                continue;
            int end = run.end;
            // Only half of what hangs out below counts: with bottom 100 an end at 140 becomes 120.
            // If this run wins, e lies inside the ink, and the gap test below it finds no paper to
            // bridge.
            if (run.start > top && end > bottom)
                end = (end + bottom) >> 1;
            const int length = end - run.start;
            // Strictly longer wins, so among equal runs the leftmost column and then the topmost
            // run is kept.
            if (length <= bestLength)
                continue;
            const bool covers = run.start <= top && end >= bottom;
            const bool startsInside = run.start > top && run.start < bottom && bottom - run.start > end - bottom;
            const bool endsInside = end > top && end < bottom && end - top > top - run.start;
            if (covers || startsInside || endsInside) {
                bestLength = length;
                column = x;
                s = run.start;
                e = end;
            }
        }
    }
    if (bestLength == 0) {
        topEnd = TLinePoint();
        bottomEnd = TLinePoint();
        return 1;
    }

    // 2. Short gaps above and below, bridged when the ink beyond is long
    //    enough.
    if (gapLimit >= 1) {
        // A quarter of the line's length, but not less than a quarter of two units: a line of 100
        // rows asks for more than 25 rows of ink beyond the gap.
        const int enough = std::max(2 * u, e - s) >> 2;
        if (s > 0) {
            const SRun gap = ColumnRun(*this, column, s - 1);
            if (gap.kind == kRlePaperRun && gap.end == s && gap.Length() < gapLimit && gap.start > 0) {
                const SRun ink = ColumnRun(*this, column, gap.start - 1);
                if (ink.kind == kRleInkRun && ink.Length() > enough)
                    s = ink.start;
            }
        }
        if (e < height) {
            const SRun gap = ColumnRun(*this, column, e);
            if (gap.kind == kRlePaperRun && gap.start == e && gap.Length() >= 1 && gap.Length() < gapLimit
                && gap.end < height) {
                const SRun ink = ColumnRun(*this, column, gap.end);
                if (ink.kind == kRleInkRun && ink.Length() > enough)
                    e = ink.end;
            }
        }
    }

    // 3. and 4. Follow the ends into neighbouring columns while the line
    //    leans: a neighbour's run (or the one two columns over, when it
    //    reaches more than the threshold further) that goes on beyond the
    //    end.
    struct SCandidate {
        int x = 0;
        int step = 0;
        SRun run;
    };
    // Takes the longer of the two sides' candidates, the left one on a tie. The column two over is
    // looked at only when the adjacent one has ink in this row. step is the distance moved, 0 when
    // neither side has ink.
    auto choose = [&](int c, int row, bool upward) {
        SCandidate best;
        for (const int side : {-1, 1}) {
            const SRun near = ColumnRun(*this, c + side, row);
            if (near.kind != kRleInkRun)
                continue;
            SCandidate candidate{c + side, 1, near};
            const SRun far = ColumnRun(*this, c + 2 * side, row);
            if (far.kind == kRleInkRun
                && (upward ? far.start < near.start - threshold : far.end > near.end + threshold))
                candidate = {c + 2 * side, 2, far};
            if (best.step == 0 || candidate.run.Length() > best.run.Length())
                best = candidate;
        }
        return best;
    };
    int topColumn = column;
    for (;;) {
        const SCandidate candidate = choose(topColumn, s, true);
        if (candidate.step == 0)
            break;
        // With threshold 30 a step of one needs a run longer than 30 that overlaps the line by
        // more than 7 rows, a step of two longer than 60 and more than 15. Each accepted run
        // starts strictly higher, so the loop ends.
        const int reach = threshold << (candidate.step - 1);
        if (candidate.run.start >= s || candidate.run.Length() <= reach || candidate.run.end - s <= (reach >> 2))
            break;
        topColumn = candidate.x;
        s = candidate.run.start;
    }
    int bottomColumn = column;
    for (;;) {
        // e is exclusive, so the line's last ink row is e - 1.
        const SCandidate candidate = choose(bottomColumn, e - 1, false);
        if (candidate.step == 0)
            break;
        const int reach = threshold << (candidate.step - 1);
        if (candidate.run.end <= e || candidate.run.Length() <= reach || e - candidate.run.start <= (reach >> 2))
            break;
        bottomColumn = candidate.x;
        e = candidate.run.end;
    }
    // The top point holds the first row of the line, the bottom point the row after its last.
    topEnd = {static_cast<std::int16_t>(topColumn), static_cast<std::int16_t>(s)};
    bottomEnd = {static_cast<std::int16_t>(bottomColumn), static_cast<std::int16_t>(e)};
    return 1;
}

} // namespace ov
