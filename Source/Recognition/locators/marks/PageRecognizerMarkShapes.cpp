// Three shape tests of the mark pass: the accent (a horizontal wedge
// opening to the left, traced from its tip along both arms), the down-bow
// (a bar with a leg down from each end, found from the window's row and
// column profiles) and the tenuto (a short line, a band of the row
// profile checked for its length, its overhang and its clean edges).

#include "Recognition/PageRecognizer.h"

#include "Recognition/ShortRect.h"
#include "Recognition/locators/ProfileView.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// A run of equal pixels along a row or a column, end exclusive, so rows 10 to 13 give start 10,
// end 14 and a length of 4.
struct SMarkRun {
    int start = 0;
    int end = 0;
    int Length() const { return end - start; }
};

// Start goes in as the queried pixel and comes back as the run's left end, which is what makes x -
// run.start a usable reach. False on paper or an empty run; the values in run must not be used
// then.
bool MarkRowRun(const CRlePage& page, int x, int y, SMarkRun& run)
{
    run.start = x;
    return page.GetRowRun(run.start, run.end, y) == kRleInkRun && run.end > run.start;
}

bool MarkColumnRun(const CRlePage& page, int x, int y, SMarkRun& run)
{
    run.start = y;
    return page.GetColumnRun(x, run.start, run.end) == kRleInkRun && run.end > run.start;
}

// One arm of an accent traced leftward from the tip: in each column the
// row (of the upper or lower half of the current run) whose row run
// reaches furthest left, its column run stored when it is thin. The number
// of columns, or -1 when there are more than `limit`.
int TraceAccentArm(const CRlePage& page, int tipColumn, int tipRow, bool upper, int Hw, int limit, TWorkSpan arm)
{
    // The seed has no height, so in the tip column tipRow alone is tried; from the next column on
    // the search follows the run stored last.
    SMarkRun current{tipRow, tipRow};
    int columns = 0;
    for (int x = tipColumn; x >= 0; --x) {
        const int middle = (current.start + current.end) / 2;
        // Both halves include the middle row. The lower half also tries current.end, the row just
        // past the ink, so a falling arm can step down a row from one column to the next.
        const int from = upper ? current.start : middle;
        const int to = upper ? middle : current.end;
        int bestRow = -1;
        int bestReach = -1;
        for (int y = from; y <= to; ++y) {
            SMarkRun run;
            // A row run of twice the window height or more belongs to a long line crossing the
            // arm, and following it would lead the trace away.
            if (!MarkRowRun(page, x, y, run) || run.Length() >= 2 * Hw)
                continue;
            const int reach = x - run.start;
            // On equal reach the upper arm keeps the first row and the lower arm takes the last,
            // so both lean to the outer side of the wedge.
            if (reach > bestReach || (!upper && reach == bestReach)) {
                bestReach = reach;
                bestRow = y;
            }
        }
        SMarkRun column;
        // A gap or a thick column ends the arm without failing it; the columns stored so far
        // count. With Hw 40, a column run of 20 rows stops the trace.
        if (bestRow < 0 || !MarkColumnRun(page, x, bestRow, column) || column.Length() >= Hw / 2)
            break;
        // A span without room for another pair gives -1 as well, so nothing is written past its
        // end.
        if (columns >= limit || !arm.Holds(2 * columns + 2))
            return -1;
        arm.data[2 * columns] = static_cast<std::int16_t>(column.start);
        arm.data[2 * columns + 1] = static_cast<std::int16_t>(column.end);
        ++columns;
        current = column;
    }
    return columns;
}

// Column k counts leftward from the tip, which is k = 0; its run lies in entries 2k and 2k + 1, as
// TraceAccentArm stores it.
int ArmStart(const TWorkSpan& arm, int k)
{
    return arm.data[2 * k];
}

int ArmEnd(const TWorkSpan& arm, int k)
{
    return arm.data[2 * k + 1];
}

// Whether at least three quarters of the arm's A columns hold the
// reference line from the tip to the mean middle of its last two columns.
bool IsStraightArm(const TWorkSpan& arm, int A, int tipRow)
{
    // Reads columns A - 2 and A - 1, so A must be at least 2; AcceptAccent checks that before it
    // calls here.
    const int m = ((ArmStart(arm, A - 2) + ArmEnd(arm, A - 2)) / 2 + (ArmStart(arm, A - 1) + ArmEnd(arm, A - 1)) / 2) / 2;
    int held = 0;
    for (int k = 0; k < A; ++k) {
        // With tipRow 100, m 80 and A 10, column 3 expects row 94 and column 5 row 90. By the last
        // line, 8 of the 10 columns must then hold their row.
        const int row = tipRow + k * (m - tipRow) / A;
        held += row >= ArmStart(arm, k) && row <= ArmEnd(arm, k) ? 1 : 0;
    }
    return 4 * held >= 3 * A;
}

} // namespace

