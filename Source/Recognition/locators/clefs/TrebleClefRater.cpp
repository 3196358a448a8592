// The treble-clef rater of the page recogniser: the glyph in and around a
// candidate cut from a staff, nine shape features (position and size, the
// ink balance of its halves and in two spaces, the upper loop, the slant of
// the central stroke, the roundness of the lower loop) rated by weighted
// trapezoid rules.

#include "Recognition/PageRecognizer.h"

#include "Recognition/locators/clefs/ClefRaterRules.h"
#include "Recognition/locators/RowRuns.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ov {

// Rates how closely the ink in a candidate box resembles a treble clef. RateTrebleClef masks the
// rows filled by staff lines, finds the glyph's top and bottom, cuts side strokes away, and turns
// what is left into nine values for RateClefFeatures. Three helpers supply the last three values
// by walking page runs for the upper loop, the central stroke and the lower loop. They share the
// row mask, indexed from bandTop rather than from the page top. The candidate enters as the box
// that sets the scale and leaves as the glyph's box, so the helpers must run before it is
// overwritten.
const TClefFeature kTrebleClefRules[kTrebleClefFeatures] = {
    {1.0, -0.5, 0.25, -0.25, 0.05}, // T0 glyph top below the top line, over H (inside a staff)
    {1.0, 0.85, 1.75, 1.0, 1.5}, // T1 glyph height over H
    {1.0, 1.7, 3.66, 2.1, 3.0}, // T2 glyph height over its width
    {1.0, -0.25, 0.24, -0.125, 0.1}, // T3 left/right ink balance
    {1.0, 0.01, 0.52, 0.165, 0.27}, // T4 ink in the top space
    {1.0, 0.22, 0.95, 0.5, 0.8}, // T5 ink in the third space
    {1.25, 0.0, 0.5, 0.1, 0.33}, // T6 upper loop
    {1.5, 0.05, 1.1, 0.25, 0.8}, // T7 central stroke
    {1.5, 0.1, 8.0, 0.75, 8.0}, // T8 lower loop roundness
};
// At a staff start the clef reaches higher above the top line.
const TClefFeature kTrebleClefStartTop = {1.0, -0.4, 0.05, -0.4, -0.2};

namespace {

// A row's runs from x, up to `limit` runs before `end`: colours and bounds.
struct SRowRun {
    bool ink = false;
    int start = 0;
    int end = 0;
};

// Returns how many runs were stored. A run that touches or passes `end` is not stored but sets
// reachedEnd, so white reaching the right edge never adds to the count that callers compare.
int RowRuns(const CRlePage& page, int x, int y, int end, SRowRun* runs, int limit, bool& reachedEnd)
{
    int count = 0;
    reachedEnd = false;
    while (x < end && count < limit) {
        int start = x;
        int stop = 0;
        const int kind = page.GetRowRun(start, stop, y);
        // An empty run would leave x where it is and the loop would not advance.
        if (start >= stop)
            break;
        if (stop >= end) {
            reachedEnd = true;
            break;
        }
        // The run found may begin left of the queried column, so its start is clipped to x.
        runs[count++] = {kind == kRleInkRun, std::max(start, x), stop};
        x = stop;
    }
    return count;
}

} // namespace

