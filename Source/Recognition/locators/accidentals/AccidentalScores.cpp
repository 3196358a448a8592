/*
 * Scores a box on the page as a flat, a sharp or a natural by adding up points for the shape of
 * its ink. The points come from column and row profiles of parts of the box and from the ink runs
 * through the row ys; AccidentalConfidence then turns a sum above an accept mark into the
 * confidence returned. The profiles and run lengths of one call share the caller's single work
 * buffer, each overwriting the last, so values must be read, and peaks saved, before the next is
 * taken.
 */
#include "Recognition/locators/accidentals/AccidentalScores.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>

namespace ov {

namespace {

// A profile of the rectangle in the buffer, with its measures.
struct SProfile {
    // Points into the caller's buffer and owns nothing: the next profile made there replaces these
    // values, while the count and measures below are copies and stay.
    const std::int16_t* values = nullptr;
    int count = 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;

    // The value at i, 0 outside the profile.
    int At(int i) const { return i >= 0 && i < count ? values[i] : 0; }
    bool IsFlat() const { return minimum >= mean - 1 && maximum <= mean + 1; }
    // Varies by more than one around its mean both ways.
    bool Varies() const { return minimum < mean - 1 && maximum > mean + 1; }
};

TRect16 Rect16(int left, int top, int right, int bottom)
{
    return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
            static_cast<std::int16_t>(bottom)};
}

// Column (or row) profile of the rectangle; an empty profile (count 0, all
// measures 0) when the rectangle is refused or does not fit the buffer.
SProfile Columns(const CRlePage& page, const TRect16& rect, TWorkSpan buffer)
{
    SProfile profile;
    const int width = rect.right - rect.left;
    if (width <= 0 || !buffer.Holds(width))
        return profile;
    std::fill(buffer.data, buffer.data + width, std::int16_t(0));
    page.ColumnProfile(rect, profile.minimum, profile.maximum, profile.mean, buffer.data);
    profile.values = buffer.data;
    profile.count = width;
    return profile;
}

SProfile Rows(const CRlePage& page, const TRect16& rect, TWorkSpan buffer)
{
    SProfile profile;
    const int height = rect.bottom - rect.top;
    if (height <= 0 || !buffer.Holds(height))
        return profile;
    std::fill(buffer.data, buffer.data + height, std::int16_t(0));
    page.RowProfile(rect, profile.minimum, profile.maximum, profile.mean, buffer.data);
    profile.values = buffer.data;
    profile.count = height;
    return profile;
}

// Columns from `from` walking down to index 1 (`lowest`) and up to below
// `limit`, while the test holds; `from` counts in both walks.
template <typename Test>
int WalkWidth(const SProfile& p, int from, int lowest, int limit, Test test)
{
    // The start counts twice, so a stroke over columns 3 to 5 entered at 4 gives 2 + 2 = 4, one
    // more than its width.
    int width = 0;
    for (int i = from; i >= lowest && test(p.At(i)); --i)
        ++width;
    for (int i = from; i < limit && test(p.At(i)); ++i)
        ++width;
    return width;
}

// Stops of a stroke walk from `peak`: left while the index is above `low`,
// right while it is below `high`, both while the test holds.
template <typename Test>
void WalkStroke(const SProfile& p, int peak, int low, int high, Test test, int& left, int& right)
{
    // Each stop is the first column that fails the test, or the limit. A stroke over columns 3 to
    // 5 gives left 2 and right 6, so a difference of 4; if the peak itself fails, both stay on it
    // and the difference is 0.
    left = peak;
    while (left > low && test(p.At(left)))
        --left;
    right = peak;
    while (right < high && test(p.At(right)))
        ++right;
}

// The first index of the largest value in [from, to).
int FirstLargest(const SProfile& p, int from, int to)
{
    int best = from;
    for (int i = from; i < to; ++i) {
        if (p.At(i) > p.At(best))
            best = i;
    }
    return best;
}

// Scanning from to - 1 down to from: the index whose value is strictly
// larger than the best so far.
int LastLargest(const SProfile& p, int from, int to)
{
    // Equal values go to the rightmost, except that `from`, the first best, yields to a larger
    // value only: 5, 9, 9 gives the third entry, but 9, 5, 9 the first.
    int best = from;
    for (int i = to - 1; i >= from; --i) {
        if (p.At(i) > p.At(best))
            best = i;
    }
    return best;
}

// Whether row `row` of the row profile or a neighbour holds more than its
// mean.
bool BarNear(const SProfile& rows, int row)
{
    for (int i = row - 1; i <= row + 1; ++i) {
        if (i >= 0 && i < rows.count && rows.values[i] > rows.mean)
            return true;
    }
    return false;
}

// The points of one half of a sharp or natural: its peaks, their strokes.
struct SHalf {
    int first = 0;
    int second = 0;
};

} // namespace

