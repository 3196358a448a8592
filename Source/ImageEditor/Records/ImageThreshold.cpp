#include "ImageEditor/Records/ImageConversion.h"

#include "ImageEditor/Records/ImageRecord.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ov {

namespace {

constexpr int kThresholdOffset = 20;
constexpr int kThresholdMax = 254;

} // namespace

std::array<long long, 256> CountGreyLevels(const ImageRecord* record, int left, int top, int right, int bottom,
                                           int step)
{
    // Four tables, each pixel of a group of four counted in its own: the
    // paper's pixels share a few levels, and one table counting them one
    // after the other waits on each count before the next.
    std::array<std::array<long long, 256>, 4> tables{};
    for (int y = top; y < bottom; y += step) {
        const std::uint8_t* row = GetImageRow(record, y);
        int x = left;
        for (; x + 3 * step < right; x += 4 * step) {
            ++tables[0][row[x]];
            ++tables[1][row[x + step]];
            ++tables[2][row[x + 2 * step]];
            ++tables[3][row[x + 3 * step]];
        }
        for (; x < right; x += step)
            ++tables[0][row[x]];
    }
    std::array<long long, 256> counts{};
    for (std::size_t level = 0; level < counts.size(); ++level)
        counts[level] = tables[0][level] + tables[1][level] + tables[2][level] + tables[3][level];
    return counts;
}

int ComputeGreyThreshold(const ImageRecord* record)
{
    if (GetImageKind(record) != kImageGrey)
        return kImageBadArgument;
    const int width = GetImageWidth(record);
    const int height = GetImageHeight(record);
    const std::array<long long, 256> counts = CountGreyLevels(record, 0, 0, width, height, 1);
    const double pixels = static_cast<double>(width) * height;
    std::array<double, 256> h{};
    double mean = 0.0;
    double square = 0.0;
    for (int i = 0; i < 256; ++i) {
        h[i] = counts[i] / pixels;
        mean += i * h[i];
        square += double(i) * i * h[i];
    }
    const double variance = square - mean * mean;

    // Sums of h and i x h over the levels above t (the upper class), from
    // the top down; the lower class's sums run up with t. Running sums give
    // equal numbers to splits that hold the same levels, so ties stay ties.
    std::array<double, 257> upperWeights{};
    std::array<double, 257> upperSums{};
    for (int t = 254; t >= 0; --t) {
        upperWeights[t] = upperWeights[t + 1] + h[t + 1];
        upperSums[t] = upperSums[t + 1] + (t + 1) * h[t + 1];
    }
    double lowerWeight = 0.0;
    double lowerSum = 0.0;
    int best = 0;
    double bestScore = 0.0;
    for (int t = 0; t < 256; ++t) {
        lowerWeight += h[t];
        lowerSum += t * h[t];
        const double upperWeight = upperWeights[t];
        const double upperSum = upperSums[t];
        double score = 0.0;
        // With one class empty the two-level picture is one level: no
        // correlation (and no rounding noise taken for one).
        if (lowerWeight > 0.0 && upperWeight > 0.0 && t != 255) {
            const double m0 = lowerSum / lowerWeight;
            const double m1 = upperSum / upperWeight;
            const double expectedY = lowerWeight * m0 + upperWeight * m1;
            const double expectedY2 = lowerWeight * m0 * m0 + upperWeight * m1 * m1;
            const double expectedXY = lowerSum * m0 + upperSum * m1;
            const double f = (expectedY2 - expectedY * expectedY) * variance;
            if (f > 0.0)
                score = (expectedXY - expectedY * mean) / std::sqrt(f);
        }
        if (t == 0 || score > bestScore) {
            best = t;
            bestScore = score;
        }
    }
    return std::min(best + kThresholdOffset, kThresholdMax);
}

} // namespace ov
