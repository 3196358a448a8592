// The C-clef rater of the page recogniser: the glyph in and around a
// candidate cut from a staff, ten shape features (position and size, the
// thick bar at the left, the two wings at the right, the density of the
// middle third) rated by weighted trapezoid rules.

#include "Recognition/PageRecognizer.h"

#include "Recognition/locators/clefs/ClefRaterRules.h"
#include "Recognition/locators/RowRuns.h"

#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ov {

const TClefFeature kCClefRules[kCClefFeatures] = {
    {1.0, -0.625, 0.625, -0.375, 0.375}, // C0 glyph top below the top line, over H
    {1.0, 0.6, 1.4, 0.75, 1.2}, // C1 glyph height over H
    {1.0, 1.0, 2.5, 1.5, 2.0}, // C2 glyph height over W
    {1.5, 0.8, 1.0, 0.93, 1.0}, // C3 thick bar height over glyph height
    {1.5, 0.2, 1.0, 0.4, 0.8}, // C4 thick bar width over a quarter height
    {1.25, 0.0, 1.0, 0.2, 1.0}, // C5 upper wing, inner edge
    {1.25, 0.0, 1.0, 0.3, 1.0}, // C6 upper wing, outer edge
    {1.25, 0.0, 1.0, 0.2, 1.0}, // C7 lower wing, inner edge
    {1.25, 0.0, 1.0, 0.3, 1.0}, // C8 lower wing, outer edge
    {1.0, 0.25, 0.9, 0.45, 0.7}, // C9 ink density of the middle third
};

namespace {

// The black run of row y nearest left of x (x itself when black): its
// [start, end), false when the row holds none up to x.
bool InkRunLeftOf(const CRlePage& page, int x, int y, int& start, int& end)
{
    x = std::min(x, page.GetWidth() - 1);
    if (RowInkRunAt(page, x, y, start, end))
        return true;
    int paperStart = 0;
    int paperEnd = 0;
    if (!RowPaperRunAt(page, x, y, paperStart, paperEnd) || paperStart <= 0)
        return false;
    return RowInkRunAt(page, paperStart - 1, y, start, end);
}

// Whether the points lie within `tolerance` of the least-squares line
// x = a + b y through them.
bool LieOnALine(const std::vector<QPoint>& points, int tolerance)
{
    if (points.size() < 2)
        return false;
    double sy = 0.0;
    double sx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (const QPoint& point : points) {
        sy += point.y();
        sx += point.x();
        syy += double(point.y()) * point.y();
        sxy += double(point.x()) * point.y();
    }
    const double count = double(points.size());
    const double spread = count * syy - sy * sy;
    if (spread <= 0.0)
        return false;
    const double slope = (count * sxy - sx * sy) / spread;
    const double offset = (sx - slope * sy) / count;
    return std::all_of(points.begin(), points.end(), [&](const QPoint& point) {
        return std::abs(point.x() - (offset + slope * point.y())) <= tolerance;
    });
}

} // namespace