namespace {

// The tests of an accent's two arms of a and b columns from the tip.
bool AcceptAccent(const TRect16& window, int v, const TWorkSpan& upper, const TWorkSpan& lower, int a, int b,
                  int tipColumn, int tipRow, TRect16& box)
{
    // Arms of equal length may be one stroke traced twice. Of the 2a run ends, at least two thirds
    // of a must differ: with a = 12, 8 of 24.
    if (a == b) {
        int differing = 0;
        for (int k = 0; k < a; ++k) {
            differing += ArmStart(upper, k) != ArmStart(lower, k) ? 1 : 0;
            differing += ArmEnd(upper, k) != ArmEnd(lower, k) ? 1 : 0;
        }
        if (3 * differing < 2 * a)
            return false;
    }
    if (a > 2 * b || b > 2 * a)
        return false;
    // The shorter arm, rounded down to an even count, sets the length for the tests below, so 13
    // and 15 columns give 12 and reads stay inside both arms.
    const int A = std::min(a, b) & ~1;
    // With v = 16 the length must lie between 12 and 48 columns.
    if (A < 2 || A < v - v / 4 || A > 3 * v)
        return false;
    // The wedge may stick out of the window at either side, but its middle column must lie inside.
    if (tipColumn - A > window.right || tipColumn - A / 2 < window.left || tipColumn - A / 2 >= window.right)
        return false;
    // Rows grow downward, so the upper arm's top edge must have strictly smaller rows at the
    // middle and again at the far end; the lower arm's bottom edge is the mirror case.
    if (!(ArmStart(upper, 0) > ArmStart(upper, A / 2) && ArmStart(upper, A / 2) > ArmStart(upper, A - 1)))
        return false;
    if (!(ArmEnd(lower, 0) < ArmEnd(lower, A / 2) && ArmEnd(lower, A / 2) < ArmEnd(lower, A - 1)))
        return false;
    // Steps away from the axis earn points by their height, flat steps 2, and steps back cost more
    // than the same step out earns. With A = 12 there are 11 steps and the score must pass 36: all
    // flat gives 22 and fails, while two one-row rises and nine flat steps give 42 for the upper
    // arm.
    int upperScore = 0;
    int lowerScore = 0;
    for (int k = 1; k < A; ++k) {
        const int rise = ArmStart(upper, k - 1) - ArmStart(upper, k);
        upperScore += rise > 0 ? 12 * rise : (rise == 0 ? 2 : 14 * rise);
        const int drop = ArmEnd(lower, k) - ArmEnd(lower, k - 1);
        lowerScore += drop > 0 ? 11 * drop : (drop == 0 ? 2 : 12 * drop);
    }
    if (upperScore <= 3 * A || lowerScore <= 3 * A)
        return false;
    if (!IsStraightArm(upper, A, tipRow) || !IsStraightArm(lower, A, tipRow))
        return false;
    box = MakeRect16(tipColumn - A, ArmStart(upper, A - 1), tipColumn, ArmEnd(lower, A - 1));
    return true;
}

} // namespace

