/*
 * Paints random notation shapes onto a page and records a truth symbol with a bounding box for
 * what it paints. MakeDrawnShapesPage sizes the page, adds the staves one by one and walks a
 * column from left to right along each, handing it to DrawNote, DrawBeamed or DrawTie. These build
 * paths, let the page paint them and pass the box that comes back to Record. Each returns a width
 * in pixels, from which the walk finds its next column. DrawContext carries the shared page, staff
 * index, random source and fonts, so a staff must be added before shapes are drawn on it.
 */
#include "net-samples/DrawnShapesPage.h"

#include "net-samples/GlyphSources.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/TrainingPage.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace ov::samples {

namespace {

constexpr int kStaffLines = 5;
constexpr double kPageWidth = 1600.0;
// The share of heads taken from a music face, where one is given.
constexpr double kFontHeadShare = 0.4;
// The heads of the music faces by Unicode, and of the notation font by id.
constexpr char32_t kUnicodeWholeNote = 0x1D15D;
constexpr char32_t kUnicodeVoidHead = 0x1D157;
constexpr char32_t kUnicodeBlackHead = 0x1D158;
constexpr int kNotationWholeHead = 11;
constexpr int kNotationHalfHead = 12;
constexpr int kNotationBlackHead = 13;

// What is drawn at one place of a staff.
enum class EDrawnKind { Head, Whole, Beamed, Tie };

// Holds references only, so the page, random source and fonts must outlive it; `staff` is an index
// into the page's staves.
struct DrawContext {
    CTrainingPage& page;
    int staff;
    CSampleRandom& random;
    const std::vector<const GlyphFont*>& fonts;
};


const TrainingStaff& Staff(const DrawContext& context)
{
    return context.page.Staves()[static_cast<std::size_t>(context.staff)];
}

// A head of a music face (now and then, when the page has faces) or drawn
// in code, centred at (x, y); `width` becomes its ink width. The faces keep
// their own proportions and slant, scaled to a head's height.
QPainterPath HeadPath(DrawContext& context, double x, double y, bool whole, bool hollow, double* width)
{
    CSampleRandom& random = context.random;
    const double s = Staff(context).spacing;
    // Without fonts the test stops early and takes no random draw.
    if (!context.fonts.empty() && random.Chance(kFontHeadShare)) {
        const GlyphFont& font = *context.fonts[static_cast<std::size_t>(random.Int(0, static_cast<int>(context.fonts.size()) - 1))];
        const char32_t character = whole ? kUnicodeWholeNote : (hollow ? kUnicodeVoidHead : kUnicodeBlackHead);
        const int id = whole ? kNotationWholeHead : (hollow ? kNotationHalfHead : kNotationBlackHead);
        // The scale below comes from the outline's own height, so the 100 here is not the size
        // drawn.
        const QPainterPath glyph = IsNotationFont(font) ? NotationOutline(font, id, 100.0) : GlyphOutline(font, character, 100.0);
        const QRectF bounds = glyph.boundingRect();
        // A face's head is between 1.1 and 2.2 times as wide as high; any
        // other glyph at that code is no head.
        if (!glyph.isEmpty() && bounds.height() > 0 && bounds.width() > bounds.height() * 1.1 && bounds.width() < bounds.height() * 2.2) {
            // At spacing 20 and factor 1.0, a glyph 50 high and 80 wide is scaled by 0.4 and comes
            // out 20 high and 32 wide.
            const double scale = s * random.Uniform(0.9, 1.05) / bounds.height();
            *width = bounds.width() * scale;
            // QTransform applies the last call first: the glyph is centred on the origin, then
            // scaled, then moved to (x, y).
            return QTransform().translate(x, y).scale(scale, scale).translate(-bounds.center().x(), -bounds.center().y()).map(glyph);
        }
    }
    *width = s * random.Uniform(whole ? 1.6 : 1.1, whole ? 2.0 : 1.45);
    // A glyph that failed the proportion test also ends up here, so `width` is set on either path.
    const double height = s * random.Uniform(0.85, 1.0);
    return DrawnHeadPath(x, y, *width, height, whole ? random.Uniform(-5, 5) : random.Uniform(5, 35), hollow, random.Uniform(0.55, 0.8));
}

// The y of staff step `step` (0 the top line, 1 the space under it, ...;
// negative above the staff) at column x.
double StepY(const TrainingStaff& staff, int step, double x)
{
    // Counting from the top line at this very column lets shapes follow a line that is not level.
    // At spacing 20, step 8 (the bottom line) is 80 pixels below the top line and step -2 is 20
    // above it.
    return staff.LineY(0, x) + step * staff.spacing / 2.0;
}

// `related` is the box of the shape this one belongs with, empty when there is none; `freeEnd` is
// -1 for a stem pointing up, 1 for one pointing down and 0 for other shapes.
void Record(DrawContext& context, int code, const QRect& box, const QRect& related = QRect(), int freeEnd = 0)
{
    // An empty box adds no symbol, so callers can pass on the box from the page unchecked.
    if (box.isEmpty())
        return;
    TrainingSymbol symbol;
    symbol.code = code;
    symbol.box = box;
    symbol.related = related;
    symbol.freeEnd = freeEnd;
    symbol.staff = context.staff;
    symbol.source = ESampleSource::Drawn;
    context.page.AddSymbol(symbol);
}

// Ledger lines for a head at `step` outside the staff.
void DrawLedgers(DrawContext& context, int step, double x, double headWidth)
{
    const TrainingStaff& staff = Staff(context);
    const int last = 2 * (kStaffLines - 1);
    // Walks outward from the staff on even steps, as only these are lines: step -5 gives ledgers
    // at -2 and -4, step 13 at 10 and 12. Steps -1 to 9 give none.
    for (int ledger = step <= -2 ? -2 : last + 2; step <= -2 ? ledger >= step : ledger <= step; ledger += step <= -2 ? -2 : 2) {
        QPainterPath line;
        const double y = StepY(staff, ledger, x);
        // Reaching 0.8 of the head's width to either side of its centre, the line sticks out 0.3
        // of a width beyond each edge.
        line.moveTo(x - headWidth * 0.8, y);
        line.lineTo(x + headWidth * 0.8, y);
        Record(context, kInkLedger, context.page.StrokePath(line, staff.thickness * context.random.Uniform(1.0, 1.6)));
    }
}

// A Bezier flag hanging from the stem end, `count` of them stacked.
QPainterPath FlagPath(double x, double y, double spacing, bool up, int index, double weight)
{
    // Flags run from the stem's end back towards the head, so on an upward stem they go down the
    // page. At spacing 10 with the stem ending at y 100, flag 2 starts at 116.
    const double dir = up ? 1.0 : -1.0;
    const double top = y + dir * index * spacing * 0.8;
    QPainterPath flag;
    flag.moveTo(x, top);
    // The first curve runs out to the tip and the second returns to the stem; a larger `weight`
    // lands the return further along the stem and so thickens the flag's root. Both bulge to the
    // right whichever way the stem points.
    flag.cubicTo(x + spacing * 0.2, top + dir * spacing * 0.9, x + spacing * 1.3, top + dir * spacing * 1.3, x + spacing * 0.8, top + dir * spacing * 2.6);
    flag.cubicTo(x + spacing * 1.0, top + dir * spacing * 1.6, x + spacing * 0.3, top + dir * spacing * (1.2 + weight), x, top + dir * spacing * (0.9 + weight));
    flag.closeSubpath();
    return flag;
}

// A head, perhaps with ledger lines, a stem, flags and a dot.
double DrawNote(DrawContext& context, double x, bool whole)
{
    CSampleRandom& random = context.random;
    const TrainingStaff& staff = Staff(context);
    const double s = staff.spacing;
    // Goes five steps beyond the outer lines, from -5 to 13; the band height in
    // MakeDrawnShapesPage counts on this limit.
    const int step = random.Int(-5, 2 * (kStaffLines - 1) + 5);
    const double y = StepY(staff, step, x);
    const bool hollow = whole || random.Chance(0.35);
    double width = 0;
    const QPainterPath headPath = HeadPath(context, x, y, whole, hollow, &width);
    // Steps -1 and 9 touch the outer lines and need no ledger. The ledger length depends on the
    // width HeadPath has just set.
    if (step <= -2 || step >= 2 * kStaffLines)
        DrawLedgers(context, step, x, width);
    const QRect head = context.page.FillPath(headPath);
    Record(context, whole ? kDrawnWholeNote : (hollow ? kDrawnHollowHead : kDrawnFilledHead), head);
    if (!whole) {
        // Heads on the middle line (step 4) or below it get an upward stem.
        const bool up = step >= kStaffLines - 1;
        const double stemWidth = std::max(1.0, s * random.Uniform(0.08, 0.2));
        const double length = s * random.Uniform(3.0, 3.8);
        // Puts the stem's outer edge flush with the head's edge: with x 100, head width 26 and
        // stem width 2, the centre is at 112 and the right edge at 113.
        const double stemX = up ? x + width / 2.0 - stemWidth / 2.0 : x - width / 2.0 + stemWidth / 2.0;
        const double endY = up ? y - length : y + length;
        QPainterPath stem;
        stem.addRect(QRectF(stemX - stemWidth / 2.0, std::min(y, endY), stemWidth, length));
        const QRect stemBox = context.page.FillPath(stem);
        // Only filled heads get flags.
        const int flags = hollow ? 0 : random.Int(0, 5);
        QRect flagBox;
        if (flags > 0) {
            QPainterPath all;
            const double weight = random.Uniform(0.0, 0.4);
            for (int index = 0; index < flags; ++index)
                all.addPath(FlagPath(stemX, endY, s, up, index, weight));
            // The flags of one stem are painted as a single path, so they share one box and one
            // symbol whose code tells their count: three flags give 204.
            flagBox = context.page.FillPath(all.simplified());
            Record(context, kDrawnFlagBase + flags, flagBox, stemBox, up ? -1 : 1);
        }
        // Recorded after the flags because it needs their box; without flags the related box stays
        // empty.
        Record(context, kDrawnStem, stemBox, flagBox, up ? -1 : 1);
    }
    if (random.Chance(0.3)) {
        // A dot never sits on a line: for a head on even step 4 it moves up to the space at step
        // 3, while a head in a space keeps its own step.
        const int dotStep = step % 2 == 0 ? step - 1 : step;
        QPainterPath dot;
        const double radius = s * random.Uniform(0.18, 0.3);
        dot.addEllipse(QPointF(x + width / 2.0 + s * random.Uniform(0.4, 0.8), StepY(staff, dotStep, x)), radius, radius);
        Record(context, kDrawnDot, context.page.FillPath(dot));
    }
    // Flags and dot are not counted; they have to fit into the gap the caller adds.
    return width;
}

// Two or three stems joined by a sloped beam, heads at their feet.
double DrawBeamed(DrawContext& context, double x)
{
    CSampleRandom& random = context.random;
    const TrainingStaff& staff = Staff(context);
    const double s = staff.spacing;
    const int notes = random.Int(2, 3);
    const double gap = s * random.Uniform(2.2, 3.5);
    const double slope = random.Uniform(-0.25, 0.25);
    const double stemWidth = std::max(1.0, s * random.Uniform(0.08, 0.2));
    // The beam's upper edge at column x lies 0.5 to 2.5 spaces above the top line, while heads sit
    // at step 4 or lower, so the stems here all point up.
    const double beamY = StepY(staff, -3, x) + random.Uniform(-s, s);
    double width = s * 1.3;
    for (int note = 0; note < notes; ++note) {
        const double headX = x + note * gap;
        const int step = random.Int(4, 10);
        const double y = StepY(staff, step, headX);
        Record(context, kDrawnFilledHead, context.page.FillPath(HeadPath(context, headX, y, false, false, &width)));
        const double stemX = headX + width / 2.0 - stemWidth / 2.0;
        // Meets the sloped upper edge of the beam at this stem's own column: at slope 0.2, a stem
        // 60 pixels right of x starts 12 pixels lower.
        const double top = beamY + slope * (stemX - x);
        QPainterPath stem;
        stem.addRect(QRectF(stemX - stemWidth / 2.0, top, stemWidth, y - top));
        Record(context, kDrawnStem, context.page.FillPath(stem), QRect(), -1);
    }
    const double left = x + width / 2.0 - stemWidth;
    const double right = x + (notes - 1) * gap + width / 2.0;
    const double thickness = s * random.Uniform(0.4, 0.55);
    QPainterPath beam;
    beam.moveTo(left, beamY + slope * (left - x));
    beam.lineTo(right, beamY + slope * (right - x));
    // The thickness is measured straight down, so the beam's ends are vertical however it slopes.
    beam.lineTo(right, beamY + slope * (right - x) + thickness);
    beam.lineTo(left, beamY + slope * (left - x) + thickness);
    beam.closeSubpath();
    Record(context, kInkBeam, context.page.FillPath(beam));
    return (notes - 1) * gap + width;
}

// A tie: a crescent between two points of one staff step.
double DrawTie(DrawContext& context, double x)
{
    CSampleRandom& random = context.random;
    const TrainingStaff& staff = Staff(context);
    const double s = staff.spacing;
    const double length = s * random.Uniform(1.5, 5.0);
    const bool up = random.Chance(0.5);
    const double y = StepY(staff, random.Int(-1, 9), x);
    // These offsets move the curves' control points, and a curve reaches three quarters of that at
    // its middle: a rise of 16 pixels bows the inner edge by 12.
    const double rise = (up ? -1.0 : 1.0) * s * random.Uniform(0.4, 0.9);
    // Has the sign of `rise`, so the second curve bows further than the first and the shape
    // narrows to a point at both ends.
    const double thickness = (up ? -1.0 : 1.0) * s * random.Uniform(0.12, 0.25);
    QPainterPath tie;
    tie.moveTo(x, y);
    tie.cubicTo(x + length * 0.25, y + rise, x + length * 0.75, y + rise, x + length, y);
    tie.cubicTo(x + length * 0.75, y + rise + thickness, x + length * 0.25, y + rise + thickness, x, y);
    tie.closeSubpath();
    // Bowing up, the tie stands above its notes.
    Record(context, up ? kDrawnTieAbove : kDrawnTieBelow, context.page.FillPath(tie));
    // The tie starts at x rather than being centred on it, so its length is its full extent.
    return length;
}

} // namespace

