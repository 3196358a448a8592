/*
 * Follows a beam's edge from a stem end column by column, then measures its thickness and fits a
 * straight line. TraceFromStemEnd runs these steps in a fixed order: TraceBeamEdge writes one y
 * per column into the staff's work buffer, and MeasureThickness and FitBeamLine read it and may
 * shorten the trace. A trace may run left, leaving x1 greater than x2, and an upward one has a
 * negative thickness. JoinBeamLines relies on both signs to merge two traces, while Normalize
 * removes them.
 */
#include "Recognition/locators/beams/BeamLine.h"

#include "Mac/MacMFC/Point.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RleGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/networks/SlantBand.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace ov {

namespace {

// The staff and page quantities the tracing reads.
struct SBeamStaff {
    int S = 0;
    int L = 0;
    int LT = 0;
    int H = 0;
    int T = 0;
    int W = 0;
    int Hp = 0;
};

SBeamStaff StaffOf(const CLocBeamLine& line, const CLocStaveParams& staff)
{
    SBeamStaff q;
    q.S = staff.Spacing();
    q.L = staff.LineCount();
    q.LT = staff.LineThickness();
    q.H = staff.m_staffHeight;
    q.T = staff.m_beamMean;
    // Without a page the width and height stay 0, so the bounds test in TraceBeamEdge refuses
    // every start point.
    if (line.page != nullptr) {
        q.W = line.page->GetPageWidth();
        q.Hp = line.page->GetPageHeight();
    }
    return q;
}

// The run of column x through y: kRleInkRun or kRlePaperRun, [start, end).
int ColumnRun(const CRlePage& rle, int x, int y, int& start, int& end)
{
    start = y;
    return rle.GetColumnRun(x, start, end);
}

} // namespace

int RoundBeam(double v)
{
    return static_cast<int>(v + 0.5);
}

CLocBeamLine CLocBeamLine::FromBand(const CSlantBand& band, CLocPage* page)
{
    CLocBeamLine line(page);
    line.valid = 1;
    line.x1 = band.GetLeftX();
    line.y1 = band.GetLeftY();
    line.x2 = band.GetRightX();
    line.y2 = band.GetRightY();
    line.thickness = band.GetThickness();
    line.count = 1;
    // Ends that coincide or are reversed leave the slope at its initial value, which also avoids
    // dividing by 0.
    if (line.x2 > line.x1)
        line.slope = double(line.y2 - line.y1) / double(line.x2 - line.x1);
    return line;
}

void CLocBeamLine::Clear()
{
    CLocPage* keep = page;
    *this = CLocBeamLine(keep);
}

void CLocBeamLine::Normalize()
{
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // A negative thickness means y is the lower edge. Moving y up by it gives the upper edge: y
    // 100 with thickness -12 becomes y 88 with thickness 12.
    if (thickness < 0) {
        y1 = std::max(0, y1 + thickness);
        y2 = std::max(0, y2 + thickness);
        thickness = -thickness;
    }
}

void CLocBeamLine::SetEnds(int newX1, int newX2)
{
    // Both new heights are computed from the old first end, so it is saved before anything
    // changes. An end whose x stays the same keeps its y, even if that is off the slope.
    const int oldX1 = x1;
    const int oldY1 = y1;
    if (newX1 != x1)
        y1 = oldY1 + RoundBeam((newX1 - oldX1) * slope);
    if (newX2 != x2)
        y2 = oldY1 + RoundBeam((newX2 - oldX1) * slope);
    x1 = newX1;
    x2 = newX2;
}

void CLocBeamLine::SetSlopeFromEnds()
{
    if (x2 != x1)
        slope = double(y2 - y1) / double(x2 - x1);
}

int CLocBeamLine::GetYAt(int x) const
{
    return y1 + RoundBeam((x - x1) * slope);
}

void CLocBeamLine::BlendSlope(const CLocBeamLine& other)
{
    const int a = std::abs(x2 - x1);
    const int b = std::abs(other.x2 - other.x1);
    const double w = a <= 0 ? 0.0 : (b <= 0 ? 1.0 : double(a) / double(a + b));
    slope = (1.0 - w) * other.slope + w * slope;
    intercept = (1.0 - w) * other.intercept + w * intercept;
}