// Returns 0.0 with the candidate untouched when the box, the scratch space or the glyph's size is
// unusable; otherwise the candidate is narrowed to the glyph, whatever the rating. Mode 1 swaps in
// the staff-start rule for the glyph top.
double CPageRecognizer::RateTrebleClef(TRect16& candidate, TWorkSpan scratch, int mode)
{
    const int x0 = candidate.left;
    const int x1 = candidate.right;
    const int y0 = candidate.top;
    const int y1 = candidate.bottom;
    const int W = x1 - x0;
    const int H = y1 - y0;
    if (W <= 0 || H <= 0 || x0 < 0 || x1 > GetPageWidth())
        return 0.0;
    const int mx = (x0 + x1) / 2;
    // A clef reaches beyond the staff, so the search band adds a quarter of H above and below,
    // clipped to the page. With H = 40 that is 10 rows on each side.
    const int bandTop = std::max(0, y0 - H / 4);
    const int bandBottom = std::min(GetPageHeight(), y1 + H / 4);
    const int n = bandBottom - bandTop;
    // The scratch holds three arrays of n rows (left ink, right ink, glyph rows) and two of W
    // columns (upper and lower half), laid end to end.
    if (n <= 2 || !scratch.Holds(3 * n + 2 * W))
        return 0.0;
    std::int16_t* pl = scratch.data;
    std::int16_t* pr = scratch.data + n;
    std::int16_t* upper = scratch.data + 2 * n;
    std::int16_t* lower = upper + W;
    std::int16_t* glyphRows = lower + W;
    std::fill(scratch.data, scratch.data + 3 * n + 2 * W, std::int16_t(0));
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    const auto rect = [](int l, int t, int r, int b) {
        return TRect16{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
                       static_cast<std::int16_t>(b)};
    };
    m_rlePage.RowProfile(rect(x0, bandTop, mx, bandBottom), minimum, maximum, mean, pl);
    m_rlePage.RowProfile(rect(mx, bandTop, x1, bandBottom), minimum, maximum, mean, pr);

    std::vector<char> excluded(std::size_t(n), 0);
    std::vector<char> excludedBelow(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        // A row at least five sixths full counts as staff line; for W = 30 the limit is 25 pixels.
        // The row below it is masked as well, because a line's edge is often ragged.
        if (pl[i] + pr[i] < (5 * W + 3) / 6)
            continue;
        excluded[std::size_t(i)] = 1;
        if (i + 1 < n) {
            excluded[std::size_t(i) + 1] = 1;
            excludedBelow[std::size_t(i) + 1] = 1;
        }
        // The row above is masked too, unless that would swallow the single row left between two
        // close lines. With full rows 10 and 13, rows 9 to 11 and 13 to 14 are masked and row 12
        // stays.
        if (i >= 1 && !excluded[std::size_t(i) - 1] && !(i >= 2 && excludedBelow[std::size_t(i) - 2]))
            excluded[std::size_t(i) - 1] = 1;
    }
    const auto isExcluded = [&](int y) {
        const int r = y - bandTop;
        return r >= 0 && r < n && excluded[std::size_t(r)] != 0;
    };
    const int middle = n / 2;
    const int reach = (H + 3) / 6;
    // Walks from the band's middle row up or down until two blank rows follow each other. A masked
    // row resets the blank count, so a gap in the glyph at a staff line does not end it. Outside
    // the box, a masked row at least `reach` rows from the last inked one ends the walk at that
    // inked row. Without an end, the band's edge is returned.
    const auto findEnd = [&](int direction) {
        int lastKept = middle;
        int empties = 0;
        for (int r = middle; r >= 0 && r < n; r += direction) {
            if (excluded[std::size_t(r)]) {
                empties = 0;
                const bool outside = direction < 0 ? bandTop + r < y0 : bandTop + r >= y1;
                if (outside && std::abs(lastKept - r) >= reach)
                    return lastKept;
                continue;
            }
            if (pl[r] == 0 && pr[r] == 0) {
                if (++empties == 2)
                    return r;
                continue;
            }
            empties = 0;
            lastKept = r;
        }
        return direction < 0 ? 0 : n - 1;
    };
    int top = bandTop + findEnd(-1);
    int bottom = bandTop + findEnd(1);
    const int glyphHeight = bottom - top;
    if (glyphHeight < H / 4 || W < H / 4 || W > 2 * H)
        return 0.0;

    // Side strokes (barlines, stems) cut off.
    const int midRow = (top + bottom) / 2;
    m_rlePage.ColumnProfile(rect(x0, top, x1, midRow), minimum, maximum, mean, upper);
    m_rlePage.ColumnProfile(rect(x0, midRow + 1, x1, bottom), minimum, maximum, mean, lower);
    // For a glyph height of 80, h7 is 71 and hb is 36: a column counts as a side stroke when it is
    // inked over about seven eighths of the height, or nearly all of one half.
    const int h7 = 7 * glyphHeight / 8 + 1;
    const int hb = (h7 + 1) / 2;
    int left = x0;
    int right = x1;
    // Only about the outer sixth of each side is tested, so the central stroke cannot be taken for
    // a barline. The loop does not stop at a hit: the innermost stroke column decides the cut, and
    // one more column on the left or two more on the right go with it.
    for (int i = 0; i <= (W + 3) / 6 && i < W; ++i) {
        if (upper[i] + lower[i] >= h7 || upper[i] > hb || lower[i] > hb)
            left = x0 + i + 2;
        const int j = W - 1 - i;
        if (upper[j] + lower[j] >= h7 || upper[j] >= (15 * hb + 8) / 16 || lower[j] > hb)
            right = x1 - 3 - i;
    }
    const int G = right - left;
    if (G > 0) {
        const int rows = bottom - top;
        m_rlePage.RowProfile(rect(left, top, right, bottom), minimum, maximum, mean, glyphRows);
        int lead = 0;
        // Removing a side stroke can leave blank rows at the ends, and findEnd may itself stop on
        // one. Each trim is limited to half the glyph height.
        while (lead < rows && lead < glyphHeight / 2 && glyphRows[lead] == 0)
            ++lead;
        int trail = 0;
        while (trail < rows - lead && trail < glyphHeight / 2 && glyphRows[rows - 1 - trail] == 0)
            ++trail;
        top += lead;
        bottom -= trail;
    }
    const int h = bottom - top;

    std::array<double, kTrebleClefFeatures> values{};
    // Each value starts below its rule's outer range, so a feature that is never measured, as when
    // G is not positive, does not pass for a good one.
    for (int i = 0; i < kTrebleClefFeatures; ++i)
        values[std::size_t(i)] = kTrebleClefRules[i].outerLow - 1.0;
    values[0] = double(top - y0) / H;
    values[1] = double(h) / H;
    if (G > 0) {
        values[2] = double(h) / G;
        std::array<int, 4> L{};
        std::array<int, 4> R{};
        for (int k = 0; k < 4; ++k) {
            int sumL = 0;
            int sumR = 0;
            int count = 0;
            // Averages the ink per unmasked row in each quarter of the box, rounded to nearest. A
            // quarter without usable rows gives 0. Masked rows are left out because a staff line
            // would add nearly the full width to both halves.
            for (int j = 0; j < H / 4; ++j) {
                const int y = y0 + k * H / 4 + j;
                if (y < top || y >= bottom || isExcluded(y) || y < bandTop || y >= bandBottom)
                    continue;
                sumL += pl[y - bandTop];
                sumR += pr[y - bandTop];
                ++count;
            }
            L[std::size_t(k)] = count > 0 ? (sumL + count / 2) / count : 0;
            R[std::size_t(k)] = count > 0 ? (sumR + count / 2) / count : 0;
        }
        // Positive when the left half is heavier. Row averages of 5, 6, 7, 6 on the left and 8, 7,
        // 9, 8 on the right give 6 - 8, which over G = 20 is -0.1.
        values[3] = double((L[0] + L[1] + L[2] + L[3] + 2) / 4 - (R[0] + R[1] + R[2] + R[3] + 2) / 4) / G;
        values[4] = double(L[0] + R[0]) / G;
        values[5] = double(L[2] + R[2]) / G;
        if (h > 0) {
            values[6] = TrebleUpperLoop(candidate, top, bottom, left, right, bandTop, excluded);
            values[7] = TrebleCentralStroke(candidate, top, bottom, left, right, bandTop, excluded);
        }
        if (G > 4)
            values[8] = TrebleLowerLoop(top, bottom, left, right, y1, bandTop, excluded, values[8]);
    }
    // Written back last, since the helpers above still need the original box.
    candidate.left = static_cast<std::int16_t>(left);
    candidate.top = static_cast<std::int16_t>(top);
    candidate.right = static_cast<std::int16_t>(right);
    candidate.bottom = static_cast<std::int16_t>(bottom);
    // The rules are copied so that the staff-start top can replace row 0 without touching the
    // shared table.
    std::array<TClefFeature, kTrebleClefFeatures> row{};
    std::copy(std::begin(kTrebleClefRules), std::end(kTrebleClefRules), row.begin());
    if (mode == 1)
        row[0] = kTrebleClefStartTop;
    return RateClefFeatures(row.data(), values.data(), kTrebleClefFeatures);
}

