/*
 * Draws signs as pen strokes and returns their filled outlines. The shape functions hold the ideal
 * points of a clef, digit or time sign for one of two hands; DrawHand then strays, widens and
 * leans those points and strokes them with a round pen. The public functions choose the shape,
 * give it an id and pass it on. The strays come from a generator made from the style's seed and
 * that id, not from a shared one, so a style draws a sign the same way each time, whatever was
 * drawn before it.
 */
#include "net-samples/HandDrawnSigns.h"

#include "net-samples/SampleRandom.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPointF>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace ov::samples {

namespace {

constexpr double kHandPi = 3.14159265358979323846;

// One pen movement: through its points on a smooth curve, or straight from
// point to point (a 4's corners, a 7's bar); a dot is a single point.
struct HandStroke {
    // Not read for a stroke of a single point, which DrawHand fills as a round dot.
    bool smooth = true;
    std::vector<QPointF> points;
    double weight = 1.0; // times the pen's weight
};

using HandShape = std::vector<HandStroke>;

HandStroke HandSmooth(std::initializer_list<QPointF> points, double weight = 1.0)
{
    return HandStroke{ true, points, weight };
}

HandStroke HandStraight(std::initializer_list<QPointF> points, double weight = 1.0)
{
    return HandStroke{ false, points, weight };
}

// The weight is the dot's diameter in pen weights: with a pen of 0.2, a weight of 3.2 gives a dot
// 0.64 across.
HandStroke HandDot(QPointF at, double weight)
{
    return HandStroke{ false, { at }, weight };
}

// The points of an arc of radius r about the centre, from angle `from` to
// `to` (degrees, counterclockwise on the page), every 30 degrees or so.
HandStroke HandArc(QPointF centre, double rx, double ry, double from, double to)
{
    HandStroke stroke;
    // A full turn gives 12 steps and so 13 points. A sweep of 260 degrees gives 8 steps of 32.5
    // degrees, since the division is cut to a whole number. The least of 2 keeps a middle point in
    // short arcs.
    const int steps = std::max(2, static_cast<int>(std::abs(to - from) / 30.0));
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * kHandPi / 180.0;
        // The sine is subtracted because y grows downward, so growing angles run counterclockwise
        // on the page.
        stroke.points.emplace_back(centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a));
    }
    return stroke;
}

// The origin lies on the G line, with negative y above it: the loop reaches about 5 spaces up and
// the hook under 3 down. A hand other than 0 gets the second form, as in the other shape
// functions.
HandShape HandTrebleClef(int hand)
{
    if (hand == 0) {
        // From the curl on the G line out round the belly, up to the loop
        // at the top and down the spine to the hook under the staff.
        return { HandSmooth({ { 1.45, 0.05 }, { 1.05, -0.35 }, { 1.5, -0.95 }, { 2.2, -0.2 }, { 1.9, 0.85 },
                          { 1.1, 1.05 }, { 0.35, 0.4 }, { 0.45, -0.9 }, { 1.2, -2.2 }, { 1.85, -3.6 },
                          { 1.75, -4.9 }, { 1.3, -5.2 }, { 0.95, -4.4 }, { 1.05, -3.0 }, { 1.35, -0.8 },
                          { 1.55, 1.6 }, { 1.35, 2.55 }, { 0.8, 2.7 }, { 0.55, 2.3 } }),
                 HandDot({ 0.75, 2.3 }, 2.2) };
    }
    // From the hook under the staff up the spine, round the loop and down
    // the diagonal into the belly, ending in its curl.
    return { HandSmooth({ { 0.6, 2.3 }, { 0.9, 2.75 }, { 1.4, 2.5 }, { 1.45, 1.5 }, { 1.25, -1.0 }, { 1.1, -3.2 },
                      { 1.25, -4.6 }, { 1.65, -5.0 }, { 1.9, -4.3 }, { 1.4, -3.1 }, { 0.6, -1.8 },
                      { 0.25, -0.3 }, { 0.8, 0.9 }, { 1.8, 0.95 }, { 2.25, 0.0 }, { 1.7, -0.85 },
                      { 1.0, -0.6 }, { 1.0, 0.1 }, { 1.4, 0.2 } }) };
}

