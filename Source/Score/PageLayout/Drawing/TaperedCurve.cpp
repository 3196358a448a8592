/*
 * Draws a cubic Bezier curve whose thickness swells towards the middle. Thin curves and printed
 * ones are single pen strokes of even width; the rest become a chain of filled quadrilaterals
 * between cross-sections. The curve is walked in small equal parameter steps, and a cross-section
 * is emitted only where direction or thickness has changed enough. Colour comes from the pen
 * selected in the device context, and the pen and brush selected on entry are put back before
 * returning.
 */
#include "Score/PageLayout/Drawing/TaperedCurve.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// A cross-section of the band: its two ends, rounded to pixels.
struct TaperedSection {
    // Left end as seen along the curve on screen; for a curve running right it is the upper one.
    POINT a;
    POINT b;
};

int TaperedRound(double value)
{
    // Halves round up for negative values too, so shapes do not shift by a pixel across zero.
    return static_cast<int>(std::floor(value + 0.5));
}

// The ends of a cross-section of thickness h at (x, y) across the unit
// direction (ux, uy). Both ends are rounded so that their pixel distance
// equals the rounded true distance in each axis.
TaperedSection TaperedCross(double x, double y, double ux, double uy, double h)
{
    if (h < 0.3) {
        const POINT centre = { TaperedRound(x), TaperedRound(y) };
        return { centre, centre };
    }
    const double ax = x + uy * h / 2;
    const double ay = y - ux * h / 2;
    const double bx = x - uy * h / 2;
    const double by = y + ux * h / 2;
    auto axis = [](double first, double second, LONG& roundedFirst, LONG& roundedSecond) {
        // With ends 10.3 and 12.6 the distance rounds to 2 but the ends to 10 and 13. The second
        // has the larger error and moves to 12, so the band keeps an even width.
        const int distance = TaperedRound(second - first);
        roundedFirst = TaperedRound(first);
        roundedSecond = TaperedRound(second);
        if (roundedSecond - roundedFirst == distance)
            return;
        // Move the end whose rounding error is larger.
        if (std::fabs(roundedFirst - first) > std::fabs(roundedSecond - second))
            roundedFirst = roundedSecond - distance;
        else
            roundedSecond = roundedFirst + distance;
    };
    TaperedSection section{};
    axis(ax, bx, section.a.x, section.b.x);
    axis(ay, by, section.a.y, section.b.y);
    return section;
}

} // namespace