double CPageRecognizer::RateCClef(TRect16& candidate, TWorkSpan scratch)
{
    const int x0 = candidate.left;
    const int x1 = candidate.right;
    const int y0 = candidate.top;
    const int y1 = candidate.bottom;
    const int W = x1 - x0;
    const int H = y1 - y0;
    if (W <= 0 || H <= 1 || x0 < 0 || x1 > GetPageWidth())
        return 0.0;
    // The band, clipped to the page.
    const int bandTop = std::max(0, y0 - H / 3);
    const int bandBottom = std::min(GetPageHeight(), y1 + H / 3);
    const int n = bandBottom - bandTop;
    if (n <= 2 || !scratch.Holds(n))
        return 0.0;
    std::int16_t* p = scratch.data;
    std::fill(p, p + n, std::int16_t(0));
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    const TRect16 band{candidate.left, static_cast<std::int16_t>(bandTop), candidate.right,
                       static_cast<std::int16_t>(bandBottom)};
    m_rlePage.RowProfile(band, minimum, maximum, mean, p);

    // Staff-line rows and their neighbours.
    std::vector<char> excluded(std::size_t(n), 0);
    std::vector<char> excludedBelow(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        if (p[i] < (7 * W + 4) / 8 + 1)
            continue;
        excluded[std::size_t(i)] = 1;
        if (i + 1 < n) {
            excluded[std::size_t(i) + 1] = 1;
            excludedBelow[std::size_t(i) + 1] = 1;
        }
        if (i >= 1 && p[i - 1] > 0 && !(i >= 2 && excludedBelow[std::size_t(i) - 2]))
            excluded[std::size_t(i) - 1] = 1;
    }
    const int middle = n / 2;
    const int reach = (H + 4) / 8;
    int top = 0;
    {
        int lastKept = middle;
        for (int r = middle; r >= 0; --r) {
            if (excluded[std::size_t(r)]) {
                if (bandTop + r < y0 && lastKept - r > reach) {
                    top = lastKept;
                    break;
                }
                continue;
            }
            if (p[r] == 0) {
                top = lastKept >= r + 2 ? lastKept : r + 1;
                break;
            }
            lastKept = r;
        }
    }
    int bottom = n;
    {
        int lastKept = middle;
        for (int r = middle; r < n; ++r) {
            if (excluded[std::size_t(r)]) {
                if (bandTop + r >= y1 && r - lastKept > reach) {
                    bottom = lastKept;
                    break;
                }
                continue;
            }
            if (p[r] == 0) {
                bottom = r - lastKept >= 2 ? lastKept : r;
                break;
            }
            lastKept = r;
        }
    }
    top += bandTop;
    bottom += bandTop;
    const int h = bottom - top;
    std::array<double, kCClefFeatures> values{};
    const auto missing = [](int feature) { return kCClefRules[feature].outerLow - 1.0; };
    values[0] = double(top - y0) / H;
    values[1] = double(h) / H;
    if (values[1] < 0.575 || h <= 0)
        return 0.0;
    values[2] = double(h) / W;
    if (values[2] >= 2.75 && W <= H / 2)
        return 0.0;

    // The thick bar at the left.
    {
        const int row = (top + bottom + 1) / 2;
        const int firstColumns = (W + 3) / 6;
        int longest = 0;
        int barWidth = 0;
        int stretchStart = -1;
        for (int k = 0; k <= W / 3; ++k) {
            int start = row;
            int end = 0;
            int length = 0;
            if (m_rlePage.GetColumnRun(x0 + k, start, end) == kRleInkRun && start < end)
                length = std::min(end, bottom) - std::max(start, top);
            if (k < firstColumns)
                longest = std::max(longest, length);
            const bool bar = length > (3 * h + 2) / 4;
            if (bar && stretchStart < 0) {
                if (k >= firstColumns)
                    break;
                stretchStart = k;
            } else if (!bar && stretchStart >= 0) {
                barWidth = std::max(barWidth, k - 1 - stretchStart);
                stretchStart = -1;
            }
            if (k == W / 3 && stretchStart >= 0)
                barWidth = std::max(barWidth, k - stretchStart);
        }
        // A bar that leans, as a writer's does, runs the glyph's height in
        // few columns or none: its width is then that of its rows, the
        // first runs of the middle half's rows, where they are of one
        // width and their left ends on one straight line (a column of
        // accidentals has a long upright too, but rows of it run across
        // their beams and others down their uprights; the left sides of
        // stacked whole notes bulge out and back, head by head).
        if (longest > (3 * h + 2) / 4) {
            std::vector<int> widths;
            std::vector<QPoint> lefts;
            for (int y = top + h / 4; y < bottom - h / 4; ++y) {
                const int r = y - bandTop;
                if (r < 0 || r >= n || excluded[std::size_t(r)] != 0)
                    continue;
                for (int k = 0; k < firstColumns; ++k) {
                    int start = 0;
                    int end = 0;
                    if (RowInkRunAt(m_rlePage, x0 + k, y, start, end)) {
                        widths.push_back(std::min(end - start, W / 3));
                        lefts.emplace_back(start, y);
                        break;
                    }
                }
            }
            if (!widths.empty()) {
                std::sort(widths.begin(), widths.end());
                const int narrow = widths[widths.size() / 4];
                const int wide = widths[3 * widths.size() / 4];
                if (wide <= narrow + std::max(2, narrow / 2) && LieOnALine(lefts, std::max(2, narrow / 4)))
                    barWidth = std::max(barWidth, narrow);
            }
        }
        values[3] = double(longest) / h;
        const int quarter = std::min(H, h) / 4;
        values[4] = std::min(H, h) > 3 && quarter > 0 ? double(barWidth) / quarter : missing(4);
    }

    // The wings at the right.
    for (int wing = 0; wing < 2; ++wing) {
        const int halfTop = wing == 0 ? top : top + h / 2;
        const int halfBottom = wing == 0 ? top + h / 2 : bottom;
        const int innerFeature = 5 + 2 * wing;
        values[std::size_t(innerFeature)] = missing(innerFeature);
        values[std::size_t(innerFeature) + 1] = missing(innerFeature + 1);
        if (h <= 1)
            continue;
        const auto isExcluded = [&](int y) {
            const int r = y - bandTop;
            return r >= 0 && r < n && excluded[std::size_t(r)] != 0;
        };
        // The wing's row nearest the half's middle, and the row where it
        // reaches farthest right: a printed wing's bowl is widest near the
        // half's middle, a pen's stroke from the joint climbs to the outer
        // space before it turns back.
        const int halfMiddle = (halfTop + halfBottom) / 2;
        int wingRow = -1;
        int widestRow = -1;
        int widestEnd = 0;
        for (int d = 0;; ++d) {
            const int above = halfMiddle - d;
            const int below = halfMiddle + d;
            if (above < halfTop && below >= halfBottom)
                break;
            for (const int y : {above, below}) {
                if (y < halfTop || y >= halfBottom || isExcluded(y))
                    continue;
                int start = 0;
                int end = 0;
                if (!InkRunLeftOf(m_rlePage, x1 + 2, y, start, end) || start <= (x0 + x1 + 1) / 2
                    || end - 1 >= x1 + W / 4 || end - start < (W + 8) / 16)
                    continue;
                if (wingRow < 0)
                    wingRow = y;
                if (end > widestEnd) {
                    widestEnd = end;
                    widestRow = y;
                }
            }
        }
        if (wingRow < 0)
            continue;
        // The wing's edges walked up and down from the row: how far more
        // often they turn left (towards the bars) than right.
        const auto walk = [&](int fromRow, double& innerValue, double& outerValue) {
            int li = 0;
            int lo = 0;
            int ri = 0;
            int ro = 0;
            int misses = 0;
            int whiteHits = 0;
            int spanned = 0;
            for (const int direction : {-1, 1}) {
                int start = 0;
                int end = 0;
                InkRunLeftOf(m_rlePage, x1 + 2, fromRow, start, end);
                int centre = (start + end) / 2;
                int previousInner = std::max(start, x1 - W / 3);
                int previousOuter = std::min(end, x1 + 2);
                for (int y = fromRow + direction; y >= halfTop && y < halfBottom; y += direction) {
                    if (isExcluded(y))
                        continue;
                    ++spanned;
                    if (!RowInkRunAt(m_rlePage, centre, y, start, end)) {
                        ++whiteHits;
                        ++misses;
                        if (!InkRunLeftOf(m_rlePage, centre, y, start, end) || start < x1 - W / 3)
                            break;
                    }
                    int gapStart = 0;
                    int gapEnd = 0;
                    if (start > 0 && RowPaperRunAt(m_rlePage, start - 1, y, gapStart, gapEnd)) {
                        int beyondStart = 0;
                        int beyondEnd = 0;
                        const bool beyond = gapStart > 0
                            && RowInkRunAt(m_rlePage, gapStart - 1, y, beyondStart, beyondEnd);
                        if (gapEnd - gapStart < (W + 4) / 8 ? beyond && beyondEnd - beyondStart >= 3
                                                            : gapStart < x0 + W / 4)
                            ++misses;
                    }
                    const int inner = std::max(start, x1 - W / 3);
                    const int outer = std::min(end, x1 + 2);
                    li += inner < previousInner ? 1 : 0;
                    ri += inner > previousInner ? 1 : 0;
                    lo += outer < previousOuter ? 1 : 0;
                    ro += outer > previousOuter ? 1 : 0;
                    previousInner = inner;
                    previousOuter = outer;
                    centre = (start + end) / 2;
                }
            }
            if (ri < li && ro < lo) {
                li += (spanned + 3) / 6;
                lo += (spanned + 3) / 6;
            }
            const double half = h / 2;
            innerValue = (li - (misses - 1) - ri) / half;
            outerValue = (lo - (whiteHits - 1) - ro) / half;
        };
        double inner = 0.0;
        double outer = 0.0;
        walk(wingRow, inner, outer);
        if (widestRow != wingRow) {
            double widestInner = 0.0;
            double widestOuter = 0.0;
            walk(widestRow, widestInner, widestOuter);
            if (widestInner + widestOuter > inner + outer) {
                inner = widestInner;
                outer = widestOuter;
            }
        }
        values[std::size_t(innerFeature)] = inner;
        values[std::size_t(innerFeature) + 1] = outer;
    }

    // The middle third's density.
    {
        const int left = x0 + W / 3;
        const int right = x1 - W / 3;
        values[9] = missing(9);
        if (right > left && h > 0) {
            const TRect16 third{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                                static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
            int low = 0;
            int high = 0;
            int rowMean = 0;
            m_rlePage.RowProfile(third, low, high, rowMean, nullptr);
            values[9] = double(rowMean) / (right - left);
        }
    }
    candidate.top = static_cast<std::int16_t>(top);
    candidate.bottom = static_cast<std::int16_t>(bottom);
    return RateClefFeatures(kCClefRules, values.data(), kCClefFeatures);
}

} // namespace ov