// Finds the first row near the top where a narrow white gap opens between two inks, then follows
// that gap downwards. Rows where it is still enclosed count for the loop and rows where it is lost
// count against it; the difference is divided by the glyph height.
double CPageRecognizer::TrebleUpperLoop(const TRect16& candidate, int top, int bottom, int left, int right,
                                        int bandTop, const std::vector<char>& excluded) const
{
    const int G = right - left;
    const int h = bottom - top;
    const auto isExcluded = [&](int y) {
        const int r = y - bandTop;
        return r >= 0 && r < int(excluded.size()) && excluded[std::size_t(r)] != 0;
    };
    int loopRow = -1;
    int centre = 0;
    bool previousWhite = false;
    for (int y = top; y < bottom && loopRow < 0; ++y) {
        if (isExcluded(y))
            continue;
        std::array<SRowRun, 6> runs{};
        bool reachedEnd = false;
        const int count = RowRuns(m_rlePage, left + 1, y, right, runs.data(), 6, reachedEnd);
        const bool white = NextInkColumn(m_rlePage, left, y, right) >= right;
        int counted = count;
        int gapRun = 0;
        int gapCentre = 0;
        // The gap must be the first white run at index 2 or 3, with ink on both sides. With white
        // at the left edge the runs are white, ink, gap, ink, so four are needed; with ink at the
        // left edge the gap comes fourth and five are needed. A gap wider than a third of G is
        // refused.
        for (int i = 2; i < std::min(count, 4); ++i) {
            if (runs[std::size_t(i)].ink)
                continue;
            if (runs[std::size_t(i)].end - runs[std::size_t(i)].start <= (G + 2) / 3) {
                gapRun = i + 1;
                gapCentre = (runs[std::size_t(i)].start + runs[std::size_t(i)].end) / 2;
            } else {
                counted -= 2;
            }
            break;
        }
        if (!previousWhite && gapRun > 0 && counted >= (gapRun == 4 ? 5 : 4)) {
            loopRow = y;
            centre = gapCentre;
        }
        previousWhite = white;
    }
    // A loop must open right of the glyph's middle and within its top quarter.
    if (loopRow < 0 || centre <= (left + right) / 2 || loopRow >= top + h / 4)
        return 1.0 / h; // D = 0, F = -1
    int D = 0;
    int F = 0;
    int streak = 0;
    // Three misses in a row mean that the loop has closed. The centre moves to the middle of each
    // white run, so a slanting loop is still followed.
    for (int y = loopRow + 1; y < bottom && streak < 3; ++y) {
        if (isExcluded(y))
            continue;
        int start = 0;
        int end = 0;
        if (RowPaperRunAt(m_rlePage, centre, y, start, end) && start > left && end < candidate.right) {
            ++D;
            streak = 0;
            centre = (start + end) / 2;
            continue;
        }
        ++F;
        ++streak;
        int inkStart = 0;
        int inkEnd = 0;
        // Just below a masked row the slanting gap may have slipped left under its own wall. If
        // the wall's left edge is at most two columns away, the walk moves to the white beside it;
        // the row still counts as a miss.
        if (RowInkRunAt(m_rlePage, centre, y, inkStart, inkEnd) && isExcluded(y - 1) && centre - inkStart <= 2
            && inkStart > 0 && RowPaperRunAt(m_rlePage, inkStart - 1, y, start, end))
            centre = (start + end) / 2;
    }
    // The three closing misses are expected and taken back. With D = 20, four misses and h = 80
    // the value is (20 - 1) / 80, about 0.24.
    F -= 3;
    return double(D - F) / h;
}