HandShape HandBassClef(int hand)
{
    // The two marks right of the curve lie on either side of y = 0, the F line, so they fall in
    // the spaces above and below it. The first hand sets them as dots, the second as short slanted
    // strokes.
    if (hand == 0) {
        return { HandDot({ 0.4, 0.0 }, 3.2),
                 HandSmooth({ { 0.25, -0.05 }, { 0.4, -0.6 }, { 1.1, -1.0 }, { 1.9, -0.75 }, { 2.3, 0.1 },
                          { 2.0, 1.15 }, { 1.2, 2.0 }, { 0.15, 2.7 } }),
                 HandDot({ 2.85, -0.5 }, 1.8), HandDot({ 2.85, 0.5 }, 1.8) };
    }
    return { HandSmooth({ { 0.45, 0.25 }, { 0.2, -0.4 }, { 0.9, -1.05 }, { 1.8, -0.9 }, { 2.2, -0.1 },
                      { 1.9, 1.0 }, { 0.8, 2.2 } }),
             HandDot({ 0.45, 0.05 }, 2.6), HandStraight({ { 2.7, -0.65 }, { 2.8, -0.4 } }, 1.3),
             HandStraight({ { 2.7, 0.4 }, { 2.8, 0.65 } }, 1.3) };
}

HandShape HandCClef(int hand)
{
    // Both forms mirror their arms about y = 0, the C line, and their bars run from 2 spaces above
    // it to 2 below, the height of a five-line staff.
    if (hand == 0) {
        return { HandStraight({ { 0.2, -2.0 }, { 0.2, 2.0 } }, 1.8), HandStraight({ { 0.75, -2.0 }, { 0.75, 2.0 } }),
                 HandSmooth({ { 0.8, -0.05 }, { 1.3, -0.7 }, { 1.9, -1.3 }, { 1.8, -1.9 }, { 1.3, -2.0 },
                          { 1.15, -1.6 } }),
                 HandSmooth({ { 0.8, 0.05 }, { 1.3, 0.7 }, { 1.9, 1.3 }, { 1.8, 1.9 }, { 1.3, 2.0 }, { 1.15, 1.6 } }) };
    }
    return { HandStraight({ { 0.25, -2.0 }, { 0.25, 2.0 } }, 2.2), HandStraight({ { 0.7, -2.0 }, { 0.7, 2.0 } }),
             HandStraight({ { 0.75, 0.0 }, { 1.55, -0.95 } }),
             HandSmooth({ { 1.55, -0.95 }, { 1.75, -1.75 }, { 1.25, -2.0 }, { 1.0, -1.7 } }),
             HandStraight({ { 0.75, 0.0 }, { 1.55, 0.95 } }),
             HandSmooth({ { 1.55, 0.95 }, { 1.75, 1.75 }, { 1.25, 2.0 }, { 1.0, 1.7 } }) };
}

