/*
 * Measures ink in bands that follow a slope and uses the counts to find one more beam beside a
 * stem end. FindStackedBeam steps bands of a quarter of |y2 - y1| from y1 towards y2, takes the
 * first stretch that is dark enough as the beam, moves y1 and y2 with it, then measures a wider
 * span to see that the ink ends like a beam. Both passes go through MeasureSlopedBand and share
 * one work buffer, so the second overwrites the column counts of the first.
 */
#include "Recognition/locators/beams/StackedBeam.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/beams/BeamLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace {

constexpr int kStackedBands = 21;

// v rounded half away from zero.
int RoundAway(double v)
{
    return static_cast<int>(v < 0.0 ? v - 0.5 : v + 0.5);
}

} // namespace

void MeasureSlopedBand(const CRlePage& rle, int x, int y, int width, int height, double slope, std::int16_t* buffer,
                       int& minimum, int& maximum, int& mean)
{
    minimum = 0;
    maximum = 0;
    mean = 0;
    if (width <= 0 || height <= 0)
        return;
    const int columns = std::min(rle.GetWidth(), x + width) - x;
    if (columns <= 0)
        return;
    long long sum = 0;
    for (int i = 0; i < columns; ++i) {
        const int top = y + RoundBeam(i * slope);
        const int bottom = std::min(top + height, rle.GetHeight());
        const std::uint16_t* record = rle.GetColumnRecord(x + i);
        const int count =
            record != nullptr && bottom > top ? CRlePage::CountBlackInLine(std::max(top, 0), bottom, record) : 0;
        buffer[i] = static_cast<std::int16_t>(count);
        if (i == 0) {
            minimum = maximum = count;
        } else if (count < minimum) {
            minimum = count;
        } else if (count > maximum) {
            maximum = count;
        }
        sum += count;
    }
    mean = static_cast<int>((sum + columns / 2) / columns);
}

int FindStackedBeam(const CRlePage& rle, int& y1, int& y2, int& farEdge, int xa, int xb, double slope,
                    const CLocStaveParams& params)
{
    if (std::abs(y1 - y2) < 4 || std::abs(xa - xb) < 4)
        return 0;
    std::int16_t* buffer = params.GetWorkBuffer(kStaveWorkBufferProfile);
    const int width = rle.GetWidth();
    const int height = rle.GetHeight();
    const int span = std::abs(xb - xa);
    const int x0 = std::min(xa, xb);
    const int o = xa < xb ? 0 : RoundAway((xb - xa) * slope);
    const int f = std::clamp(y1 + o, 0, std::max(height - 1, 0));
    // h keeps the sign of the search direction: a distance of 40 gives 10 downwards and -10
    // upwards. The guard above leaves at least 4 rows, so h is never 0.
    const int h = y2 > y1 ? ((y2 - y1) + 2) / 4 : ((y2 - y1) - 2) / 4;
    const int bandHeight = std::abs(h);

    // Two phases half a band apart, interleaved.
    const int a0 = f + std::min(h, 0);
    std::array<int, kStackedBands> starts{};
    std::array<int, kStackedBands> means{};
    for (int i = 0; i < kStackedBands; ++i) {
        starts[std::size_t(i)] = (i % 2 == 0 ? a0 : a0 + h / 2) + (i / 2) * h;
        int minimum = 0;
        int maximum = 0;
        MeasureSlopedBand(rle, x0, starts[std::size_t(i)], span, bandHeight, slope, buffer, minimum, maximum,
                          means[std::size_t(i)]);
    }
    // Three touching bands of one phase must together be inked to four fifths, rounded up: at
    // height 10 that is 24 of 30.
    const int darkSum = (12 * bandHeight + 4) / 5;
    bool found = false;
    int edge = 0;
    for (int i = 4; i < kStackedBands; ++i) {
        const std::size_t k = std::size_t(i);
        const bool dark = means[k - 4] + means[k - 2] + means[k] >= darkSum;
        if (!dark) {
            if (found)
                break;
            continue;
        }
        const int t = starts[k];
        // The near edge belongs to the first of the three bands, its top going down and its bottom
        // going up. With h = 10 and the first dark band starting at 130, edge is 110 and farEdge
        // 140.
        if (!found)
            edge = h > 0 ? t - 2 * h : t - 3 * h;
        found = true;
        farEdge = h > 0 ? t + bandHeight : t;
    }
    if (!found)
        return 0;
    // y2 has to move before y1 is overwritten, or their distance would be lost.
    y2 += edge - y1;
    y1 = edge;
    if (xa >= xb) {
        y1 -= o;
        y2 -= o;
        farEdge -= o;
    }

    // The band must run on like a beam over twice the span, and stay clear
    // once it has ended.
    const int checkHeight = std::abs(y2 - y1);
    const int xm = std::clamp(2 * xb - xa, 0, std::max(width - 1, 0));
    const int left = std::min(xa, xm);
    const int cx = std::abs(xm - xa) + 1;
    int top = std::min(y1, y2);
    if (xm < xa)
        top += RoundBeam((xm - xa) * slope);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    MeasureSlopedBand(rle, left, top, cx, checkHeight, slope, buffer, minimum, maximum, mean);
    const int columns = std::min(width, left + cx) - left;
    const int light = (checkHeight + 1) / 2;
    bool inDark = true;
    bool lightSeen = false;
    int count = 0;
    for (int j = 0; j < columns; ++j) {
        const int value = buffer[xm < xa ? columns - 1 - j : j];
        if (inDark) {
            if (value >= light)
                continue;
            // One light column is forgiven; the second ends the beam, and an end within the first
            // third of the span fails.
            if (!lightSeen) {
                lightSeen = true;
                ++count;
                continue;
            }
            inDark = false;
            count = 0;
            if (j < (cx + 2) / 3)
                return 0;
            continue;
        }
        if (2 * value > checkHeight)
            ++count;
    }
    // With cx = 41, more than 5 columns over half full after the end speak against a beam.
    return count > (cx + 4) / 8 ? 0 : 1;
}

} // namespace ov