// Follows the stroke from below the upper loop to two thirds of the glyph height. A treble clef's
// stroke leans left on its way down, so each step left counts for it and each step right, overly
// wide run or lost row counts against it. The result is scaled by G.
double CPageRecognizer::TrebleCentralStroke(const TRect16& candidate, int top, int bottom, int left, int right,
                                            int bandTop, const std::vector<char>& excluded) const
{
    const int G = right - left;
    const int h = bottom - top;
    const int y0 = candidate.top;
    const int H = candidate.bottom - y0;
    const auto isExcluded = [&](int y) {
        const int r = y - bandTop;
        return r >= 0 && r < int(excluded.size()) && excluded[std::size_t(r)] != 0;
    };
    int K = 0;
    int misses = 0;
    int stroke = -1;
    int walked = 0;
    int excludedRows = 0;
    const int from = std::max(top + (h + 3) / 6 + 1, y0 + H / 8 - 1);
    for (int y = from; y < top + 2 * h / 3; ++y, ++walked) {
        if (isExcluded(y)) {
            // Masked rows hide the stroke, so its expected column moves one left for every two of
            // them to keep up with the slant.
            if (stroke >= 0 && (++excludedRows % 2) == 0)
                --stroke;
            continue;
        }
        if (stroke < 0) {
            // From the glyph's right: the first black run left of the white
            // at the right edge.
            int start = 0;
            int end = 0;
            int x = right - 1;
            if (RowInkRunAt(m_rlePage, x, y, start, end) && start > 0)
                x = start - 1;
            if (!RowPaperRunAt(m_rlePage, x, y, start, end) || start <= 0
                || !RowInkRunAt(m_rlePage, start - 1, y, start, end) || start <= left || end < (left + right) / 2) {
                ++misses;
                continue;
            }
            int position = (start + end) / 2;
            // Ink this close to the right edge may be an outer curve. If four more runs lie to its
            // left, all starting beyond the first quarter of G, the second of them is taken as the
            // stroke.
            if (right - start <= G / 6) {
                std::array<int, 4> starts{};
                std::array<int, 4> ends{};
                int found = 0;
                int x2 = start - 1;
                while (found < 4 && x2 > left) {
                    int s = 0;
                    int e = 0;
                    if (!RowPaperRunAt(m_rlePage, x2, y, s, e) || s <= 0 || !RowInkRunAt(m_rlePage, s - 1, y, s, e))
                        break;
                    starts[std::size_t(found)] = s;
                    ends[std::size_t(found)] = e;
                    ++found;
                    x2 = s - 1;
                }
                if (found == 4 && starts[3] >= left + G / 4)
                    position = (starts[1] + ends[1]) / 2;
            }
            if (position < left + G / 4)
                return 1.0 / G; // K = 0, misses = -1
            stroke = position;
            continue;
        }
        int start = 0;
        int end = 0;
        if (RowInkRunAt(m_rlePage, stroke, y, start, end)) {
            if (start >= left && end <= right) {
                const int centre = (start + end) / 2;
                // A run wider than about half of G has merged with another part of the glyph. It
                // counts as a miss, yet the stroke still moves to its centre.
                if (end - start > (G + 1) / 2 + 2)
                    ++misses;
                else if (centre < stroke)
                    ++K;
                else if (centre > stroke)
                    ++misses;
                stroke = centre;
            }
            continue;
        }
        ++misses;
        int paperStart = 0;
        int paperEnd = 0;
        // When the stroke is lost, the next ink to the left is accepted if its end lies within
        // walked + 1 columns, an allowance that grows with the rows passed.
        if (RowPaperRunAt(m_rlePage, stroke, y, paperStart, paperEnd) && paperStart > 0
            && RowInkRunAt(m_rlePage, paperStart - 1, y, start, end) && stroke - end <= walked + 1)
            stroke = (start + end) / 2;
    }
    // A long, nearly unbroken slant earns a bonus. For G = 60, K = 20 and one miss, K becomes 23
    // and the value is 22 / 60, about 0.37.
    if (misses < 2 && K >= std::max(7, G / 7))
        K += (G + 10) / 20;
    return double(K - misses) / G;
}