// A digit in a box 1.4 wide and 2 high, its top at y = 0.
HandShape HandDigit(int digit, int hand)
{
    if (hand == 0) {
        switch (digit) {
        case 0:
            // The arc runs a full turn from 80 to 440 degrees, so its first and last points
            // coincide here. DrawHand strays them separately, so the ring may end a little beside
            // its start, as a written one does.
            return { HandArc({ 0.7, 1.0 }, 0.55, 0.95, 80, 440) };
        case 1:
            return { HandStraight({ { 0.35, 0.45 }, { 0.8, 0.02 }, { 0.8, 2.0 } }) };
        case 2:
            // The bar starts where the curve ends. Each stroke strays its own copy of that point,
            // so the join may come out slightly open or crossed.
            return { HandSmooth({ { 0.15, 0.55 }, { 0.6, 0.05 }, { 1.15, 0.35 }, { 1.05, 1.0 }, { 0.15, 1.95 } }),
                     HandStraight({ { 0.15, 1.95 }, { 1.35, 1.9 } }) };
        case 3:
            return { HandSmooth({ { 0.15, 0.3 }, { 0.7, 0.02 }, { 1.2, 0.4 }, { 0.6, 0.95 } }),
                     HandSmooth({ { 0.6, 0.95 }, { 1.3, 1.4 }, { 0.85, 1.95 }, { 0.1, 1.7 } }) };
        case 4:
            return { HandStraight({ { 0.95, 0.02 }, { 0.1, 1.35 }, { 1.4, 1.35 } }),
                     HandStraight({ { 1.05, 0.6 }, { 1.05, 2.0 } }) };
        case 5:
            return { HandStraight({ { 1.25, 0.05 }, { 0.35, 0.05 }, { 0.25, 0.85 } }),
                     HandSmooth({ { 0.25, 0.85 }, { 0.8, 0.7 }, { 1.3, 1.25 }, { 0.9, 1.95 }, { 0.15, 1.75 } }) };
        case 6:
            return { HandSmooth({ { 1.15, 0.1 }, { 0.55, 0.55 }, { 0.2, 1.35 }, { 0.6, 1.95 }, { 1.2, 1.55 },
                              { 0.95, 1.0 }, { 0.3, 1.25 } }) };
        case 7:
            return { HandStraight({ { 0.1, 0.1 }, { 1.35, 0.05 }, { 0.6, 1.95 } }) };
        case 8:
            // One stroke passes the middle point (0.75, 0.95) three times: at its start, at the
            // crossing and at its end.
            return { HandSmooth({ { 0.75, 0.95 }, { 0.3, 0.5 }, { 0.7, 0.03 }, { 1.15, 0.4 }, { 0.75, 0.95 },
                              { 0.25, 1.45 }, { 0.7, 1.97 }, { 1.25, 1.5 }, { 0.75, 0.95 } }) };
        case 9:
            return { HandSmooth({ { 1.15, 0.7 }, { 0.6, 1.0 }, { 0.2, 0.55 }, { 0.65, 0.03 }, { 1.15, 0.4 },
                              { 1.1, 1.1 }, { 0.95, 1.97 } }) };
        // A value that is no digit gives an empty shape, which DrawHand turns into an empty path.
        default:
            return {};
        }
    }
    switch (digit) {
    case 0:
        return { HandArc({ 0.7, 1.0 }, 0.6, 0.97, 100, 460) };
    case 1:
        return { HandStraight({ { 0.75, 0.02 }, { 0.7, 2.0 } }) };
    case 2:
        return { HandSmooth({ { 0.2, 0.45 }, { 0.7, 0.02 }, { 1.2, 0.45 }, { 0.7, 1.2 }, { 0.2, 1.85 }, { 0.5, 1.7 },
                          { 0.8, 1.95 }, { 1.35, 1.85 } }) };
    case 3:
        return { HandStraight({ { 0.15, 0.05 }, { 1.2, 0.05 }, { 0.55, 0.85 } }),
                 HandSmooth({ { 0.55, 0.85 }, { 1.25, 1.3 }, { 0.9, 1.95 }, { 0.15, 1.75 } }) };
    case 4:
        return { HandStraight({ { 1.1, 2.0 }, { 1.1, 0.02 }, { 0.1, 1.4 }, { 1.4, 1.4 } }) };
    case 5:
        return { HandStraight({ { 1.3, 0.02 }, { 0.4, 0.02 } }),
                 HandSmooth({ { 0.4, 0.02 }, { 0.3, 0.9 }, { 1.0, 0.8 }, { 1.3, 1.4 }, { 0.8, 1.97 }, { 0.15, 1.8 } }) };
    case 6:
        return { HandSmooth({ { 1.0, 0.02 }, { 0.35, 0.9 }, { 0.3, 1.6 }, { 0.75, 1.97 }, { 1.2, 1.55 }, { 0.8, 1.1 },
                          { 0.35, 1.4 } }) };
    case 7:
        return { HandStraight({ { 0.1, 0.02 }, { 1.35, 0.02 }, { 0.5, 2.0 } }), HandStraight({ { 0.45, 1.0 }, { 1.1, 1.0 } }) };
    case 8:
        // The upper ring starts at its bottom, y = 0.98, and the lower one at its top, y = 0.97,
        // so the two touch at the waist.
        return { HandArc({ 0.7, 0.5 }, 0.45, 0.48, 270, 630), HandArc({ 0.7, 1.47 }, 0.58, 0.5, 90, 450) };
    case 9:
        // The ring starts and ends at angle 0, the point (1.2, 0.55), and the stem goes down from
        // there.
        return { HandArc({ 0.7, 0.55 }, 0.5, 0.52, 0, 360), HandStraight({ { 1.2, 0.55 }, { 1.05, 2.0 } }) };
    default:
        return {};
    }
}