void CLocBeamLine::AdjustBeamCount(const CLocStaveParams& staff)
{
    if (valid == 0 || count < 2 || thickness == 0)
        return;
    const int n = count;
    const int a = n * std::abs(thickness);
    const int T = staff.m_beamMean;
    int newCount = n;
    // Compares the whole stack with what the staff's mean thickness predicts, and changes the
    // count by one at most. For count 2, thickness 16 and mean 10, the stack is 32; 20 is below
    // 27, so the count becomes 3 and the thickness 33 / 3 = 11.
    if (n * T > a + T / 2)
        newCount = n - 1;
    else if (n * T < a - T / 2)
        newCount = n + 1;
    if (newCount == n)
        return;
    count = newCount;
    thickness = (a + newCount / 2) / newCount;
}

int CLocBeamLine::MeasureThickness(int x0, int step, int& n, const std::int16_t* buffer,
                                   const CLocStaveParams& staff)
{
    const SBeamStaff q = StaffOf(*this, staff);
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    // Without a mean beam thickness no column can be classed.
    if (rle == nullptr || q.T <= 0)
        return 0;
    const int m = staff.GetMinBeamRun();
    const int lineQuarter = std::min((q.LT + 3) / 5, 4);
    int columns[5] = {};
    int sums[5] = {};
    int thin = 0;
    int thinInRow = 0;
    // Starts at 1, as column 0 is the stem end itself. Paper at a traced point fails the whole
    // measurement.
    for (int i = 1; i < n; ++i) {
        const int x = x0 + i * step;
        int start = 0;
        int end = 0;
        if (ColumnRun(*rle, x, buffer[i], start, end) != kRleInkRun)
            return 0;
        // A sliver of ink parted from the next run by one or two paper pixels is measured together
        // with that run.
        if (end - start < (3 * lineQuarter + 1) / 2) {
            int gapStart = 0;
            int gapEnd = 0;
            if (ColumnRun(*rle, x, end, gapStart, gapEnd) == kRlePaperRun && gapEnd - gapStart < 3) {
                int nextStart = 0;
                int nextEnd = 0;
                if (ColumnRun(*rle, x, gapEnd, nextStart, nextEnd) == kRleInkRun)
                    end = nextEnd;
            }
        }
        const int d = end - start;
        int k = 0;
        if (d >= m) {
            // Turns the run length into a number of stacked beams. With a mean of 10, 6 pixels
            // make one beam and 16 make two. Above two, each further beam is counted as 1.25
            // thicknesses to allow for the gaps: 36 first gives 4, then (144 + 30) / 50 = 3.
            k = d < q.T ? (d + q.T / 3 + 1) / q.T : (d + q.T / 2) / q.T;
            if (k > 2)
                k = (4 * d + 3 * q.T) / (5 * q.T);
        }
        if (k <= 0) {
            ++thin;
            // Three thin columns in a row are taken as the end of the beam. The caller's n is cut
            // there, and the three count as one towards the limit below.
            if (++thinInRow == 3) {
                n = i + 1;
                thin -= 2;
                break;
            }
            continue;
        }
        if (k <= 4) {
            sums[k] += d;
            ++columns[k];
            thinInRow = 0;
        }
    }
    // Scattered thin columns are tolerated up to one in sixteen: a trace of 48 may have 3.
    if (thin > n / 16)
        return 0;
    // The smallest beam count seen in at least five columns wins, so a few odd columns do not
    // decide it.
    int k = 1;
    while (k <= 4 && columns[k] < 5)
        ++k;
    if (k > 4)
        return 0;
    int one = (columns[k] / 2 + sums[k]) / columns[k];
    if (k > 1)
        one /= k;
    // A stack no higher than about a quarter of the staff is one thick beam. With a staff height
    // of 80 the limit is 20, so two beams of 9 become one of 18.
    if (k >= 2 && k * one <= (q.H + 2) / 4) {
        one *= k;
        k = 1;
    }
    thickness = one;
    count = k;
    return 1;
}