// Walks down the window's middle column run by run. An ink run there may be part of a wedge: it is
// followed right to the tip, both arms are traced back from the tip, and AcceptAccent judges them.
// The first accepted wedge ends the search with 1. The upper arm is kept in buffer5 and the lower
// in buffer4, so the two spans must not overlap.
int CPageRecognizer::MatchAccent(const TRect16& window, int u, int v, TWorkSpan buffer4, TWorkSpan buffer5,
                                 TRect16& box) const
{
    const CRlePage& page = m_rlePage;
    const int W = window.right - window.left;
    const int Hw = window.bottom - window.top;
    const int xm = (window.left + window.right) / 2;
    if (W <= 0 || Hw <= 0)
        return 0;
    int y = window.top;
    for (;;) {
        SMarkRun candidate;
        candidate.start = y;
        const int answer = page.GetColumnRun(xm, candidate.start, candidate.end);
        // An empty run would leave y where it is and the loop would never end.
        if (candidate.end <= candidate.start)
            return 0;
        y = candidate.end;
        if (answer != kRleInkRun) {
            if (y >= window.bottom)
                return 0;
            continue;
        }
        const int ys = candidate.start;
        const int ye = candidate.end;
        // A run that reaches the window's bottom is still tried, and the search stops after it.
        const bool last = ye >= window.bottom;
        SMarkRun row;
        // The run must start inside the window but may end up to u rows below it. A row run longer
        // than twice the window's width marks a long line instead of an arm.
        if (ys >= window.top && ye <= window.bottom + u && MarkRowRun(page, xm, ys, row) && row.Length() <= 2 * W) {
            // The tip: followed rightward along the run reaching furthest.
            int h = (ys + ye) / 2;
            int tipRow = h;
            int x = xm;
            // In each column the row whose run goes furthest right becomes the next row to follow.
            // The loop stops at the first column where that row is paper or lies on a long line,
            // so x - 1 is the last column followed.
            for (;; ++x) {
                SMarkRun across;
                const bool black = MarkRowRun(page, x, h, across);
                if (black && across.Length() > 2 * W)
                    break;
                SMarkRun column;
                if (!black || !MarkColumnRun(page, x, h, column))
                    break;
                int r1 = -1;
                int r2 = -1;
                int best = -1;
                for (int r = column.start; r <= column.end; ++r) {
                    SMarkRun reach;
                    if (!MarkRowRun(page, x, r, reach) || reach.Length() >= 2 * Hw)
                        continue;
                    if (reach.end - x > best) {
                        best = reach.end - x;
                        r1 = r2 = r;
                    } else if (reach.end - x == best) {
                        r2 = r;
                    }
                }
                const int middle = (column.start + column.end) / 2;
                // Of the first and last rows with the best reach, the one nearer the run's middle
                // is taken, to stay on the stroke's axis: for 47 and 52 around 50 it is 52. A tie
                // goes to the upper row.
                if (r1 >= 0)
                    h = std::abs(r2 - middle) < std::abs(r1 - middle) ? r2 : r1;
                // The tip's row is the middle of the last column run, not the row followed.
                tipRow = middle;
            }
            const int tipColumn = x - 1;
            const int a = TraceAccentArm(page, tipColumn, tipRow, true, Hw, 2 * W, buffer5);
            const int b = a < 0 ? -1 : TraceAccentArm(page, tipColumn, tipRow, false, Hw, 2 * W, buffer4);
            if (a > 0 && b > 0 && AcceptAccent(window, v, buffer5, buffer4, a, b, tipColumn, tipRow, box))
                return 1;
        }
        if (last)
            return 0;
    }
}