// A score equal to `accept` still gives 0. With accept 20 and divisor 15, a score of 30 gives 10 *
// 1000 / 15 = 666, rounded down.
int AccidentalConfidence(int score, int accept, int divisor)
{
    return score <= accept ? 0 : (score - accept) * 1000 / divisor;
}

// A value equal to t wins at once. Otherwise the highest value above t - k is held and returned
// when the values drop below t - k: with t 10 and k 3, the entries 2, 9, 4, 10 give index 1, since
// 4 closes the peak of 9, while 2, 9, 8, 10 give index 3. A peak still open at the end gives -1.
int FindFirstPeak(const std::int16_t* buffer, int count, int t, int k)
{
    int highest = -1;
    int index = -1;
    for (int i = 0; i < count; ++i) {
        const int v = buffer[i];
        if (v == t)
            return i;
        if (v > t - k) {
            if (v > highest) {
                highest = v;
                index = i;
            }
        } else if (index >= 0 && v < t - k && v < highest) {
            return index;
        }
    }
    return -1;
}

// The mirror of FindFirstPeak, but `start` is the last index to look at, not a count. With t 10
// and k 3, the entries 10, 4, 9, 2 searched from index 3 give index 2.
int FindLastPeak(const std::int16_t* buffer, int start, int t, int k)
{
    int highest = -1;
    int index = -1;
    for (int i = start; i >= 0; --i) {
        const int v = buffer[i];
        if (v == t)
            return i;
        if (v > t - k) {
            if (v > highest) {
                highest = v;
                index = i;
            }
        } else if (index >= 0 && v < t - k && v < highest) {
            return index;
        }
    }
    return -1;
}

int CountEmptyEntries(const TRect16& rect, const std::int16_t* buffer)
{
    int empty = 0;
    for (int i = 0; i < rect.bottom - rect.top; ++i)
        empty += buffer[i] == 0 ? 1 : 0;
    return empty;
}

// Where the run through y ends less than k rows from y, the ink run found `gap` rows beyond that
// end is added. With y 50, gap 3 and k 4, a run over rows 48 to 59 counts 12; its top is 2 rows
// from y, so row 45 is looked up, and a run over rows 38 to 45 adds 8, making 20. The bottom, 9
// rows away, adds nothing. White rows between are not counted.
void MeasureColumnRunsBridged(const CRlePage& page, int first, int end, int y, TWorkSpan buffer, int& largest,
                              int& smallest, int gap, int k)
{
    largest = 0;
    smallest = 4095;
    const auto inkRun = [&](int x, int row) {
        int start = row;
        int stop = 0;
        if (row < 0 || page.GetColumnRun(x, start, stop) != kRleInkRun)
            return 0;
        return stop - start;
    };
    for (int x = first; x < end; ++x) {
        if (!buffer.Holds(x - first + 1))
            break;
        int start = y;
        int stop = 0;
        const int kind = page.GetColumnRun(x, start, stop);
        // A column white at y starts from 0, but the bridging below still applies to its white run
        // and can pick up ink on either side.
        int length = kind == kRleInkRun ? stop - start : 0;
        if (k > 0 && start < stop) {
            if (y - start < k)
                length += inkRun(x, start - gap);
            if (stop - 1 - y < k)
                length += inkRun(x, stop + gap);
        }
        buffer.data[x - first] = static_cast<std::int16_t>(length);
        largest = std::max(largest, length);
        smallest = std::min(smallest, length);
    }
}