int CLocBeamLine::TraceFromStemEnd(int x0, int y0, int xLimit, int yLimit, CLocStaveParams& staff)
{
    valid = 0;
    x1 = x0;
    y1 = y0;
    // The two limits give only the direction of the trace; they do not stop it.
    const int step = x0 < xLimit ? 1 : -1;
    const bool downwards = y0 < yLimit;
    const SBeamStaff q = StaffOf(*this, staff);
    std::int16_t* buffer = staff.GetWorkBuffer(kStaveWorkBufferProfile);
    int n = 0;
    TraceBeamEdge(*this, x0, y0, step, downwards, n, buffer, staff);
    const int shortest = q.H / 3;
    if (n < shortest)
        return 0;
    // The length is tested again after each step that may shorten the trace.
    if (MeasureThickness(x0, step, n, buffer, staff) == 0 || n < shortest)
        return 0;
    FitBeamLine(*this, x0, step, n, buffer, staff);
    if (n < shortest || n < 1)
        return 0;
    const int longEnough = q.L >= 3 ? q.H / ((q.L - 1) / 2) : 2 * q.S;
    // Only a long trace may adjust the staff's mean: with five lines it must exceed half the staff
    // height. This has to precede the sign change below, so the mean gets a positive thickness.
    if (n > longEnough)
        staff.UpdateBeamThickness(thickness, count);
    x2 = x0 + step * (n - 1);
    // The far end is the rounded mean of the last traced point and the fitted line, which dampens
    // a stray last pixel.
    y2 = (y1 + buffer[n - 1] + RoundBeam(step * slope * (n - 1)) + 1) / 2;
    if (!downwards)
        thickness = -thickness;
    valid = 1;
    return 1;
}

void TraceBeamEdge(const CLocBeamLine& line, int x0, int y0, int step, bool downwards, int& count,
                   std::int16_t* buffer, const CLocStaveParams& staff)
{
    count = 0;
    const CRlePage* rle = line.page != nullptr ? line.page->GetRlePage() : nullptr;
    const SBeamStaff q = StaffOf(line, staff);
    if (rle == nullptr || x0 < 0 || x0 >= q.W || y0 < 0 || y0 >= q.Hp)
        return;
    const int m = staff.GetMinBeamRun();
    // The largest jump allowed between columns, about half a staff space: five lines and a height
    // of 80 give 84 / 8 = 10.
    const int g = q.L >= 4 ? (q.H + q.L - 1) / (2 * q.L - 2) : (q.S + 1) / 2;

    int start = 0;
    int end = 0;
    int first = y0;
    if (ColumnRun(*rle, x0, y0, start, end) == kRlePaperRun)
        first = (y0 - (start - 1)) < (end - y0) ? start - 1 : end;
    buffer[0] = static_cast<std::int16_t>(first);
    count = 1;
    int previous = y0;
    int previousStep = 0;
    for (int x = x0 + step; x >= 0 && x < q.W; x += step) {
        int position = previous;
        int b = position;
        // Two looks let the trace hop over one run thinner than a beam, such as a staff line, and
        // land on the ink behind it.
        for (int look = 0; look < 2; ++look) {
            if (ColumnRun(*rle, x, position, start, end) == kRlePaperRun) {
                b = downwards ? end : start - 1;
                if (b <= 0 || b >= q.Hp - 1)
                    break;
                int inkStart = 0;
                int inkEnd = 0;
                ColumnRun(*rle, x, b, inkStart, inkEnd);
                if (inkEnd - inkStart >= m)
                    break;
                position = downwards ? inkEnd : inkStart - 1;
            } else {
                b = downwards ? start : end - 1;
                if (b <= 0 || b >= q.Hp - 1)
                    break;
                if (end - start >= m)
                    break;
                int gapStart = 0;
                int gapEnd = 0;
                ColumnRun(*rle, x, downwards ? end : start - 1, gapStart, gapEnd);
                position = downwards ? gapEnd : gapStart - 1;
                if (position <= 0 || position >= q.Hp - 1)
                    break;
            }
        }
        if (b < 0 || b >= q.Hp || std::abs(b - previous) > g)
            break;
        // The edge must also continue the previous step: after a move from 98 to 100, the next
        // point is expected near 102.
        if (count >= 2 && std::abs(previous + previousStep - b) > g)
            break;
        buffer[count++] = static_cast<std::int16_t>(b);
        previousStep = b - previous;
        previous = b;
    }
}