QPainterPath DrawnHeadPath(double x, double y, double width, double height, double tilt, bool hollow, double hole)
{
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), width / 2.0, height / 2.0);
    if (hollow) {
        QPainterPath inner;
        // The hole is flattened further by 0.55: a head 26 by 20 with `hole` 0.6 gets a hole 15.6
        // by 6.6.
        inner.addEllipse(QPointF(0, 0), width / 2.0 * hole, height / 2.0 * hole * 0.55);
        // This turn adds to the head's own turn below, so at tilt 20 the hole leans 50 degrees in
        // all. Negative angles raise the right end, as y grows downward.
        head = head.subtracted(QTransform().rotate(-tilt * 1.5).map(inner));
    }
    return QTransform().translate(x, y).rotate(-tilt).map(head);
}

int AddRandomStaff(CTrainingPage& page, double top, double spacing, CSampleRandom& random)
{
    TrainingStaff staff;
    staff.left = spacing * 2.0;
    staff.right = page.Width() - spacing * 2.0;
    staff.spacing = spacing;
    // The lower bound matters for small staves: spacing 8 times 0.06 would give a line of 0.48
    // pixels, which becomes 1.
    staff.thickness = std::clamp(spacing * random.Uniform(0.06, 0.2), 1.0, 8.0);
    staff.skew = random.Uniform(-0.004, 0.004);
    staff.bend = random.Uniform(-0.2, 0.2) * spacing;
    for (int line = 0; line < kStaffLines; ++line)
        staff.lineYs.push_back(top + line * spacing);
    return page.AddStaff(staff);
}