void MeasureColumnRuns(const CRlePage& page, int first, int end, int y, TWorkSpan buffer, int& largest,
                       int& smallest)
{
    // A k of 0 turns the bridging off. A gap of 0 alone would not: the look-up above would land in
    // the same run and count it again.
    MeasureColumnRunsBridged(page, first, end, y, buffer, largest, smallest, 0, 0);
}

// Adds up at most 27 points for the stem, the bowl, the ink by rows and the runs through ys. An
// early 0 rejects the box whatever it has earned.
int FlatPoints(const CPageRecognizer& recognizer, const TRect16& box, int ys, int H, TWorkSpan buffer)
{
    const CRlePage& page = recognizer.m_rlePage;
    const int l = box.left;
    const int t = box.top;
    const int r = box.right;
    const int b = box.bottom;
    const int w = r - l;
    {
        const SProfile whole = Columns(page, box, buffer);
        const SProfile lower = Columns(page, Rect16(l, ys, r, b), buffer);
        if (whole.count == 0 || lower.count == 0 || whole.mean == whole.maximum || whole.mean == whole.minimum
            || lower.mean == lower.maximum || lower.mean == lower.minimum)
            return 0;
    }
    // The stem above the bowl.
    int Z = 0;
    bool marked = false;
    int ws = 0;
    {
        // The window leaves out the right quarter of the width, where only the bowl should stand.
        // With H 16 and a box 12 wide it is 9 columns by 6 rows.
        const TRect16 stem = Rect16(l, t - (H >> 2), r - (w >> 2), t + (H >> 3));
        const int wS = stem.right - stem.left;
        const SProfile s = Columns(page, stem, buffer);
        const int k = s.count > 0 ? FindFirstPeak(s.values, s.count, s.maximum, 3) : -1;
        const int bound = wS - (H >> 4) - (H >> 3);
        const bool inPlace = k >= 0 && (k < bound || (bound <= 4 && k <= 4) || k < (wS >> 2));
        if (inPlace) {
            Z = 2;
            const int peak = s.At(k);
            if (peak > s.mean + 1 && peak > (stem.bottom - stem.top) / 3) {
                Z = peak < (H >> 4) ? 2 : 4;
                marked = true;
                const int thr = (s.mean + s.maximum) >> 1;
                int width = 0;
                for (int i = k; i >= 1 && s.At(i) >= thr; --i)
                    ++width;
                for (int i = k; i < wS && s.At(i) > thr; ++i)
                    ++width;
                ws = width;
                if (ws >= (wS >> 3) && ws <= (wS >> 1))
                    Z += 2;
            }
        }
    }
    // Taken again because the stem's profile has overwritten the buffer; `p` holds until the right
    // half is profiled below.
    const SProfile p = Columns(page, box, buffer);
    const int F = FindFirstPeak(p.values, p.count, p.maximum, 1);
    if (F < 0)
        return 0;
    if (F <= (w >> 2))
        Z += 3;
    const int I = WalkWidth(p, F, 1, w, [&](int v) { return v > p.mean; });
    if (I >= (w >> 3) && I <= (w >> 3) + (w >> 2))
        Z += 2;
    if (marked && I <= 2 * ws && 2 * I > ws)
        Z += 2;
    {
        // Towards the right edge the columns must not grow: for w 16, columns 11 to 15 are each
        // compared with the one before, and a single rise loses the points.
        const int start = (w >> 3) + (w >> 1);
        const int length = (w >> 1) - (w >> 3);
        bool rises = false;
        for (int i = start + 1; i < start + length; ++i)
            rises = rises || p.At(i) > p.At(i - 1);
        if (!rises)
            Z += 2;
    }
    {
        const SProfile right = Columns(page, Rect16((l + r) >> 1, t, r, b), buffer);
        if ((((right.maximum + right.mean) >> 1) & ~1) >= ((b - t) & ~1))
            Z += 1;
    }
    int X = 0;
    {
        const auto thinRows = [&](const SProfile& rows) {
            int thin = 0;
            for (int i = 0; i < rows.count; ++i)
                thin += rows.values[i] < (w >> 1) ? 1 : 0;
            return thin;
        };
        const SProfile upper = Rows(page, Rect16(l, t, r, ys), buffer);
        const int upperThin = thinRows(upper);
        const int n = upper.count;
        if (upperThin >= (n >> 2) && upperThin <= n - (n >> 2))
            Z += 1;
        const int upperMean = upper.mean;
        const SProfile lower = Rows(page, Rect16(l, ys, r, b), buffer);
        const int lowerThin = thinRows(lower);
        const int m = lower.count;
        if (lowerThin >= (m >> 2) && lowerThin <= m - (m >> 2))
            Z += 1;
        X = (upperMean + lower.mean) >> 1;
        const SProfile above = Rows(page, Rect16(l, t - (H >> 2), r, t), buffer);
        if (thinRows(above) >= (above.count >> 1))
            Z += 1;
        if (X > above.mean)
            Z += 2;
    }
    {
        int M = 0;
        int smallest = 0;
        MeasureColumnRunsBridged(page, l, r, ys, buffer, M, smallest, 3, H >> 3);
        if (M > (H >> 1) + (H >> 2)) {
            Z += 1;
        } else if (M >= (H >> 2)) {
            Z += 2;
            int M2 = 0;
            int m2 = 0;
            // Measured again without bridging, since the loops below judge the bowl by the plain
            // run lengths left in the buffer.
            MeasureColumnRuns(page, l, r, ys, buffer, M2, m2);
            bool tallRight = false;
            for (int i = w >> 1; i < w && buffer.Holds(i + 1); ++i)
                tallRight = tallRight || buffer.data[i] >= (M2 >> 1) + (M2 >> 2);
            if (!tallRight) {
                Z += 1;
                bool thickRight = false;
                for (int i = (w >> 1) + (w >> 2); i < w && buffer.Holds(i + 1); ++i)
                    thickRight = thickRight || buffer.data[i] > 2 * m2 + 1;
                if (thickRight)
                    Z += 3;
            }
        }
    }
    return Z;
}