int FitBeamLine(CLocBeamLine& line, int x0, int step, int& count, const std::int16_t* buffer,
                const CLocStaveParams& staff)
{
    const int n = count;
    // A short trace keeps its slope and full length.
    if (n < 17)
        return 1;
    double first = 0.0;
    double intercept = 0.0;
    FitLineLeastSquares(x0 + 2 * step, step, 5, buffer + 2, first, intercept);
    double lowest = first;
    double highest = first;
    double slopeSum = first;
    double interceptSum = intercept;
    int windows = 1;
    int misses = 0;
    int cut = n - 7;
    for (int j = 2; j <= n - 12; j += 2) {
        const int w = n - j >= 7 ? 5 : n - j;
        double slope = 0.0;
        double b = 0.0;
        FitLineLeastSquares(x0 + (j + 2) * step, step, w, buffer + j + 2, slope, b);
        // Each five-column window must agree with the first slope and with the extremes so far.
        // Three misses in a row cut the trace; a single miss is just left out of the mean.
        if (std::fabs(slope - first) > 1.0 || std::fabs(slope - lowest) > 1.0 || std::fabs(slope - highest) > 1.0) {
            if (++misses == 3) {
                cut = j + 3;
                break;
            }
            continue;
        }
        slopeSum += slope;
        interceptSum += b;
        ++windows;
        misses = 0;
        lowest = std::min(lowest, slope);
        highest = std::max(highest, slope);
    }
    line.slope = slopeSum / windows;
    line.intercept = interceptSum / windows;
    const int tolerance = (staff.m_beamMean + 1) / 2;
    int k = 0;
    for (; k < 5; ++k) {
        // Checks up to five columns back from the end against the line through column 2 and drops
        // those that stray. With 40 columns and no cut, column 39 is tested first; if it fits, all
        // 40 stay, and if none of the five fits, 35 stay.
        const int predicted = buffer[2] + RoundBeam((cut + 4 - k) * step * line.slope);
        if (std::abs(buffer[cut + 6 - k] - predicted) <= tolerance)
            break;
    }
    count = cut + 7 - k;
    return 1;
}

void FitLineLeastSquares(int x, int dx, int n, const std::int16_t* y, double& slope, double& intercept)
{
    slope = 0.0;
    intercept = 0.0;
    if (n < 1)
        return;
    double sx = 0.0;
    double sy = 0.0;
    double sxx = 0.0;
    double sxy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double px = x + double(i) * dx;
        sx += px;
        sy += y[i];
        sxx += px * px;
        sxy += px * y[i];
    }
    const double d = n * sxx - sx * sx;
    // A single point or a step of 0 gives no direction, so slope and intercept stay 0.
    if (std::fabs(d) < 0.000001)
        return;
    slope = (n * sxy - sx * sy) / d;
    intercept = (sy * sxx - sxy * sx) / d;
}

int JoinBeamLines(CLocBeamLine& out, CLocBeamLine& left, const CLocBeamLine& right)
{
    out.valid = 0;
    if (left.valid == 0 || right.valid == 0) {
        if (left.valid != 0)
            out = left;
        else if (right.valid != 0)
            out = right;
        return out.valid;
    }
    if (std::fabs(left.slope - right.slope) >= 0.9)
        return 0;
    // The blend is written into left, so the caller's left line changes even when the join below
    // fails.
    left.BlendSlope(right);
    out.slope = left.slope;
    out.intercept = left.intercept;
    // Left must have been traced leftwards and right rightwards, both on the same side of their
    // edge. The result then runs from one far end to the other.
    if (left.x1 > left.x2 && right.x2 > right.x1 && (left.thickness < 0) == (right.thickness < 0)) {
        out.x1 = left.x2;
        out.y1 = left.y2;
        out.x2 = right.x2;
        out.y2 = right.y2;
        out.thickness = (left.thickness + right.thickness + 1) / 2;
        out.count = std::max(left.count, right.count);
        out.valid = 1;
    }
    return out.valid;
}

int LineYAt(int x, const CPoint& point, double slope)
{
    return point.y + RoundBeam((x - point.x) * slope);
}

int DistanceFromLine(const CPoint& p, const CPoint& q, double slope)
{
    // The distance is vertical, not perpendicular: for p (30, 58), q (10, 50) and slope 0.5, the
    // line passes at 60 and the result is 2.
    return std::abs(RoundBeam((p.x - q.x) * slope) + q.y - p.y);
}

} // namespace ov
