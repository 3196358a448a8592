/*
 * Fills staves from left to right with rests and note heads and records each one's box and class
 * code as a page symbol. MakeDrawnRestsPage picks what stands at each place; the Place functions
 * choose size and height, draw, record through RecordRest and answer the width by which the
 * position moves on. Sizes follow the staff spacing, and heights are counted in half-space steps
 * from the top line. AddQuarterRestParts is a separate pass over a page that already has its
 * symbols.
 */
#include "net-samples/DrawnRestsPage.h"

#include "net-samples/DrawnShapesPage.h"
#include "net-samples/GlyphSources.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/TrainingPage.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ov::samples {

namespace {

constexpr int kRestStaffLines = 5;
constexpr double kRestPageWidth = 1600.0;
// Only a nominal size for fetching outlines: RestOutline rescales them to the wanted ink height.
constexpr double kRestGlyphPixels = 100.0;

// Rest values: 2 whole, 3 half, 4 quarter, 5 eighth, 6 sixteenth, 7
// thirty-second. The notation font's glyph id is the base plus the value;
// the Unicode rests run from the whole rest on.
constexpr int kNotationRestBase = 42;
constexpr char32_t kUnicodeWholeRest = 0x1D13B;
constexpr int kRestValueWhole = 2;
constexpr int kRestValueHalf = 3;
constexpr int kRestValueEighth = 5;

// The value picks the glyph and the code is the class recorded for it. The height range is drawn
// from anew for each rest.
struct FontRest {
    int value;
    int code;
    double low; // ink height, staff spaces
    double high;
};

// Rows are picked with equal chance, so code 112, which the whole and half rests share, comes up
// twice as often as any other.
constexpr FontRest kFontRests[] = {
    { 2, 112, 0.4, 0.6 }, { 3, 112, 0.4, 0.6 }, { 4, 114, 2.6, 3.2 },
    { 5, 115, 1.6, 2.2 }, { 6, 116, 2.6, 3.2 }, { 7, 117, 3.5, 4.2 },
};

// What stands at one place of a staff.
enum class EPlace { FontRest, OldQuarter, ThinEighth, HeavyEighth, Head };

// The font's rest of the value, scaled to `height` pixels of ink, its ink
// box's top left at (0, 0); empty when the font has none.
QPainterPath RestOutline(const GlyphFont& font, int value, double height)
{
    // A quarter rest, value 4, is glyph 46 in the notation font and U+1D13D in the others.
    const QPainterPath path = IsNotationFont(font) ? NotationOutline(font, kNotationRestBase + value, kRestGlyphPixels)
                                                   : GlyphOutline(font, kUnicodeWholeRest + static_cast<char32_t>(value - kRestValueWhole), kRestGlyphPixels);
    const QRectF bounds = path.boundingRect();
    if (path.isEmpty() || bounds.height() <= 0)
        return {};
    const double scale = height / bounds.height();
    // The translation acts on the points first, so the ink's corner is at the origin before
    // scaling and stays there.
    return QTransform::fromScale(scale, scale).translate(-bounds.left(), -bounds.top()).map(path);
}

// The y of staff step `step` (0 the top line, 1 the space under it, ...)
// at column x.
double RestStepY(const TrainingStaff& staff, int step, double x)
{
    // With a spacing of 20, step 4 is 40 pixels below the top line, on the middle line; negative
    // steps lie above the staff.
    return staff.LineY(0, x) + step * staff.spacing / 2.0;
}

// An empty box records nothing, so a drawing that left no box gets no symbol.
void RecordRest(CTrainingPage& page, int staff, int code, const QRect& box, ESampleSource source)
{
    if (box.isEmpty())
        return;
    TrainingSymbol symbol;
    symbol.code = code;
    symbol.box = box;
    symbol.staff = staff;
    symbol.source = source;
    page.AddSymbol(symbol);
}

// A rest of a font at x; answers its width.
double PlaceFontRest(CTrainingPage& page, int staffIndex, const GlyphFont& font, double x, CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    const FontRest& rest = kFontRests[random.Int(0, static_cast<int>(std::size(kFontRests)) - 1)];
    QPainterPath path = RestOutline(font, rest.value, s * random.Uniform(rest.low, rest.high));
    // A font without this rest leaves a blank of one space, so the caller still moves on.
    if (path.isEmpty())
        return s;
    // The slant moves points sideways only, so the ink height stays as drawn, but the width
    // changes and the bounds must be taken again.
    path = QTransform().shear(random.Uniform(-0.06, 0.06), 0.0).map(path);
    const QRectF bounds = path.boundingRect();
    // The whole rest hangs from the second line, the half rest sits on the
    // middle one, the others are centred on it; now and then a step or two
    // away, as voices move them.
    const int shift = random.Chance(0.3) ? 2 * random.Int(-2, 2) : 0;
    // The shift is even, so whole and half rests still meet a line position: a shift of 2 takes
    // the whole rest from step 2 to step 4, one line lower.
    double top = 0;
    if (rest.value == kRestValueWhole)
        top = RestStepY(staff, 2 + shift, x);
    else if (rest.value == kRestValueHalf)
        top = RestStepY(staff, 4 + shift, x) - bounds.height();
    else
        top = RestStepY(staff, 4 + shift + random.Int(-1, 1), x) - bounds.height() / 2.0;
    RecordRest(page, staffIndex, rest.code, page.FillPath(path.translated(x, top)), ESampleSource::Font);
    return bounds.width();
}

// The older quarter rest: an eighth rest of a font, mirrored.
double PlaceOldQuarter(CTrainingPage& page, int staffIndex, const GlyphFont& font, double x, CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    QPainterPath path = RestOutline(font, kRestValueEighth, s * random.Uniform(1.8, 2.6));
    if (path.isEmpty())
        return s;
    const QRectF bounds = path.boundingRect();
    // Scaling by -1 comes first and puts the outline left of the origin; moving it by its width
    // brings the box's left edge back to 0.
    path = QTransform().translate(bounds.width(), 0).scale(-1.0, 1.0).map(path);
    const double top = RestStepY(staff, 4 + random.Int(-1, 1), x) - bounds.height() / 2.0;
    RecordRest(page, staffIndex, kOldQuarterRest, page.FillPath(path.translated(x, top)), ESampleSource::Font);
    return bounds.width();
}

// An eighth rest drawn in code: a ball at the top left, a hook rising from
// it to the top right, and a stroke slanting down to the left.
double PlaceDrawnEighth(CTrainingPage& page, int staffIndex, bool heavy, double x, CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    const double width = s * random.Uniform(0.8, 1.3);
    const double height = s * random.Uniform(1.6, 2.3);
    const double ball = s * (heavy ? random.Uniform(0.26, 0.38) : random.Uniform(0.16, 0.24));
    // Thin strokes on small staves would fall below a pixel: at spacing 10, a factor of 0.06 gives
    // 0.6, which is raised to 1.
    const double pen = std::max(1.0, s * (heavy ? random.Uniform(0.17, 0.26) : random.Uniform(0.06, 0.11)));
    const double top = RestStepY(staff, 4 + random.Int(-1, 1), x) - height / 2.0;
    // The tilt turns the rest about its own top left corner, before it is moved to its place.
    const QTransform place = QTransform().translate(x, top).rotate(random.Uniform(-6.0, 6.0));
    QPainterPath ballPath;
    ballPath.addEllipse(QPointF(ball, ball * 1.2), ball, ball);
    QPainterPath stroke;
    // This point lies on the ball's rim, 0.6 and 0.8 of the radius from its centre at (ball, 1.2
    // ball), so hook and ball join without a gap.
    stroke.moveTo(ball * 1.6, ball * 2.0);
    stroke.quadTo(width * random.Uniform(0.45, 0.65), ball * random.Uniform(1.8, 2.8), width, 0.0);
    stroke.lineTo(width * random.Uniform(0.2, 0.5), height);
    // The ball is filled and the hook stroked, so they are drawn separately and their boxes united
    // into one symbol.
    const QRect box = page.FillPath(place.map(ballPath)) | page.StrokePath(place.map(stroke), pen);
    RecordRest(page, staffIndex, heavy ? kHeavyEighthRest : kThinEighthRest, box, ESampleSource::Drawn);
    return width;
}

double PlaceHead(CTrainingPage& page, int staffIndex, double x, CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    const bool hollow = random.Chance(0.3);
    const double width = s * random.Uniform(1.15, 1.45);
    // Steps -2 to 10 reach from one space above the top line to one space below the bottom line,
    // which is step 8.
    const double y = RestStepY(staff, random.Int(-2, 2 * kRestStaffLines), x + width / 2.0);
    const QRect box = page.FillPath(DrawnHeadPath(x + width / 2.0, y, width, s * random.Uniform(0.85, 1.0), random.Uniform(10, 30), hollow,
                                                  random.Uniform(0.55, 0.8)));
    RecordRest(page, staffIndex, hollow ? 169 : 170, box, ESampleSource::Drawn);
    return width;
}

} // namespace

