// Least-squares fits of CRlePage to profiles (see RlePage.h). The sums are
// kept in single precision, as the thresholds of the callers were set on.

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// A determinant smaller than this counts as zero, and the fit is given up.
constexpr float kSingular = 1e-10f;

// n: the first j >= 1 reaching the count or a 0 entry.
int PointLimit(const std::int16_t* profile, int count)
{
    // Entry 0 is not looked at: the profile 5, 7, 8, 0, 9 with count 5 gives 3.
    int n = 1;
    while (n < count && profile[n] != 0)
        ++n;
    return n;
}

} // namespace

// Fits slope * j + intercept to the entries from 1 to n - 1 and returns n. When it returns 0 the
// outputs are left as they were.
int CRlePage::FitLine(const std::int16_t* profile, int count, float& slope, float& intercept, float& error) const
{
    const int n = PointLimit(profile, count);
    // With count 200 and a unit of 20 the least n is max(50, 40), so a profile broken off at 49 is
    // refused.
    if (n < std::max(count >> 2, 2 * GetUnit()))
        return 0;
    float sx = 0;
    float sy = 0;
    float sxx = 0;
    float sxy = 0;
    for (int j = 1; j < n; ++j) {
        const float x = float(j);
        const float y = float(profile[j]);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const float points = float(n);
    const float d = points * sxx - sx * sx;
    if (std::fabs(d) < kSingular)
        return 0;
    // Cramer's rule on the two normal equations; the test above keeps d from being a divisor near
    // zero.
    slope = (points * sxy - sy * sx) / d;
    intercept = (sy * sxx - sxy * sx) / d;
    float squares = 0;
    for (int j = 1; j < n; ++j) {
        const float residual = float(profile[j]) - (slope * float(j) + intercept);
        squares += residual * residual;
    }
    error = squares / points;
    return n;
}

int CRlePage::FitParabola(const std::int16_t* profile, int count, float& a, float& b, float& c, float& error) const
{
    const int n = count < 2 ? 1 : PointLimit(profile, count);
    if (n < std::max(count >> 2, 2 * GetUnit()))
        return 0;
    // The fourth power reaches 2^24 at j = 64, beyond which a float cannot hold every integer, so
    // changing the type or the order of the additions can shift the result.
    float s1 = 0;
    float s2 = 0;
    float s3 = 0;
    float s4 = 0;
    float sy = 0;
    float sxy = 0;
    float sxxy = 0;
    for (int j = 1; j < n; ++j) {
        const float x = float(j);
        const float y = float(profile[j]);
        s1 += x;
        s2 += x * x;
        s3 += x * x * x;
        s4 += x * x * x * x;
        sy += y;
        sxy += x * y;
        sxxy += x * x * y;
    }
    const float points = float(n);
    // | s4 s3 s2 |   | a |   | sxxy |
    // | s3 s2 s1 | x | b | = | sxy  |
    // | s2 s1 n  |   | c |   | sy   |
    auto determinant = [](float a11, float a12, float a13, float a21, float a22, float a23, float a31, float a32,
                          float a33) {
        // Expansion along the first row.
        return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
    };
    const float d = determinant(s4, s3, s2, s3, s2, s1, s2, s1, points);
    if (std::fabs(d) < kSingular)
        return 0;
    // Each unknown has its own column of the matrix replaced by the right-hand side: the first for
    // a, the second for b, the third for c.
    a = determinant(sxxy, s3, s2, sxy, s2, s1, sy, s1, points) / d;
    b = determinant(s4, sxxy, s2, s3, sxy, s1, s2, sy, points) / d;
    c = determinant(s4, s3, sxxy, s3, s2, sxy, s2, s1, sy) / d;
    float squares = 0;
    for (int j = 1; j < n; ++j) {
        const float x = float(j);
        const float residual = float(profile[j]) - (a * x * x + b * x + c);
        squares += residual * residual;
    }
    error = squares / points;
    return n;
}

namespace {

// True when more than half of the rows have ink at x: 3 of 5 will do, 2 of 4 will not. A column
// off the page is false, which also stops the outward walk of FitEnd.
bool ColumnOnLines(const CRlePage& page, int x, const std::int32_t* rows, int rowCount)
{
    if (x < 0 || x >= page.GetWidth())
        return false;
    int inked = 0;
    for (int i = 0; i < rowCount; ++i) {
        // GetRowRun overwrites both positions, so they are set afresh for each row.
        int start = x;
        int end = 0;
        if (page.GetRowRun(start, end, rows[i]) == kRleInkRun)
            ++inked;
    }
    return 2 * inked > rowCount;
}

// The end at x moving away from the region by `outward` (-1 left, +1 right)
// while the lines go on, or toward `limit` until they start.
int FitEnd(const CRlePage& page, int x, int outward, int limit, const std::int32_t* rows, int rowCount)
{
    if (ColumnOnLines(page, x, rows, rowCount)) {
        while (ColumnOnLines(page, x + outward, rows, rowCount))
            x += outward;
        return x;
    }
    // Steps against `outward`, limit included: a left end at 10 with limit 50 tries 11 to 50.
    for (int probe = x - outward; outward < 0 ? probe <= limit : probe >= limit; probe -= outward) {
        if (ColumnOnLines(page, probe, rows, rowCount))
            return probe;
    }
    // No column up to the limit lies on the lines, so the end stays where it was.
    return x;
}

} // namespace

// Moves the left and right of the region to the ends of the lines at `rows`; top and bottom are
// not touched. Returns 1 even if there are no rows to follow.
int CRlePage::FitLineEnds(CShortRect& region, const std::int32_t* rows, int rowCount) const
{
    if (rows == nullptr || rowCount <= 0)
        return 1;
    const int left = FitEnd(*this, region.left, -1, region.right, rows, rowCount);
    // Both ends are found before either is stored, so this search is still bounded by the region's
    // former left side.
    const int right = FitEnd(*this, region.right, +1, region.left, rows, rowCount);
    region.left = static_cast<std::int16_t>(left);
    region.right = static_cast<std::int16_t>(right);
    return 1;
}

} // namespace ov
