// The arpeggio stroke test: a tall narrow column of ink whose two edges wave
// with a steady period over most of its height.

#include "Recognition/page/ArpeggioStroke.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/CleanProfile.h"
#include "Recognition/page/PageContext.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ov {

namespace {

// The mean distance between successive confirmed maxima and between
// successive minima of the list, with their counts.
struct SWaves {
    // The counts are of distances, not of extremes: three maxima give a maxCount of 2.
    double maxPeriod = 0.0;
    double minPeriod = 0.0;
    int maxCount = 0;
    int minCount = 0;
};

// Finds turning points with a threshold k: a maximum counts only once the values have dropped by k
// from it, a minimum once they have risen by k, so small jitter makes no waves. Maxima confirmed
// at rows 3, 13 and 24 give distances 10 and 11, a maxPeriod of 10.5. Reads v[0] unchecked, so n
// must be at least 1, and adds to the counts in `waves`, which must start at zero.
bool FindWaves(const std::int16_t* v, int n, int range, SWaves& waves)
{
    int k = range / 4;
    if (k == 0)
        return false;
    // A range of 4 to 7 would give a threshold of 1, which single-pixel steps of an edge could
    // pass.
    k = std::max(k, 2);
    bool seekingMax = true;
    int candidate = v[0];
    int position = 0;
    int lastMax = -1;
    int lastMin = -1;
    long long maxSum = 0;
    long long minSum = 0;
    for (int i = 1; i < n; ++i) {
        if (seekingMax) {
            if (v[i] > candidate) {
                candidate = v[i];
                position = i;
            } else if (v[i] <= candidate - k) {
                if (lastMax >= 0) {
                    maxSum += position - lastMax;
                    ++waves.maxCount;
                }
                lastMax = position;
                seekingMax = false;
                candidate = v[i];
                position = i;
            }
        } else {
            if (v[i] < candidate) {
                candidate = v[i];
                position = i;
            } else if (v[i] >= candidate + k) {
                if (lastMin >= 0) {
                    minSum += position - lastMin;
                    ++waves.minCount;
                }
                lastMin = position;
                seekingMax = true;
                candidate = v[i];
                position = i;
            }
        }
    }
    // At least three maxima and three minima are needed; this also keeps the divisions below from
    // dividing by zero.
    if (waves.maxCount < 2 || waves.minCount < 2)
        return false;
    waves.maxPeriod = double(maxSum) / waves.maxCount;
    waves.minPeriod = double(minSum) / waves.minCount;
    return true;
}

bool WithinTwice(double a, double b)
{
    // Periods of 10 and 20 pass, 10 and 21 do not.
    return 2 * a >= b && 2 * b >= a;
}

} // namespace

bool CArpeggioStrokeTest::StrokeRunAtRow(const CRect& box, int y, int& start, int& end) const
{
    int x = box.left + box.Width() / 4;
    int runEnd = 0;
    // The probe may land on paper left of the ink; then the next run to the right is taken. The
    // end is exclusive, as it is also the start of the following run. The outputs mean something
    // only when the result is true.
    if (m_rlePage.GetRowRun(x, runEnd, y) == kRlePaperRun) {
        x = runEnd;
        if (m_rlePage.GetRowRun(x, runEnd, y) != kRleInkRun)
            return false;
    }
    start = x;
    end = runEnd;
    return end - start <= box.Width() && start >= box.left && end <= box.right && start > 0 && end > 0;
}