CTrainingPage MakeDrawnRestsPage(const std::vector<const GlyphFont*>& fonts, int staves, CSampleRandom& random)
{
    const double spacing = random.Uniform(kStaffMinSpacing, kStaffMaxSpacing);
    // Each staff gets ten spaces of height. Three staves at spacing 20 make a page 640 high, with
    // staves asked for at 80, 280 and 480.
    const double band = spacing * 10.0;
    CTrainingPage page(static_cast<int>(kRestPageWidth), static_cast<int>(band * staves + spacing * 2.0));
    for (int index = 0; index < staves; ++index) {
        const int staff = AddRandomStaff(page, spacing * 4.0 + index * band, spacing, random);
        const TrainingStaff& lines = page.Staves()[static_cast<std::size_t>(staff)];
        for (double x = lines.left + spacing * 2.0; x < lines.right - spacing * 6.0;) {
            // Half the places get a font's rest, a tenth each the old quarter, the thin and the
            // heavy eighth, and a fifth a head.
            const int pick = random.Int(0, 9);
            const EPlace place = pick < 5 ? EPlace::FontRest
                                 : pick == 5 ? EPlace::OldQuarter
                                 : pick == 6 ? EPlace::ThinEighth
                                 : pick == 7 ? EPlace::HeavyEighth
                                             : EPlace::Head;
            // Without fonts the index is -1 and places that need one stay blank, one space wide;
            // drawn eighths and heads still appear.
            const int fontIndex = fonts.empty() ? -1 : random.Int(0, static_cast<int>(fonts.size()) - 1);
            double width = spacing;
            switch (place) {
            case EPlace::FontRest:
                if (fontIndex >= 0)
                    width = PlaceFontRest(page, staff, *fonts[static_cast<std::size_t>(fontIndex)], x, random);
                break;
            case EPlace::OldQuarter:
                if (fontIndex >= 0)
                    width = PlaceOldQuarter(page, staff, *fonts[static_cast<std::size_t>(fontIndex)], x, random);
                break;
            case EPlace::ThinEighth: width = PlaceDrawnEighth(page, staff, false, x, random); break;
            case EPlace::HeavyEighth: width = PlaceDrawnEighth(page, staff, true, x, random); break;
            case EPlace::Head: width = PlaceHead(page, staff, x, random); break;
            }
            // At spacing 20, a rest 24 wide puts the next place 54 to 84 pixels further on.
            x += width + spacing * random.Uniform(1.5, 3.0);
        }
    }
    return page;
}