HandShape HandTimeSign(bool cut, int hand, CSampleRandom& random)
{
    HandShape shape;
    if (hand == 0) {
        // The arc from 50 to 310 degrees leaves a gap of 100 degrees, centred on the right side.
        shape.push_back(HandArc({ 0.0, 0.0 }, 0.95, 1.0, 50, 310));
    } else {
        // This hand's C opens wider or narrower, rounder or flatter, from
        // one writer to the next.
        const double open = random.Uniform(25.0, 65.0);
        // Ending at 360 - open keeps the gap even above and below the middle: an open of 25 gives
        // a gap of 50 degrees, 65 one of 130.
        shape.push_back(HandArc({ 0.0, 0.0 }, random.Uniform(0.7, 1.0), random.Uniform(0.88, 1.0), open, 360.0 - open));
    }
    if (!cut)
        return shape;
    if (hand == 0) {
        shape.push_back(HandStraight({ { 0.05, -1.5 }, { 0.05, 1.5 } }));
    } else {
        // The stroke through it stands a little left or right of its
        // middle, longer or shorter, lighter or as heavy as the C.
        const double x = random.Uniform(-0.2, 0.3);
        // The C reaches at most 1 space up and down, so a reach of 1.25 or more lets the stroke
        // stand out at both ends before the points stray.
        const double reach = random.Uniform(1.25, 1.75);
        // The extra shift is added to the top end alone, which tilts the stroke slightly.
        shape.push_back(HandStraight({ { x + random.Uniform(-0.1, 0.1), -reach }, { x, reach } }, random.Uniform(0.6, 1.1)));
    }
    return shape;
}

// The Catmull-Rom curve through the points as cubic Bezier pieces.
void AddHandCurve(QPainterPath& path, const std::vector<QPointF>& p)
{
    // Needs at least one point, since front() of an empty vector is undefined.
    path.moveTo(p.front());
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // At the ends of the curve there is no neighbour to take the direction from, so the end
        // point itself is used.
        const QPointF before = i > 0 ? p[i - 1] : p[i];
        const QPointF after = i + 2 < p.size() ? p[i + 2] : p[i + 1];
        // The control points lie a sixth of the way between the neighbours' difference, which
        // makes the pieces meet without a corner. With x values 0, 3 and 9 in a row, the control
        // point after 3 is at 3 + 9 / 6 = 4.5.
        path.cubicTo(p[i] + (p[i + 1] - before) / 6.0, p[i + 1] - (after - p[i]) / 6.0, p[i + 1]);
    }
}