// The array must hold four points: start, two control points and end. Nothing is drawn when start
// and end coincide, wherever the control points lie.
void DrawTaperedCurve(CDC* dc, const POINT* points, double thickness, bool printing)
{
    if (!dc || !points || (points[3].x == points[0].x && points[3].y == points[0].y))
        return;
    CPen* current = dc->GetCurrentPen();
    LOGPEN logPen = { PS_SOLID, { 0, 0 }, 0 };
    if (current)
        current->GetLogPen(&logPen);
    if (thickness <= 1.0) {
        dc->PolyBezier(points, 4);
        return;
    }
    if (printing) {
        CPen wide(static_cast<int>(logPen.lopnStyle), TaperedRound(thickness), logPen.lopnColor);
        CPen* previous = dc->SelectPen(&wide);
        dc->PolyBezier(points, 4);
        // The old pen must be back in place before the local one is destroyed.
        dc->SelectPen(previous);
        return;
    }

    // The band is filled in the pen's colour, one quadrilateral between
    // each two emitted cross-sections, outlined by the pen so that
    // neighbouring pieces leave no gap.
    CBrush fill(logPen.lopnColor);
    CBrush* previousBrush = dc->SelectBrush(&fill);

    // A thickness of 8 asks for 160 steps and anything up to 5 for 100, subject to the upper
    // limit.
    const double steps = std::min(std::max(100.0, 20.0 * thickness), static_cast<double>(kTaperedCurveMaxSteps));
    const int n = static_cast<int>(steps);
    const double step = 1.0 / n;
    double x = points[0].x;
    double y = points[0].y;
    const double cx = 3.0 * (points[1].x - points[0].x);
    const double bx = 3.0 * (points[2].x - points[1].x) - cx;
    const double ax = points[3].x - points[0].x - cx - bx;
    const double cy = 3.0 * (points[1].y - points[0].y);
    const double by = 3.0 * (points[2].y - points[1].y) - cy;
    const double ay = points[3].y - points[0].y - cy - by;
    const double s2 = step * step;
    const double s3 = s2 * step;
    // Forward differences: with these start values, each further point of the cubic takes only
    // additions.
    double d1x = ax * s3 + bx * s2 + cx * step;
    double d1y = ay * s3 + by * s2 + cy * step;
    double d2x = 6.0 * ax * s3 + 2.0 * bx * s2;
    double d2y = 6.0 * ay * s3 + 2.0 * by * s2;
    const double d3x = 6.0 * ax * s3;
    const double d3y = 6.0 * ay * s3;

    auto thicknessAt = [&](int i) {
        // The ends keep 0.3125 of the thickness, and the full value is reached from 40 to 60
        // percent of the steps. With 100 steps, step 25 gets 0.625.
        const double m = std::max(static_cast<double>(std::min(i, n - i)), n / 8.0);
        return thickness * std::min(std::max(0.25, m / (n / 2.0)), 0.8) / 0.8;
    };

    const double firstLength = std::hypot(d1x, d1y);
    double lastUx = firstLength > 0 ? d1x / firstLength : 1.0;
    double lastUy = firstLength > 0 ? d1y / firstLength : 0.0;
    double lastH = thicknessAt(0);
    TaperedSection previous = TaperedCross(x, y, lastUx, lastUy, lastH);
    POINT lastPoint = { TaperedRound(x), TaperedRound(y) };
    dc->MoveTo(lastPoint.x, lastPoint.y);

    for (int i = 1; i <= n; ++i) {
        const double dx = d1x;
        const double dy = d1y;
        x += d1x;
        y += d1y;
        d1x += d2x;
        d1y += d2y;
        d2x += d3x;
        d2y += d3y;
        const double length = std::hypot(dx, dy);
        // A step of almost no length has no usable direction, and dividing by it would spoil the
        // cross-section.
        if (length < 0.0001)
            continue;
        const double ux = dx / length;
        const double uy = dy / length;
        const double h = thicknessAt(i);
        const bool closing = i >= n - 1;
        // The cross product of two unit vectors is the sine of the angle between them, so 0.03 is
        // a turn of about 1.7 degrees since the last emitted section.
        const bool turned = std::fabs(ux * lastUy - uy * lastUx) >= 0.03;
        const bool widened = std::fabs(h - lastH) >= 1.0;
        if (!turned && !widened && !closing)
            continue;
        const POINT point = { TaperedRound(x), TaperedRound(y) };
        // Skipped sections leave the last values alone, so small changes add up until one is
        // drawn.
        if (!closing && std::abs(point.x - lastPoint.x) <= 1 && std::abs(point.y - lastPoint.y) <= 1)
            continue;
        TaperedSection section = TaperedCross(x, y, ux, uy, h);
        // The band ends in the exact end point, free of accumulated rounding, and the last piece
        // becomes a triangle.
        if (i == n)
            section = { points[3], points[3] };
        // The second section is listed in reverse so that the outline does not cross itself.
        const POINT quad[] = { previous.a, previous.b, section.b, section.a };
        dc->Polygon(quad, 4);
        dc->MoveTo(lastPoint.x, lastPoint.y);
        dc->LineTo(point.x, point.y);
        previous = section;
        lastPoint = point;
        lastUx = ux;
        lastUy = uy;
        lastH = h;
    }
    // The local fill brush must be deselected before it goes out of scope.
    dc->SelectBrush(previousBrush);
}

} // namespace ov