// Goes through the bands of wide rows from the window's bottom up. For each band it finds the
// bar's ends, then a leg near each end, then checks that nothing else hangs between the legs. A
// band that fails a test is skipped and the search goes on above it. buffer5 keeps the row profile
// through the whole loop, so the column profiles need buffer4.
int CPageRecognizer::MatchDownBow(const TRect16& window, int v, TWorkSpan buffer4, TWorkSpan buffer5,
                                  TRect16& box) const
{
    const CRlePage& page = m_rlePage;
    const int W = window.right - window.left;
    const int H = window.bottom - window.top;
    if (W <= 0 || H <= 0 || !buffer5.Holds(H))
        return 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    page.RowProfile(CShortRect{window.left, window.top, window.right, window.bottom}, minimum, maximum, mean,
                    buffer5.data);
    const std::int16_t* rows = buffer5.data;
    // A third of the window's width is added at each side, within the page, so that the ends of a
    // bar wider than the window can be seen.
    const int wideLeft = std::max(0, window.left - W / 3);
    const int wideRight = std::min(GetPageWidth(), window.right + W / 3);
    for (int i = H - 1; i >= 0; --i) {
        if (rows[i] < W / 2)
            continue;
        int j = i;
        while (j > 0 && rows[j - 1] >= W / 2)
            --j;
        // The band is measured from the row above it to its last row. With the window's top at 100
        // and wide rows 10 to 13, tb is 109, lowest 113 and hb 4, the band's height.
        const int tb = window.top + std::max(j - 1, 0);
        const int lowest = window.top + i;
        const int hb = lowest - tb;
        // Row j - 1 is already known to be narrow or outside the window, so the loop's own step
        // may pass it.
        i = j - 1;
        if (hb <= 0 || !buffer4.Holds(wideRight - wideLeft))
            continue;
        page.ColumnProfile(CShortRect{static_cast<std::int16_t>(wideLeft), static_cast<std::int16_t>(tb),
                                      static_cast<std::int16_t>(wideRight), static_cast<std::int16_t>(lowest)},
                           minimum, maximum, mean, buffer4.data);
        const std::int16_t* columns = buffer4.data;
        const int middle = (wideRight - wideLeft) / 2;
        int lb = wideLeft;
        // From the middle outward, the bar ends at the first column with ink in less than half its
        // height. If the middle column itself is that thin, both ends fall together and the width
        // test rejects the band.
        for (int c = middle; c >= 0; --c) {
            if (2 * columns[c] < hb) {
                lb = wideLeft + c;
                break;
            }
        }
        int rb = wideRight;
        for (int c = middle; c < wideRight - wideLeft; ++c) {
            if (2 * columns[c] < hb) {
                rb = wideLeft + c;
                break;
            }
        }
        // Still at wideLeft, the bar has no end found inside the widened window, as with a staff
        // line or a beam running on.
        if (lb == wideLeft || rb - lb < v)
            continue;
        const int barMiddle = (tb + lowest) / 2;
        // A leg is a column run through the bar's middle row that ends more than twice the bar's
        // height below tb: with tb 109 and hb 4, at 118 or lower.
        const auto leg = [&](int x, int& bottom) {
            SMarkRun run;
            if (!MarkColumnRun(page, x, barMiddle, run) || run.end - tb <= 2 * hb)
                return false;
            bottom = run.end;
            return true;
        };
        int leftLeg = -1;
        int leftBottom = 0;
        // Legs are sought in the outer quarter at each end, from the inside out. For a bar from
        // 200 to 220 these are columns 205 down to 200 and 215 up to 219.
        for (int x = lb + (rb - lb) / 4; x >= lb && leftLeg < 0; --x) {
            if (leg(x, leftBottom))
                leftLeg = x;
        }
        int rightLeg = -1;
        int rightBottom = 0;
        for (int x = rb - (rb - lb) / 4; x < rb && rightLeg < 0; ++x) {
            if (leg(x, rightBottom))
                rightLeg = x;
        }
        if (leftLeg < 0 || rightLeg < 0)
            continue;
        // Between the legs the ink must stay close to the bar, so a stem or a filled shape rejects
        // the band. Columns without ink at the middle row pass.
        bool clean = true;
        for (int x = leftLeg + 1; x < rightLeg && clean; ++x) {
            SMarkRun run;
            if (MarkColumnRun(page, x, barMiddle, run))
                clean = run.end <= tb + 2 * hb && run.start >= tb - hb;
        }
        if (!clean)
            continue;
        box = MakeRect16(lb, tb, rb, std::max(leftBottom, rightBottom));
        return 1;
    }
    return 0;
}