// The shape as the writer's pen leaves it: the points strayed, the shape
// widened and leant about its origin, each stroke's outline filled.
QPainterPath DrawHand(const HandShape& shape, const SHandStyle& style, std::uint32_t shapeId)
{
    CSampleRandom random(CSampleRandom::Derive(style.seed, shapeId));
    const double lean = std::tan(style.lean * kHandPi / 180.0);
    QPainterPath ink;
    // Strokes cross and overlap; with the odd-even rule the overlaps would turn into holes.
    ink.setFillRule(Qt::WindingFill);
    for (const HandStroke& stroke : shape) {
        std::vector<QPointF> points;
        for (const QPointF& point : stroke.points) {
            const double x = point.x() + style.stray * random.Gauss();
            const double y = point.y() + style.stray * random.Gauss();
            // Width acts on x before the lean is added. y is negative above the origin, so a
            // positive lean moves the upper parts right: at 14 degrees a point 4 spaces up moves
            // by about 1 space.
            points.emplace_back(x * style.width - y * lean, y);
        }
        const double weight = style.weight * stroke.weight;
        if (points.size() == 1) {
            ink.addEllipse(points.front(), weight / 2, weight / 2);
            continue;
        }
        QPainterPath line;
        if (stroke.smooth) {
            AddHandCurve(line, points);
        } else {
            line.moveTo(points.front());
            for (std::size_t i = 1; i < points.size(); ++i)
                line.lineTo(points[i]);
        }
        // The pen goes along the points already widened and leant, so the stroke keeps one
        // thickness whatever the style's width.
        QPainterPathStroker pen;
        pen.setWidth(weight);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        ink.addPath(pen.createStroke(line));
    }
    return ink;
}

} // namespace

// The order of the draws is part of the result: adding or moving one changes the values after it
// for the same random source.
SHandStyle RandomHandStyle(int hand, CSampleRandom& random)
{
    SHandStyle style;
    style.hand = hand;
    style.weight = random.Uniform(0.12, 0.34);
    style.width = random.Uniform(0.8, 1.25);
    style.lean = random.Uniform(-8.0, 14.0);
    style.stray = random.Uniform(0.0, 0.08);
    style.seed = random.Next();
    return style;
}

// The kind doubles as the shape id that sets the strays.
QPainterPath HandDrawnClef(int kind, const SHandStyle& style)
{
    switch (kind) {
    case 1:
        return DrawHand(HandTrebleClef(style.hand), style, 1);
    case 2:
        return DrawHand(HandBassClef(style.hand), style, 2);
    case 4:
        return DrawHand(HandCClef(style.hand), style, 4);
    default:
        return {};
    }
}

QPainterPath HandDrawnTimeNumber(int number, const SHandStyle& style)
{
    const QString digits = QString::number(number);
    // A digit's box is 1.4 wide, so 0.15 is left between neighbours, before the style's width is
    // applied to both.
    constexpr double kAdvance = 1.55;
    QPainterPath ink;
    ink.setFillRule(Qt::WindingFill);
    // For 12 at width 1 the start is -1.55: the first box covers -1.55 to -0.15 and the second 0
    // to 1.4.
    double x = -kAdvance * style.width * digits.size() / 2;
    for (const QChar digit : digits) {
        const int value = digit.digitValue();
        // Ids from 100 keep the digits apart from the clefs (1, 2, 4) and the time signs (20, 21).
        // A digit that occurs twice in a number is drawn the same both times. The digit leans
        // about its own origin before it is moved, so the lean does not shift it along the row.
        ink.addPath(DrawHand(HandDigit(value, style.hand), style, 100 + value).translated(x, 0));
        x += kAdvance * style.width;
    }
    return ink;
}

QPainterPath HandDrawnTimeSign(bool cut, const SHandStyle& style)
{
    // The form's proportions and the strays of its points are drawn under different ids (30 or 31,
    // and 20 or 21), so neither run of values depends on how many the other takes. The first
    // hand's form draws nothing from this generator.
    CSampleRandom form(CSampleRandom::Derive(style.seed, cut ? 31 : 30));
    return DrawHand(HandTimeSign(cut, style.hand, form), style, cut ? 21 : 20);
}

} // namespace ov::samples