int ScoreFlat(const CPageRecognizer& page, const TRect16& box, TRect16& slot, int ys, int H, TWorkSpan profile)
{
    const int confidence = AccidentalConfidence(FlatPoints(page, box, ys, H, profile), kFlatScoreAccept,
                                                kFlatScoreDivisor);
    // Written on success only, so a rejected box leaves what the caller had in `slot`.
    if (confidence > 0)
        slot = box;
    return confidence;
}

// One set of tests serves both signs, `natural` choosing the limits. a is to be half the box's
// width: the left stroke is sought in columns 0 to a - 1, the right one from a on. A natural can
// reach 42 points and a sharp, with the run tests at the end, 50, so raw sums of the two do not
// compare.
int SharpPoints(const CPageRecognizer& recognizer, const TRect16& box, int ys, int a, int g2, int H,
                TWorkSpan buffer, bool natural)
{
    const CRlePage& page = recognizer.m_rlePage;
    const int l = box.left;
    const int t = box.top;
    const int r = box.right;
    const int b = box.bottom;
    const int h = b - t;
    const int w = r - l;
    // Strokes must stand out in the top and bottom thirds: a mean of 5 needs a minimum of 3 or
    // less and a maximum of 7 or more. An empty profile fails too.
    if (!Columns(page, Rect16(l, t, r, t + h / 3), buffer).Varies()
        || !Columns(page, Rect16(l, b - h / 3, r, b), buffer).Varies())
        return 0;
    // A sharp must have ink in every row of its middle half. CountEmptyEntries reads only the
    // rectangle's height, hence the one made up from the row count.
    if (!natural) {
        const SProfile middle = Rows(page, Rect16(l, t + (h >> 2), r, b - (h >> 2)), buffer);
        if (middle.count == 0 || CountEmptyEntries(Rect16(l, 0, r, middle.count), middle.values) > 0)
            return 0;
    }
    // A natural's right stroke stands at its box's right edge (its bars end
    // at the strokes, where a sharp's run past them): the right half reaches
    // the last column, one past 2a in a box of odd width, which may be all a
    // hairline stroke (other engravers' naturals) covers.
    const int rightEnd = natural ? std::max(2 * a, w) : 2 * a;
    int W = 0;
    // For a 16, a width up to 6 earns both points, 7 or 8 one. `lowerBound` refuses the width 0
    // that WalkStroke gives when the peak itself fails the test.
    const auto widthPoints = [&](int s, bool lowerBound) {
        const bool positive = !lowerBound || s > 0;
        if (positive && s <= (a >> 2) + 4)
            W += 1;
        if (positive && s <= (a >> 3) + 4)
            W += 1;
    };
    SHalf upperPeaks;
    SHalf lowerPeaks;
    {
        const SProfile p = Columns(page, Rect16(l, t, r, ys), buffer);
        if (!p.Varies())
            return 0;
        const int p1 = FirstLargest(p, 0, a);
        const int p2 = LastLargest(p, a, rightEnd);
        upperPeaks = {p1, p2};
        const int thr = (p.maximum + p.mean) >> 1;
        // Above ys a natural's left stroke is the longer, so its peak must not be the smaller. A
        // sharp's two are nearly even: for a right peak of 10 the left may be 5 to 12.
        if (natural ? p.At(p2) < p.At(p1) : p.At(p1) <= p.At(p2) + 2 && 2 * p.At(p1) >= p.At(p2))
            W += 5;
        if (natural ? p1 <= a - (a >> 2) : p1 >= (a >> 2) && p1 <= a - (a >> 2) + 1)
            W += 2;
        if (natural ? p2 >= a + (a >> 2) : p2 >= a + (a >> 2) && p2 <= 2 * a - (a >> 2))
            W += 2;
        int left = 0;
        int right = 0;
        WalkStroke(p, p1, 0, a, [&](int v) { return v > thr; }, left, right);
        widthPoints(right - left, true);
        // A natural's left stroke has to run to the box's edge; a sharp's must stop at least an
        // eighth of a short of it, where its bars stick out.
        if (natural ? left == 0 : left >= (a >> 3))
            W += 2;
        WalkStroke(p, p2, a, rightEnd, [&](int v) { return v >= thr; }, left, right);
        widthPoints(right - left, true);
        if (natural ? right >= 2 * a - 1 : right <= 2 * a - (a >> 3))
            W += 2;
    }
    {
        const SProfile q = Columns(page, Rect16(l, ys, r, b), buffer);
        if (!q.Varies())
            return 0;
        const int q1 = FirstLargest(q, 0, a);
        const int q2 = LastLargest(q, a, rightEnd);
        lowerPeaks = {q1, q2};
        // Below ys the roles change: a natural's right stroke reaches further down, so the left
        // peak must be the smaller.
        if (natural ? q.At(q1) < q.At(q2) : q.At(q2) <= q.At(q1) && q.At(q1) <= 2 * q.At(q2))
            W += 5;
        if (natural ? q1 <= a - (a >> 2) : q1 >= (a >> 2) && q1 <= a - (a >> 2))
            W += 2;
        if (natural ? q2 >= a + (a >> 2) : q2 >= a + (a >> 2) && q2 <= 2 * a - (a >> 2))
            W += 2;
        const auto atMean = [&](int v) { return v >= q.mean; };
        int left = 0;
        int right = 0;
        WalkStroke(q, q1, 0, a, atMean, left, right);
        widthPoints(right - left, false);
        if (natural ? left == 0 : left >= (a >> 3))
            W += 2;
        WalkStroke(q, q2, a, rightEnd, atMean, left, right);
        widthPoints(right - left, true);
        if (natural ? right >= 2 * a - 1 : right <= 2 * a - (a >> 3))
            W += 2;
    }
    {
        // Between the inner peaks of both halves, so that a slanting stroke's peak columns bound
        // the strip and do not fall in its middle.
        const int from = l + std::max(upperPeaks.first, lowerPeaks.first);
        const int to = l + std::min(upperPeaks.second, lowerPeaks.second);
        const int n = to - from;
        const SProfile between = Columns(page, Rect16(from, ys - (g2 >> 2), to, ys + (g2 >> 2)), buffer);
        if (between.count > 0 && between.maximum > between.minimum + (between.maximum >> 3))
            W += 2;
        int below = 0;
        for (int i = 0; i < between.count; ++i)
            below += between.values[i] < between.mean ? 1 : 0;
        if (n <= 0 || below >= (n >> 1))
            W += 2;
        const SProfile rows = Rows(page, box, buffer);
        // Subtracting t turns a page row into an index of the profile. With H 16 and ys 6 rows
        // below t, the bars are sought in rows 3 to 5 and 7 to 9.
        if (BarNear(rows, ys - t - (H >> 3)))
            W += 2;
        if (BarNear(rows, ys - t + (H >> 3)))
            W += 2;
    }
    if (natural)
        return W;
    int M = 0;
    int smallest = 0;
    MeasureColumnRunsBridged(page, l, r, ys, buffer, M, smallest, 4, H >> 3);
    // From here each test is reached only if the one before passed, and a failure returns the
    // points earned so far. With H 16 the longest run must be 4 to 14 to go on.
    if (M < (H >> 2))
        return W;
    W += 1;
    if (M > (H >> 1) + (H >> 2) + (H >> 3))
        return W;
    W += 1;
    // Measuring stops at the buffer's end, so the peak searches must not look further.
    const int measured = std::min(w, buffer.size);
    const int p = FindFirstPeak(buffer.data, measured, M, M >> 2);
    const int pLast = FindLastPeak(buffer.data, measured - 1, M, M >> 2);
    if (p == pLast || p < 0 || pLast < 0 || p > (w >> 1))
        return W;
    W += 1;
    if (pLast < (w >> 1))
        return W;
    W += 1;
    if (p >= pLast)
        return W;
    W += 1;
    for (int i = p; i < pLast; ++i) {
        // One column between the strokes below three quarters of the longest run is enough: under
        // 9 for a longest of 12.
        if (buffer.data[i] < (M >> 2) + (M >> 1)) {
            W += 3;
            break;
        }
    }
    return W;
}

int ScoreSharp(const CPageRecognizer& page, const TRect16& box, TRect16& slot, int ys, int a, int g2, int H,
               TWorkSpan profile)
{
    const int confidence = AccidentalConfidence(SharpPoints(page, box, ys, a, g2, H, profile, false),
                                                kSharpScoreAccept, kSharpScoreDivisor);
    if (confidence > 0)
        slot = box;
    return confidence;
}

int ScoreNatural(const CPageRecognizer& page, const TRect16& box, TRect16& slot, int ys, int a, int g2, int H,
                 TWorkSpan profile)
{
    const int confidence = AccidentalConfidence(SharpPoints(page, box, ys, a, g2, H, profile, true),
                                                kNaturalScoreAccept, kNaturalScoreDivisor);
    if (confidence > 0)
        slot = box;
    return confidence;
}

} // namespace ov