void AddQuarterRestParts(CTrainingPage& page)
{
    constexpr int kQuarterRest = 114;
    // A copy, because the loop adds symbols to the page while it runs. The quarter rests keep
    // their code, so a second call would add their parts again.
    const std::vector<TrainingSymbol> symbols = page.Symbols();
    for (const TrainingSymbol& symbol : symbols) {
        if (symbol.code != kQuarterRest || symbol.staff < 0)
            continue;
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
        const QRect& box = symbol.box;
        const double centreY = (box.top() + box.bottom()) / 2.0;
        // Take a box from 100 to 160 and spacing 20: a line at 105 is too near the top, while 125
        // and 145 qualify. The middle is 130, so 125 is the cut.
        const double least = staff.spacing / 2.0;
        // The line nearest the rest's middle that leaves half a space of
        // rest on both sides.
        int cut = -1;
        double nearest = 0;
        for (int line = 0; line < static_cast<int>(staff.lineYs.size()); ++line) {
            const double y = staff.LineY(line, box.center().x());
            if (y - box.top() < least || box.bottom() - y < least)
                continue;
            if (cut < 0 || std::abs(y - centreY) < nearest) {
                cut = line;
                nearest = std::abs(y - centreY);
            }
        }
        if (cut < 0)
            continue;
        const double y = staff.LineY(cut, box.center().x());
        // For a line at 125 and 2 thick, above is 123 and below is 127: the parts take rows 100 to
        // 123 and 127 to 160, and the line's own rows belong to neither.
        const int above = static_cast<int>(std::floor(y - staff.thickness / 2.0)) - 1;
        const int below = static_cast<int>(std::ceil(y + staff.thickness / 2.0)) + 1;
        // The part keeps the rest's staff and source; only code and box change, and a half without
        // ink is not added.
        TrainingSymbol part = symbol;
        part.code = kQuarterRestUpper;
        part.box = page.InkBox(QRect(QPoint(box.left(), box.top()), QPoint(box.right(), above)));
        if (!part.box.isEmpty())
            page.AddSymbol(part);
        part.code = kQuarterRestLower;
        part.box = page.InkBox(QRect(QPoint(box.left(), below), QPoint(box.right(), box.bottom())));
        if (!part.box.isEmpty())
            page.AddSymbol(part);
    }
}

} // namespace ov::samples
