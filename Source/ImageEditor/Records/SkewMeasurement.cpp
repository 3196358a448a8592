#include "ImageEditor/Records/SkewMeasurement.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/StaffLineRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ov {

namespace {

constexpr int kMaxWindowRows = 1024;
constexpr int kMaxLines = 32;
constexpr int kHistogramSize = 150;
constexpr int kMaxStrips = 20;
constexpr int kMaxStaves = 20;
constexpr int kStripWidth = 16;
constexpr int kStripStep = 17;
// A row is dark in a strip when more than this many of its 16 pixels are ink.
constexpr int kDarkPixels = 8;
// The strips with staves a window needs before its staves are followed.
constexpr int kMinStrips = 5;
// How far a staff may move from one strip to the next, and how far a gap
// between its lines may differ from its first, on staves whose lines lie
// this far apart; on others both are scaled with the staves (a reach of 16
// pixels spans more than two gaps of a staff at 75 dots per inch, and its
// chains jumped from line to line).
constexpr int kChainReach = 16;
constexpr int kGapTolerance = 3;
constexpr int kReachSpacing = 23;
// The shortest chain that gives an angle.
constexpr int kMinChain = 5;
constexpr double kSkewDegreesPerRadian = 57.29577950560105;
// The spacing the suggested resolution aims at.
constexpr int kTargetSpacing = 23;

struct SStaffPoint {
    int x;
    int y; // the row of the staff's second line
};

struct SStrip {
    SStaffPoint staves[kMaxStaves];
    int count;
};

// A length of the staves whose lines lie kReachSpacing apart, scaled to the
// measured spacing (at least a pixel); as it stands when none was measured.
int AtStaffScale(int length, int spacing)
{
    if (spacing <= 0)
        return length;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(length) * spacing / kReachSpacing)));
}

struct SMeasure {
    int dark[kMaxWindowRows];
    int lines[kMaxLines];
    int histogram[kHistogramSize];
    SStrip strips[kMaxStrips];
    int stripCount;
    int reach;
};

// Ink pixels (clear bits) of the two bytes from the one holding pixel x.
int InkInStrip(const std::uint8_t* row, int x)
{
    const int byte = x >> 3;
    return 16 - __builtin_popcount(row[byte]) - __builtin_popcount(row[byte + 1]);
}

// The lines of the strip at x within the window, returning their number.
int FindLines(const ImageRecord* record, SMeasure& m, int x, int start, int rows, int thickest)
{
    for (int i = 0; i < rows; ++i)
        m.dark[i] = InkInStrip(GetImageRow(record, start + i), x);
    int count = 0;
    int runStart = -1;
    for (int i = 0; i < rows && count < kMaxLines; ++i) {
        const bool dark = m.dark[i] > kDarkPixels;
        if (dark && runStart < 0) {
            runStart = i;
        } else if (!dark && runStart >= 0) {
            const int last = i - 1;
            if (last - runStart + 1 <= thickest)
                m.lines[count++] = start + (runStart + last) / 2;
            runStart = -1;
        }
    }
    return count;
}

// The index of the staff point of the strip nearest to the row (the first
// on ties), or -1 when it is not within reach.
int NearestStaff(const SStrip& strip, int row, int reach)
{
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < strip.count; ++i) {
        const int distance = std::abs(strip.staves[i].y - row);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best >= 0 && bestDistance < reach ? best : -1;
}

// Follows the staff point from the reference strip through the others;
// with `points` given, the matched points are stored there. The length,
// counting the starting point.
int FollowChain(const SMeasure& m, int reference, const SStaffPoint& start, SStaffPoint* points)
{
    int length = 1;
    if (points != nullptr)
        points[0] = start;
    for (int direction : { -1, 1 }) {
        int row = start.y;
        for (int s = reference + direction; s >= 0 && s < m.stripCount; s += direction) {
            const int found = NearestStaff(m.strips[s], row, m.reach);
            if (found < 0)
                continue;
            row = m.strips[s].staves[found].y;
            if (points != nullptr)
                points[length] = m.strips[s].staves[found];
            ++length;
        }
    }
    return length;
}