bool CArpeggioStrokeTest::IsArpeggioStroke(CRect& box, std::int16_t* buffer, int n, int period) const
{
    const int w = box.Width();
    const int h = box.Height();
    if (buffer == nullptr || w <= 0 || h < 2 * w)
        return false;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    const auto shortRect = [](int l, int t, int r, int b) {
        return CShortRect{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
                          static_cast<std::int16_t>(b)};
    };
    // Every row of the middle holds ink.
    const CShortRect band = shortRect(box.left, box.top + w / 2, box.right, box.bottom - w / 2);
    // The buffer is used three times with different needs, so its size is checked before each use:
    // rows of the band, columns of the box, then two edges.
    if (n < band.bottom - band.top)
        return false;
    m_rlePage.RowProfile(band, minimum, maximum, mean, buffer);
    if (minimum <= 0)
        return false;
    // The core columns around the fullest one, widened by half their width.
    if (n < w)
        return false;
    m_rlePage.ColumnProfile(shortRect(box.left, box.top, box.right, box.bottom), minimum, maximum, mean, buffer);
    const int fullest = int(std::max_element(buffer, buffer + w) - buffer);
    // With a height of 90, columns holding more than 30 ink rows count as core. If these are
    // columns 8 to 13, l stops at 7 and r at 14, the core is 6 wide, and the stroke runs from
    // column 5 to 17. If even the fullest column falls short, the width comes out negative and the
    // box is refused.
    const int least = h / 3;
    int l = fullest;
    while (l >= 0 && buffer[l] > least)
        --l;
    int r = fullest;
    while (r < w && buffer[r] > least)
        ++r;
    const int coreWidth = r - (l + 1);
    if (coreWidth <= 0)
        return false;
    CRect stroke(box.left + l + 1 - coreWidth / 2, box.top, box.left + r + coreWidth / 2, box.bottom);
    if (stroke.Height() < 3 * stroke.Width())
        return false;
    // Trim rows without the stroke's run at both ends.
    int start = 0;
    int end = 0;
    while (stroke.top < stroke.bottom && !StrokeRunAtRow(stroke, stroke.top, start, end))
        ++stroke.top;
    while (stroke.bottom > stroke.top && !StrokeRunAtRow(stroke, stroke.bottom - 1, start, end))
        --stroke.bottom;
    const int height = stroke.Height();
    // Trimming may have eaten the whole stroke, which leaves a height of 0 and fails here too.
    if (height < stroke.Width() || n < 2 * height || height <= 0)
        return false;
    // The two edges row by row, gaps filled.
    std::int16_t* left = buffer;
    std::int16_t* right = buffer + height;
    for (int m = 0; m < height; ++m) {
        const bool found = StrokeRunAtRow(stroke, stroke.top + m, start, end);
        // -1 marks a row without a run; it cannot be mistaken for an edge, since StrokeRunAtRow
        // accepts only positive positions.
        left[m] = static_cast<std::int16_t>(found ? start : -1);
        right[m] = static_cast<std::int16_t>(found ? end : -1);
    }
    CleanProfile(left, height, 0, false);
    CleanProfile(right, height, 0, false);
    // A tenth of the rows at each end is left out of the range, so a ragged tip does not raise the
    // threshold for the waves: a height of 95 measures rows 9 to 85.
    const int t = height / 10;
    const int rangeLeft = GetProfileRange(left, t, height - t);
    const int rangeRight = GetProfileRange(right, t, height - t);
    if (2 * rangeLeft < rangeRight || 2 * rangeRight < rangeLeft)
        return false;
    SWaves waves[2];
    if (!FindWaves(left, height, rangeLeft, waves[0]) || !FindWaves(right, height, rangeRight, waves[1]))
        return false;
    const int covered = static_cast<int>(std::floor(0.8 * height));
    for (const SWaves& edge : waves) {
        if (!WithinTwice(edge.maxPeriod, edge.minPeriod))
            return false;
        const std::pair<double, int> periods[2] = {{edge.maxPeriod, edge.maxCount}, {edge.minPeriod, edge.minCount}};
        for (const auto& [length, count] : periods) {
            // Adding 2 to the count allows for the incomplete waves before the first and after the
            // last extreme. At a height of 100 the waves must cover 80 rows: a mean distance of 15
            // passes with a count of 4 (90) and fails with 3 (75).
            if (length > 1.5 * period || length * (count + 2) < covered)
                return false;
        }
    }
    // The caller's box changes only on success.
    box = stroke;
    return true;
}

bool CArpeggioStrokeTest::IsArpeggioStrokeInBox(std::int16_t left, std::int16_t top, std::int16_t right,
                                                std::int16_t bottom)
{
    CRect copy(left, top, right, bottom);
    // Allocates on the first call only. The scratch is shared by later calls, so one object must
    // not be used by two threads at once. Two edges have to fit, which limits a stroke to 5824
    // rows.
    m_scratch.resize(kScratchValues);
    return IsArpeggioStroke(copy, m_scratch.data(), kScratchValues, copy.Height() / 5);
}

} // namespace ov