CTrainingPage MakeDrawnShapesPage(const std::vector<const GlyphFont*>& fonts, int staves, CSampleRandom& random)
{
    const double spacing = random.Uniform(kStaffMinSpacing, kStaffMaxSpacing);
    // Room for ledger lines five steps out and stems above and below.
    const double band = spacing * 12.5;
    // All staves share one spacing. At spacing 20, three staves make a page 3 * 250 + 40 = 790
    // pixels high.
    CTrainingPage page(static_cast<int>(kPageWidth), static_cast<int>(band * staves + spacing * 2.0));
    for (int index = 0; index < staves; ++index) {
        // Five spaces are left above the staff within its band; at spacing 20 the second staff's
        // top line is at 20 + 250 + 100 = 370.
        const double top = spacing + index * band + spacing * 5.0;
        DrawContext context { page, AddRandomStaff(page, top, spacing, random), random, fonts };
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(context.staff)];
        // Stops 12 spaces short of the end because a shape is not measured before it is drawn, and
        // the outer heads of a beamed group can be 7 spaces apart.
        for (double x = staff.left + spacing * 2.0; x < staff.right - spacing * 12.0;) {
            // The range must match the four values of EDrawnKind.
            const EDrawnKind kind = static_cast<EDrawnKind>(random.Int(0, 3));
            double width = 0;
            switch (kind) {
            case EDrawnKind::Head: width = DrawNote(context, x, false); break;
            case EDrawnKind::Whole: width = DrawNote(context, x, true); break;
            case EDrawnKind::Beamed: width = DrawBeamed(context, x); break;
            case EDrawnKind::Tie: width = DrawTie(context, x); break;
            }
            x += width + spacing * random.Uniform(1.8, 3.0);
        }
    }
    return page;
}

} // namespace ov::samples