// Takes the widest row of the lower half as the loop's horizontal diameter, fits an outer and an
// inner circle to it, and scores the walls below against both. missingValue is returned whenever
// no plausible loop is found.
double CPageRecognizer::TrebleLowerLoop(int top, int bottom, int left, int right, int staffBottom, int bandTop,
                                        const std::vector<char>& excluded, double missingValue) const
{
    const int G = right - left;
    const int h = bottom - top;
    const int middle = (top + bottom) / 2;
    // A staff line's rows hold the line's ink from edge to edge, not the
    // loop's: the loop centres on a line (the G line), so its widest row
    // would be the line's.
    const auto isExcluded = [&](int y) {
        const int r = y - bandTop;
        return r >= 0 && r < int(excluded.size()) && excluded[std::size_t(r)] != 0;
    };
    // The widest row of the lower half.
    int widest = -1;
    int widestWidth = 0;
    int widestRight = 0;
    int runStart = -1;
    int previousRight = -1;
    for (int y = middle; y < bottom; ++y) {
        if (isExcluded(y))
            continue;
        const int l = NextInkColumn(m_rlePage, left, y, right);
        if (l >= right)
            continue;
        int r = l;
        for (int x = right - 1; x >= l; --x) {
            if (IsInk(m_rlePage, x, y)) {
                r = x;
                break;
            }
        }
        const int width = r - l + 1;
        // The loop's right edge is followed row by row: a scan's threshold
        // thickens the strokes, so the edge steps outwards by more than an
        // eighth of the glyph over the loop's top rows, and a row far from
        // the first one found may still continue it.
        const bool followsEdge = previousRight >= 0 && std::abs(r - previousRight) < G / 8;
        previousRight = r;
        if (width > widestWidth
            && (widest < 0 || std::abs(r - widestRight) < G / 8 || followsEdge || y == bottom - 1)) {
            widestWidth = width;
            widestRight = r;
            widest = y;
            runStart = y;
        } else if (width == widestWidth && runStart >= 0) {
            // Rows of equal width form a plateau and its middle becomes the centre row: equal
            // widths from row 60 to 66 give 63.
            widest = (runStart + y) / 2;
        }
    }
    // The loop must span about three quarters of G, and its widest row must lie above the glyph's
    // last quarter, or it is a tail rather than the loop.
    if (widest < 0 || widestWidth < (3 * G + 2) / 4 || widest >= top + 3 * h / 4)
        return missingValue;
    const int l = NextInkColumn(m_rlePage, left, widest, right);
    int ls = 0;
    int le = 0;
    int rs = 0;
    int re = 0;
    if (!RowInkRunAt(m_rlePage, l, widest, ls, le) || !RowInkRunAt(m_rlePage, widestRight, widest, rs, re))
        return missingValue;
    // Half the thickness of the left and right walls. Walls that differ too much do not belong to
    // one ring.
    const int a = (ls + le) / 2 - ls;
    const int b = re - (rs + re) / 2;
    if (std::abs(a - b) >= (G + 2) / 4 || (a > 0 && b > 0 && 6 * std::min(a, b) < std::max(a, b)))
        return missingValue;
    const int cx = (ls + re) / 2;
    const int cy = widest;
    const int ro = (widestWidth + 1) / 2;
    // a + b is the mean wall thickness. Walls of 4 and 6 pixels give a = 2 and b = 3, so a loop 40
    // wide has radii 20 and 15.
    const int ri = ro - a - b;
    const long long t = ((G + 2) / 4) * ((G + 2) / 4);
    int forPoints = 0;
    int against = 0;
    int leftPoints = 0;
    int rightPoints = 0;
    int previousLeftOuter = 0;
    int previousLeftInner = 0;
    int previousRightOuter = 0;
    int previousRightInner = 0;
    int leftX = (ls + le) / 2;
    int rightX = (rs + re) / 2;
    const int last = std::min(std::min(bottom, staffBottom), widest + (G + 1) / 2);
    int walked = 0;
    // Compares squared distances, which avoids roots. With G = 40, t is 100: an outer point counts
    // for the circle up to 100 off and against it from 150, with no vote between. An inner point
    // inside the inner circle counts against it; outside, it counts for it below 150 and against
    // it from 250.
    const auto judge = [&](int x, int y, long long radius, bool inner) {
        const long long dx = x - cx;
        const long long dy = y - cy;
        const long long d = dx * dx + dy * dy - radius * radius;
        if (!inner) {
            if (std::llabs(d) <= t)
                ++forPoints;
            else if (2 * std::llabs(d) >= 3 * t)
                ++against;
            return;
        }
        if (d < 0) {
            ++against;
            return;
        }
        if (d <= t || 2 * d < 3 * t)
            ++forPoints;
        else if (2 * d >= 5 * t)
            ++against;
    };
    for (int y = widest; y < last; ++y) {
        if (isExcluded(y))
            continue;
        ++walked;
        int s = 0;
        int e = 0;
        const bool leftInk = RowInkRunAt(m_rlePage, leftX, y, s, e);
        int s2 = 0;
        int e2 = 0;
        const bool rightInk = RowInkRunAt(m_rlePage, rightX, y, s2, e2);
        // Both walls reading the same run means that the loop has closed at its bottom, so there
        // is no inner edge left to judge.
        const bool joined = leftInk && rightInk && s == s2;
        if (leftInk) {
            judge(s, y, ro, false);
            if (!joined)
                judge(e, y, ri, true);
            // Below the centre row the left wall should move right and the right wall left. Each
            // edge that does so gains a point, one that moves the other way loses one, and an
            // unmoved edge changes nothing.
            if (leftPoints > 0) {
                forPoints += s > previousLeftOuter ? 1 : 0;
                against += s < previousLeftOuter ? 1 : 0;
                if (!joined) {
                    forPoints += e > previousLeftInner ? 1 : 0;
                    against += e < previousLeftInner ? 1 : 0;
                }
            }
            previousLeftOuter = s;
            previousLeftInner = e;
            ++leftPoints;
            leftX = (s + e) / 2;
        }
        if (rightInk) {
            judge(e2, y, ro, false);
            if (!joined)
                judge(s2, y, ri, true);
            if (rightPoints > 0) {
                forPoints += e2 < previousRightOuter ? 1 : 0;
                against += e2 > previousRightOuter ? 1 : 0;
                if (!joined) {
                    forPoints += s2 < previousRightInner ? 1 : 0;
                    against += s2 > previousRightInner ? 1 : 0;
                }
            }
            previousRightOuter = e2;
            previousRightInner = s2;
            ++rightPoints;
            rightX = (s2 + e2) / 2;
        }
    }
    // Also catches the case of no rows walked, where both sides are 0, and keeps the division
    // below from meeting zero.
    if (walked >= 4 * std::max(leftPoints, rightPoints) || G / 2 == 0)
        return missingValue;
    // A row can earn up to eight points, four for position and four for movement, over about G / 2
    // rows, so a clean round loop comes near 8.
    return double(forPoints - against) / (G / 2);
}

} // namespace ov