// Side 1 scans the window downward and other values upward, so for windows below and above a group
// the line nearest the group is tried first. buffer5 keeps the row profile during the scan, while
// buffer4 is refilled for each band.
int CPageRecognizer::MatchTenuto(const TRect16& window, int u, int v, TWorkSpan buffer4, TWorkSpan buffer5,
                                 TRect16& box, int side) const
{
    const CRlePage& page = m_rlePage;
    // Half of v is both the least ink of a line's row and the widening at each side; J is the
    // slack for overhang and stray ink. With v = 16 they are 8 and 6.
    const int w2 = v / 2;
    const int J = v / 3 + 1;
    const int left = std::max(0, window.left - w2);
    const int right = std::min(GetPageWidth(), window.right + w2);
    const int width = right - left;
    const int H = window.bottom - window.top;
    if (width <= 0 || H <= 0 || !buffer5.Holds(H) || !buffer4.Holds(width))
        return 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    page.RowProfile(CShortRect{static_cast<std::int16_t>(left), window.top, static_cast<std::int16_t>(right), window.bottom},
                    minimum, maximum, mean, buffer5.data);
    std::int16_t* rows = buffer5.data;
    // Lines crossing the whole window (staff lines, beams) are no tenuto.
    for (int i = 0; i < H; ++i) {
        if (rows[i] >= width - 2)
            rows[i] = 0;
    }
    const bool below = side == 1;
    int i = below ? 0 : H - 1;
    while (below ? i < H : i >= 0) {
        // A band opens on a row with more than w2 ink but is extended over rows with exactly w2
        // too.
        if (rows[i] <= w2) {
            i += below ? 1 : -1;
            continue;
        }
        int j = i;
        while (below ? j + 1 < H && rows[j + 1] >= w2 : j > 0 && rows[j - 1] >= w2)
            j += below ? 1 : -1;
        const int first = std::min(i, j);
        const int last = std::max(i, j);
        // Moved past the band before the tests, so that each continue below goes on to new rows.
        i = below ? last + 1 : first - 1;
        const int n = last - first + 1;
        // A single row is too thin; with u = 12, bands of 2 to 8 rows pass.
        if (n <= 1 || 3 * n > 2 * u)
            continue;
        // Both forms span n rows; below the group the span sits one row higher than the band.
        const int y0 = window.top + (below ? first - 1 : first);
        const int y1 = window.top + (below ? last : last + 1);
        // The line's columns around the column profile's peak.
        page.ColumnProfile(CShortRect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(y0),
                                      static_cast<std::int16_t>(right), static_cast<std::int16_t>(y1)},
                           minimum, maximum, mean, buffer4.data);
        const std::int16_t* columns = buffer4.data;
        // Of the columns with the most ink, the one nearest the window's middle is taken, the left
        // one on a tie.
        int peak = width / 2;
        for (int d = 0; d <= width; ++d) {
            if (width / 2 - d >= 0 && columns[width / 2 - d] == maximum) {
                peak = width / 2 - d;
                break;
            }
            if (width / 2 + d < width && columns[width / 2 + d] == maximum) {
                peak = width / 2 + d;
                break;
            }
        }
        // The line's ends lie where the ink falls to a quarter of the way from minimum to maximum:
        // with 0 and 4, F is 1 and columns with 2 or more belong to it.
        const int F = (maximum + 3 * minimum) / 4;
        int a = peak;
        while (a > 0 && columns[a - 1] > F)
            --a;
        int b = peak;
        while (b + 1 < width && columns[b + 1] > F)
            ++b;
        const int x0 = left + a;
        const int x1 = left + b + 1;
        const int centre = (x0 + x1) / 2;
        const int overLeft = std::max(0, window.left - x0);
        const int overRight = std::max(0, x1 - window.right);
        // With v = 16 the line must be 12 to 32 columns long, centred within the unwidened window
        // and at most J past either side.
        if (x1 - x0 > 2 * v || x1 - x0 < v - v / 4 || centre < window.left || centre >= window.right
            || overLeft > J || overRight > J || overLeft + overRight > 2 * J)
            continue;
        // First the rows through the centre column must not run on past the ends, as a staff line
        // would; then the columns through the middle row must not run on up or down, as a stem
        // would. Places without ink pass.
        bool clean = true;
        for (int y = y0; y <= y1 && clean; ++y) {
            SMarkRun run;
            if (MarkRowRun(page, centre, y, run))
                clean = run.Length() <= 2 * v && run.start >= x0 - J && run.end <= x1 + J;
        }
        const int middleRow = (y0 + y1) / 2;
        for (int x = x0; x <= x1 && clean; ++x) {
            SMarkRun run;
            if (MarkColumnRun(page, x, middleRow, run))
                clean = 3 * run.Length() <= 2 * u && run.start >= y0 - J && run.end <= y1 + J;
        }
        // Corners: the row runs where the line's ends meet its edges.
        const auto corner = [&](int x, int y, bool atTop, bool leftEnd) {
            // The corner pixel's column run leads to the row to test: its first row at the top,
            // the row just past it at the bottom. A corner without ink has nothing running on and
            // passes.
            SMarkRun column;
            if (!MarkColumnRun(page, x, y, column))
                return true;
            SMarkRun run;
            if (!MarkRowRun(page, x, atTop ? column.start : column.end, run))
                return true;
            return leftEnd ? run.start >= x0 - J : run.end <= x1 + J;
        };
        clean = clean && corner(x0, y0, true, true) && corner(x1 - 1, y0, true, false) && corner(x0, y1, false, true)
            && corner(x1 - 1, y1, false, false);
        if (!clean)
            continue;
        // Measured again over the line's own columns, because the earlier profile took in the
        // margins. The mean column must fill more than two thirds of the height: of 4 rows, a mean
        // of 3 passes and 2 fails.
        page.ColumnProfile(CShortRect{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                                      static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)},
                           minimum, maximum, mean, buffer4.data);
        if (2 * (y1 - y0) >= 3 * mean)
            continue;
        box = MakeRect16(x0, y0, x1, y1);
        return 1;
    }
    return 0;
}

} // namespace ov