int SmoothedSpacing(const int* histogram)
{
    int best = 0;
    long long bestValue = 0;
    for (int d = 0; d < kHistogramSize; ++d) {
        long long value = 2LL * histogram[d];
        for (int n : { d - 1, d + 1, d - 2, d + 2 }) {
            if (n >= 1 && n < kHistogramSize)
                value += histogram[n];
        }
        if (value > bestValue) {
            best = d;
            bestValue = value;
        }
    }
    return best;
}

} // namespace

double MeasureSkewAndSpacing(const ImageRecord* record, bool wantSpacing, int* spacing)
{
    if (record == nullptr || record->block == nullptr || GetImageBitCount(record) != 1)
        return 0.0;
    int lastDistance = 0;
    if (spacing != nullptr)
        *spacing = 0;
    const int width = GetImageWidth(record);
    const int height = GetImageHeight(record);
    const int thickest = GetImageYDpi(record) / 5 + 1;
    const int rows = std::min(height / 2, kMaxWindowRows);
    const int x0 = (width / 4) & ~7;
    const int x1 = width - width / 4;
    SMeasure m = {};
    const int staffSpacing = MeasureStaffLineRuns(record).Spacing();
    m.reach = AtStaffScale(kChainReach, staffSpacing);
    const int gapTolerance = AtStaffScale(kGapTolerance, staffSpacing);
    int start = height / 8;
    int end = start + rows;
    for (;;) {
        m.stripCount = 0;
        for (int x = x0; x + kStripWidth - 1 < x1 && m.stripCount < kMaxStrips; x += kStripStep) {
            const int lines = FindLines(record, m, x, start, rows, thickest);
            for (int i = 0; i + 1 < lines; ++i) {
                const int d = m.lines[i + 1] - m.lines[i];
                if (d >= 1 && d < kHistogramSize) {
                    ++m.histogram[d];
                    lastDistance = d;
                }
            }
            SStrip& strip = m.strips[m.stripCount];
            strip.count = 0;
            for (int i = 0; i + 4 < lines && strip.count < kMaxStaves; ++i) {
                const int* l = m.lines + i;
                const int gap = l[1] - l[0];
                if (std::abs(l[2] - l[1] - gap) <= gapTolerance && std::abs(l[3] - l[2] - gap) <= gapTolerance
                    && std::abs(l[4] - l[3] - gap) <= gapTolerance)
                    strip.staves[strip.count++] = SStaffPoint{ x, l[1] };
            }
            if (strip.count > 0)
                ++m.stripCount;
        }
        if (m.stripCount >= kMinStrips)
            break;
        start = (start + end) / 2;
        end = start + rows;
        if (end >= height - height / 8) {
            if (spacing != nullptr)
                *spacing = lastDistance;
            return 0.0;
        }
    }
    int reference = 0;
    for (int s = 1; s < m.stripCount; ++s) {
        if (m.strips[s].count > m.strips[reference].count)
            reference = s;
    }
    int chosen = 0;
    int longest = 0;
    for (int i = 0; i < m.strips[reference].count; ++i) {
        const int length = FollowChain(m, reference, m.strips[reference].staves[i], nullptr);
        if (length > longest) {
            longest = length;
            chosen = i;
        }
    }
    if (spacing != nullptr)
        *spacing = wantSpacing ? SmoothedSpacing(m.histogram) : lastDistance;
    if (longest < kMinChain)
        return 0.0;
    SStaffPoint points[kMaxStrips];
    const int n = FollowChain(m, reference, m.strips[reference].staves[chosen], points);
    // 64-bit sums: x and y reach 32767, their products pass 2^31.
    std::int64_t sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int i = 0; i < n; ++i) {
        sx += points[i].x;
        sy += points[i].y;
        sxy += std::int64_t(points[i].x) * points[i].y;
        sxx += std::int64_t(points[i].x) * points[i].x;
    }
    const double slope = double(n * sxy - sx * sy) / double(n * sxx - sx * sx);
    return -std::atan(slope) * kSkewDegreesPerRadian;
}

int SuggestResolution(const ImageRecord* record)
{
    int spacing = 0;
    MeasureSkewAndSpacing(record, true, &spacing);
    if (spacing <= 0 || std::abs(spacing - kTargetSpacing) <= 4)
        return GetImageXDpi(record);
    const int v = GetImageYDpi(record) * kTargetSpacing / spacing / 10;
    if (v < 15)
        return 150;
    if (v <= 60)
        return v * 10;
    return 600;
}

} // namespace ov
