#include "net-samples/SymbolGluePage.h"

#include "net-samples/DrawnShapesPage.h"
#include "net-samples/GlyphSources.h"
#include "net-samples/MarkGlyphPage.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/StaffSignPage.h"
#include "net-samples/TrainingPage.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ov::samples {

namespace {

constexpr double kGluePageWidth = 1600.0;
constexpr double kPi = 3.14159265358979323846;
// Staff steps: the middle line and the step pedal marks stand on below it.
constexpr int kGlueMiddleStep = 4;

constexpr int kGlueSharp = 120;
constexpr int kGlueFlat = 121;
constexpr int kGlueNatural = 122;

// A glyph of the music fonts by Unicode (0 for none) and of the notation
// font by id (-1 for none), its ink height in staff spaces and the step of
// its middle (kAnyStep for a step drawn at random from the staff's).
constexpr int kAnyStep = -100;
struct GlueGlyph {
    int code;
    char32_t character;
    int notationId;
    double low;
    double high;
    int step;
};

constexpr GlueGlyph kGlueGlyphs[] = {
    { 97, 0x1D15D, 11, 0.85, 1.05, kAnyStep }, // whole note
    { 114, 0x1D13D, 46, 2.6, 3.2, kGlueMiddleStep },
    { 115, 0x1D13E, 47, 1.6, 2.2, kGlueMiddleStep },
    { 116, 0x1D13F, 48, 2.6, 3.2, kGlueMiddleStep },
    { 117, 0x1D140, 49, 3.5, 4.2, kGlueMiddleStep },
    { 118, 0x1D141, 50, 4.3, 5.0, kGlueMiddleStep },
    { 119, 0x1D142, 51, 5.0, 5.8, kGlueMiddleStep },
    { kGlueSharp, 0x266F, 31, 2.4, 3.0, kAnyStep },
    { kGlueFlat, 0x266D, 35, 2.0, 2.5, kAnyStep },
    { kGlueNatural, 0x266E, 39, 2.4, 3.0, kAnyStep },
    { 123, 0x1D12B, 37, 2.0, 2.5, kAnyStep }, // double flat
    { 124, 0x1D12A, 33, 0.9, 1.1, kAnyStep }, // double sharp
    { 125, 0x1D134, 41, 1.8, 2.2, kGlueMiddleStep },
    { 126, 0x1D135, 42, 2.6, 3.4, kGlueMiddleStep },
    { 158, 0x1D1AE, 115, 1.6, 2.2, 13 }, // pedal press mark
    { 159, 0x1D1AF, 116, 1.4, 1.9, 13 }, // release star
};

// Whole time signatures: the class and its upper and lower number.
struct GlueTime {
    int code;
    int upper;
    int lower;
};
constexpr GlueTime kGlueTimes[] = {
    { 127, 2, 2 }, { 128, 2, 4 }, { 129, 3, 4 }, { 130, 4, 4 }, { 131, 3, 8 }, { 132, 6, 8 },
    { 152, 1, 2 }, { 153, 5, 8 }, { 154, 7, 8 }, { 155, 9, 8 }, { 156, 12, 8 }, { 160, 5, 4 },
    { 161, 6, 4 }, { 162, 7, 4 }, { 163, 2, 1 }, { 164, 4, 1 }, { 165, 3, 2 }, { 166, 4, 2 },
};

// The block rests: the whole rest hangs from the second line, the half rest
// sits on the middle one.
constexpr int kGlueBlockRest = 112;
constexpr GlueGlyph kGlueWholeRest = { kGlueBlockRest, 0x1D13B, 44, 0.45, 0.65, 2 };
constexpr GlueGlyph kGlueHalfRest = { kGlueBlockRest, 0x1D13C, 45, 0.45, 0.65, 4 };
// The share of block rests drawn in code (BlockRestPath).
constexpr double kGlueDrawnBlockRestShare = 0.4;
// The turns chords take among the codes of a page: the most varied
// catch-all, and the one that grows shapes nearest a flat, would otherwise
// be one sample in 170, too few to learn it from or to measure how often it
// is taken for a class the callers act on.
constexpr int kGlueChordTurns = 4;
// The share of the chords' turns that draw a chord's accidentals alone
// (AccidentalColumnPath).
constexpr double kGlueAccidentalColumnShare = 0.25;
// The shares of flats and sharps drawn in code (FlatPath, SharpPath).
constexpr double kGlueDrawnFlatShare = 0.3;
constexpr double kGlueDrawnSharpShare = 0.3;

// The catch-all families' glyphs.
constexpr GlueGlyph kGlueClefGlyphs[] = {
    { kGlueClefs, 0x1D11E, 24, 6.2, 7.2, 5 },
    { kGlueClefs, 0x1D122, 25, 3.0, 3.6, 3 },
    { kGlueClefs, 0x1D121, 26, 3.8, 4.2, 4 },
    { kGlueClefs, 0, 27, 4.2, 5.0, 5 }, // small clefs, as at a change
    { kGlueClefs, 0, 28, 2.2, 2.6, 3 },
    { kGlueClefs, 0, 29, 2.8, 3.2, 4 },
    { kGlueClefs, 0, 119, 1.8, 2.2, 4 }, // percussion
};
constexpr GlueGlyph kGlueHeadGlyphs[] = {
    { kGlueHeads, 0x1D158, 12, 0.85, 1.05, kAnyStep },
    { kGlueHeads, 0x1D15F, 13, 0.85, 1.05, kAnyStep },
    { kGlueHeads, 0, 139, 0.9, 1.1, kAnyStep },
    { kGlueHeads, 0, 140, 0.9, 1.1, kAnyStep },
    { kGlueHeads, 0, 141, 0.9, 1.1, kAnyStep },
    { kGlueHeads, 0, 142, 0.9, 1.1, kAnyStep },
    { kGlueHeads, 0, 143, 0.9, 1.1, kAnyStep },
};
constexpr GlueGlyph kGlueDynamicGlyphs[] = {
    { kGlueDynamics, 0x1D18F, 61, 1.2, 2.0, 13 }, // p
    { kGlueDynamics, 0x1D190, 62, 1.0, 2.0, 13 }, // m (mp)
    { kGlueDynamics, 0x1D191, 64, 1.4, 2.2, 13 }, // f
    { kGlueDynamics, 0x1D192, 63, 1.0, 2.0, 13 }, // r (mf)
    { kGlueDynamics, 0x1D193, 60, 1.0, 2.0, 13 }, // s (pp)
    { kGlueDynamics, 0x1D194, 65, 1.0, 2.0, 13 }, // z (ff)
    { kGlueDynamics, 0, 59, 1.2, 2.0, 13 }, // ppp
    { kGlueDynamics, 0, 66, 1.4, 2.2, 13 }, // fff
};
constexpr GlueGlyph kGlueMarkGlyphs[] = {
    { kGlueMarks, 0x1D110, 68, 1.0, 1.4, -4 }, // fermata
    { kGlueMarks, 0x1D111, 69, 1.0, 1.4, 12 },
    { kGlueMarks, 0x1D17B, 56, 0.7, 1.0, -3 }, // accent
    { kGlueMarks, 0x1D17F, 54, 1.0, 1.3, -3 }, // marcato
    { kGlueMarks, 0x1D10B, 67, 2.2, 3.0, -5 }, // segno
    { kGlueMarks, 0x1D10C, 117, 2.2, 3.0, -5 }, // coda
    { kGlueMarks, 0x1D197, 120, 0.8, 1.1, -3 }, // turn
    { kGlueMarks, 0, 57, 0.8, 1.1, -3 }, // mordent
    { kGlueMarks, 0x1D196, 70, 1.4, 1.8, -4 }, // trill
    { kGlueMarks, 0, 76, 1.2, 1.8, kAnyStep }, // tremolo strokes
    { kGlueMarks, 0, 123, 0.8, 1.2, -2 }, // breath mark
    { kGlueMarks, 0, 128, 2.0, 4.0, kGlueMiddleStep }, // arpeggio wave
    { kGlueMarks, 0, 107, 1.0, 1.5, -3 }, // circled digits
    { kGlueMarks, 0, 121, 0.9, 1.3, -3 }, // bowings
    { kGlueMarks, 0, 122, 1.0, 1.4, -3 },
};
// The flags of the notation font, one to five on a stem, up and down.
constexpr int kGlueFlagIds[] = { 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 };
constexpr int kGlueEighthFlagUp = 14;
constexpr int kGlueEighthFlagDown = 19;
// Key-signature steps of sharps and flats (a flat's belly) in the G clef.
constexpr int kGlueSharpSteps[] = { 0, 3, -1, 2, 5, 1, 4 };
constexpr int kGlueFlatSteps[] = { 4, 1, 5, 2, 6, 3, 7 };

struct GlueFonts {
    const std::vector<const GlyphFont*>& music;
    const std::vector<const GlyphFont*>& text;
};

double GlueStepY(const TrainingStaff& staff, int step, double x)
{
    return staff.LineY(0, x) + step * staff.spacing / 2.0;
}

int RandomStep(int step, CSampleRandom& random)
{
    return step == kAnyStep ? random.Int(-3, 11) : step;
}

// The box grown by the staff lines that cross it or touch it (a row above,
// two below), as the glue paints the crossing line runs back into the
// component it grows.
QRect WithCrossingLines(const QRect& box, const TrainingStaff& staff)
{
    QRect grown = box;
    const double centre = box.center().x();
    for (int line = 0; line < static_cast<int>(staff.lineYs.size()); ++line) {
        const double y = staff.LineY(line, centre);
        const int top = static_cast<int>(std::floor(y - staff.thickness / 2.0));
        const int bottom = static_cast<int>(std::ceil(y + staff.thickness / 2.0)) - 1;
        if (bottom >= box.top() - 1 && top <= box.bottom() + 2)
            grown |= QRect(QPoint(box.left(), top), QPoint(box.right(), bottom));
    }
    return grown;
}

// Fills the path and records it as a symbol of the code on the staff, its
// box grown by the crossing staff lines; answers the ink's box.
QRect GlueRecord(CTrainingPage& page, int staffIndex, int code, const QPainterPath& path, ESampleSource source)
{
    if (path.isEmpty())
        return {};
    const QRect ink = page.FillPath(path);
    if (ink.isEmpty())
        return {};
    TrainingSymbol symbol;
    symbol.code = code;
    symbol.staff = staffIndex;
    symbol.source = source;
    symbol.box = WithCrossingLines(ink, page.Staves()[static_cast<std::size_t>(staffIndex)]);
    page.AddSymbol(symbol);
    return ink;
}

// A flat drawn in code, one unit high, its stem's left edge at 0: the
// fonts give each design one stem weight and one belly, and print has many
// (a hairline stem or a heavy one, a narrow or a round belly, its tail
// meeting the stem's foot or running on past it to a point below and left
// of it), so that a design the samples never saw still reads as a flat.
// The belly's top lies about 0.4 to 0.55 of the height down and its widest
// point about 0.5 to 0.7, its top stroke from a hairline to a heavy one, as in
// the fonts; a belly squeezed lower than that is no printed flat's.
// `pixels` is the height it is drawn at: a stem is a pixel wide or more.
QPainterPath FlatPath(double pixels, CSampleRandom& random)
{
    const double stem = std::max(random.Uniform(0.025, 0.08), 1.0 / pixels);
    const double join = random.Uniform(0.44, 0.58);
    const double width = random.Uniform(0.26, 0.42);
    const double weight = random.Uniform(0.07, 0.16);
    const double foot = random.Chance(0.4) ? random.Uniform(0.01, 0.03) : 0.0;
    const double tipX = foot > 0.0 ? -random.Uniform(0.01, 0.06) : stem * 0.5;
    const double tipY = 1.0 + foot;
    const double right = stem + width;
    const double bulge = join + random.Uniform(0.1, 0.16);
    const double inner = right - weight;
    const double neck = join + random.Uniform(0.02, 0.1);
    QPainterPath belly;
    belly.moveTo(stem, join);
    belly.cubicTo(stem + width * 0.55, join - 0.12, right, bulge - 0.12, right, bulge);
    belly.cubicTo(right, bulge + 0.15, stem + width * 0.4, tipY - 0.1, tipX, tipY);
    belly.cubicTo(stem + width * 0.3, tipY - 0.16, inner, bulge + 0.12, inner, bulge);
    belly.cubicTo(inner, bulge - 0.08, stem + width * 0.4, neck - 0.06, stem, neck);
    belly.closeSubpath();
    QPainterPath path;
    path.addRect(0.0, 0.0, stem, 1.0 - (foot > 0.0 ? random.Uniform(0.0, 0.04) : 0.0));
    path.addPath(belly);
    return path.simplified();
}

// A sharp drawn in code, one unit high, its ink's left edge at 0: the
// fonts give each design one weight of its upright strokes and its beams,
// and print has many (hairline uprights or heavy ones, thin or thick beams,
// steep or shallow, close together or far apart, a narrow or a wide sign
// leaning a little either way), so that a design the samples never saw
// still reads as a sharp. Its uprights stand about a fifth of its width
// inside its ink, the left one lower than the right one or level with it.
// The ranges are those printed sharps keep: the beams at least half as
// heavy again as the uprights, and the uprights more than a fifth of the
// width apart, for a sign whose uprights touch or whose beams are as thin
// as its uprights reads as something else. `pixels` is the height it is
// drawn at: no stroke is narrower than a pixel.
QPainterPath SharpPath(double pixels, CSampleRandom& random)
{
    const double pixel = 1.0 / pixels;
    const double width = random.Uniform(0.3, 0.56);
    const double beam = std::max(random.Uniform(0.08, 0.19), pixel);
    const double upright = std::max(random.Uniform(0.02, std::min({ 0.08, beam / 1.5, width * 0.2 })), pixel);
    const double inset = width * random.Uniform(0.14, std::max(0.14, std::min(0.28, 0.39 - upright / width)));
    const double rise = width * random.Uniform(0.12, 0.5);
    const double gap = random.Uniform(0.26, 0.5);
    const double drop = random.Uniform(0.0, 0.13);
    QPainterPath path;
    path.addRect(inset, drop, upright, 1.0 - drop);
    path.addRect(width - inset - upright, 0.0, upright, 1.0 - drop);
    for (const double middle : { 0.5 - gap / 2.0, 0.5 + gap / 2.0 }) {
        const double left = middle + rise / 2.0 - beam / 2.0;
        const double right = middle - rise / 2.0 - beam / 2.0;
        QPainterPath stroke;
        stroke.moveTo(0.0, left);
        stroke.lineTo(width, right);
        stroke.lineTo(width, right + beam);
        stroke.lineTo(0.0, left + beam);
        stroke.closeSubpath();
        path.addPath(stroke);
    }
    return QTransform().shear(random.Uniform(-0.04, 0.04), 0.0).map(path.simplified());
}

// The glyph scaled to its height, its ink's middle at `middle` (a y), its
// left edge at x.
QPainterPath PlaceGlyph(const GlueGlyph& glyph, const GlueFonts& fonts, double s, double x, double middle, CSampleRandom& random)
{
    return PlaceSign(MarkMusicOutline(fonts.music, glyph.character, glyph.notationId, random), s * random.Uniform(glyph.low, glyph.high),
                     random.Uniform(-0.05, 0.05), x, middle);
}

// The middle row of an accidental `height` pixels high at the step: a
// flat's belly, not its middle, stands on the step.
double AccidentalMiddle(const TrainingStaff& staff, int code, int step, double x, double height)
{
    return GlueStepY(staff, step, x) + (code == kGlueFlat ? staff.spacing * 0.5 - height / 2.0 : 0.0);
}

// A sharp, flat or natural at the step, recorded twice: by its ink box as
// the glue grows it, and with the box of its key-signature recogniser; of a
// font or, with `inCode`, a sharp or flat drawn in code.
double DrawAccidental(CTrainingPage& page, int staffIndex, const GlueGlyph& glyph, int step, bool inCode, const GlueFonts& fonts, double x,
                      CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    const double height = s * random.Uniform(glyph.low, glyph.high);
    const double middle = AccidentalMiddle(staff, glyph.code, step, x, height);
    const ESampleSource source = inCode ? ESampleSource::Drawn : ESampleSource::Font;
    const QPainterPath outline = !inCode                      ? MarkMusicOutline(fonts.music, glyph.character, glyph.notationId, random)
                                 : glyph.code == kGlueFlat ? FlatPath(height, random)
                                                           : SharpPath(height, random);
    const QPainterPath path = PlaceSign(outline, height, 0.0, x, middle);
    const QRect box = GlueRecord(page, staffIndex, glyph.code, path, source);
    if (box.isEmpty())
        return s;
    TrainingSymbol keyed;
    keyed.code = glyph.code;
    keyed.staff = staffIndex;
    keyed.source = source;
    keyed.box = box;
    keyed.related = KeyAccidentalBox(glyph.code, box, step, staff, random.Int(0, 1));
    if (!keyed.related.isEmpty())
        page.AddSymbol(keyed);
    return box.width();
}

// Whether an accidental of the code is a sharp or flat drawn in code.
bool DrawsInCode(int code, CSampleRandom& random)
{
    return (code == kGlueFlat && random.Chance(kGlueDrawnFlatShare)) || (code == kGlueSharp && random.Chance(kGlueDrawnSharpShare));
}

// A key signature of two to four sharps, flats or naturals at their steps,
// all of one source, as one design prints a whole signature.
double DrawKeySeries(CTrainingPage& page, int staffIndex, const GlueGlyph& glyph, const GlueFonts& fonts, double x, CSampleRandom& random)
{
    const double s = page.Staves()[static_cast<std::size_t>(staffIndex)].spacing;
    const bool flatSteps = glyph.code == kGlueFlat || (glyph.code == kGlueNatural && random.Chance(0.5));
    const int count = random.Int(2, 4);
    const bool inCode = DrawsInCode(glyph.code, random);
    double at = x;
    for (int index = 0; index < count; ++index) {
        const int step = flatSteps ? kGlueFlatSteps[index] : kGlueSharpSteps[index];
        at += DrawAccidental(page, staffIndex, glyph, step, inCode, fonts, at, random) + s * random.Uniform(0.15, 0.35);
    }
    return at - x;
}

// A time signature: its two numbers stacked on the staff's halves, one
// symbol.
double DrawTimeSignature(CTrainingPage& page, int staffIndex, const GlueTime& time, const GlueFonts& fonts, double x, CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    const double slant = random.Uniform(-0.04, 0.04);
    QPainterPath placed[2];
    double width = 0;
    const int numbers[2] = { time.upper, time.lower };
    for (int half = 0; half < 2; ++half) {
        placed[half] = PlaceSign(TimeNumberOutline(numbers[half], fonts.music, fonts.text, random), s * random.Uniform(1.85, 2.1), slant, 0.0,
                                 GlueStepY(staff, half == 0 ? 2 : 6, x + s));
        if (placed[half].isEmpty())
            return s;
        width = std::max(width, placed[half].boundingRect().width());
    }
    QPainterPath stack;
    for (const QPainterPath& number : placed)
        stack.addPath(number.translated(x + (width - number.boundingRect().width()) / 2.0, 0.0));
    GlueRecord(page, staffIndex, time.code, stack, ESampleSource::Font);
    return width;
}

// One note head of a chord, of a font or drawn in code, its ink's left
// edge at 0 and its middle row at 0.
QPainterPath OneHead(const TrainingStaff& staff, const GlueFonts& fonts, bool hollow, CSampleRandom& random)
{
    const double s = staff.spacing;
    QPainterPath path;
    if (random.Chance(0.5)) {
        const double width = s * random.Uniform(1.15, 1.45);
        path = DrawnHeadPath(0.0, 0.0, width, s * random.Uniform(0.85, 1.0), random.Uniform(10, 30), hollow, random.Uniform(0.55, 0.8));
    } else {
        const GlueGlyph& glyph = kGlueHeadGlyphs[random.Int(0, static_cast<int>(std::size(kGlueHeadGlyphs)) - 1)];
        path = PlaceGlyph(glyph, fonts, s, 0.0, 0.0, random);
    }
    const QRectF bounds = path.boundingRect();
    return path.translated(-bounds.left(), -bounds.center().y());
}

// A piece of a tie: the end that touches a head at `end`, curving away
// from it towards `away` (a step of -1 left or 1 right) and cut off where
// the glue's window ends.
QPainterPath TieEndPath(const QPointF& end, int away, double s, CSampleRandom& random)
{
    const double length = s * random.Uniform(0.6, 2.2);
    const double sag = s * random.Uniform(0.1, 0.4) * (random.Chance(0.5) ? 1.0 : -1.0);
    QPainterPath stroke;
    stroke.moveTo(end);
    stroke.cubicTo(end + QPointF(away * length * 0.3, sag), end + QPointF(away * length * 0.7, sag * 1.5),
                   end + QPointF(away * length, sag * 1.6));
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(1.0, s * random.Uniform(0.1, 0.22)));
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(stroke);
}

// A chord as the glue grows it out of a page: two to four heads on one
// stem, a third apart (a second puts a head on the stem's other side), the
// stem cut off somewhere past the heads, now and then with the ends of
// ties touching the heads and the barline that those ties cross. A stem
// on the left of such heads, or a barline, makes the piece look like a
// flat; the callers reject it.
QPainterPath ChordPath(const TrainingStaff& staff, const GlueFonts& fonts, double x, CSampleRandom& random)
{
    const double s = staff.spacing;
    const bool up = random.Chance(0.5);
    const bool tiedIn = random.Chance(0.5);
    const bool barline = tiedIn && random.Chance(0.5);
    const double left = x + (tiedIn ? s * random.Uniform(1.2, 2.4) : 0.0);
    const QPainterPath head = OneHead(staff, fonts, random.Chance(0.3), random);
    const double width = head.boundingRect().width();
    const double stem = std::max(1.0, s * random.Uniform(0.08, 0.14));
    const double stemX = up ? left + width - stem : left;
    const int count = random.Int(2, 4);
    int step = random.Int(-2, 10 - 2 * (count - 1));
    QPainterPath path;
    std::vector<QPointF> heads;
    for (int index = 0; index < count; ++index) {
        const bool second = index > 0 && random.Chance(0.15);
        step += second ? 1 : 2;
        const double y = GlueStepY(staff, step, left);
        // The head of a second stands on the stem's other side.
        const double at = second ? (up ? left + width - stem : left - width + stem) : left;
        path.addPath(head.translated(at, y));
        heads.emplace_back(at, y);
    }
    const double top = heads.front().y();
    const double bottom = heads.back().y();
    const double reach = s * random.Uniform(0.3, 3.5);
    path.addRect(up ? QRectF(stemX, top - reach, stem, bottom - top + reach) : QRectF(stemX, top, stem, bottom - top + reach));
    if (tiedIn) {
        for (const QPointF& at : heads)
            if (random.Chance(0.8))
                path.addPath(TieEndPath(at + QPointF(width * 0.15, s * 0.3), -1, s, random));
    }
    if (random.Chance(0.3)) {
        for (const QPointF& at : heads)
            if (random.Chance(0.8))
                path.addPath(TieEndPath(at + QPointF(width * 0.85, s * 0.3), 1, s, random));
    }
    if (barline) {
        const double barX = left - s * random.Uniform(0.5, 1.1);
        const double thick = std::max(1.0, s * random.Uniform(0.08, 0.16));
        const double first = staff.LineY(0, barX);
        path.addRect(barX, first, thick, staff.LineY(static_cast<int>(staff.lineYs.size()) - 1, barX) - first);
    }
    return path.simplified();
}

// The accidentals of a chord, two or three of the fonts at the steps of
// heads a third to a fifth apart, each next one set left of the one above
// as engravers stagger them: the staff lines that cross them join them into
// one component the glue grows, which is no accidental of its own.
QPainterPath AccidentalColumnPath(const TrainingStaff& staff, const GlueFonts& fonts, double x, CSampleRandom& random)
{
    const double s = staff.spacing;
    const int count = random.Int(2, 3);
    const bool oneKind = random.Chance(0.6);
    int code = kGlueSharp + random.Int(0, 2);
    int step = random.Int(-2, 6);
    std::vector<QPainterPath> signs;
    for (int index = 0; index < count; ++index) {
        if (index > 0) {
            step += random.Int(2, 4);
            if (!oneKind)
                code = kGlueSharp + random.Int(0, 2);
        }
        const GlueGlyph& glyph = *std::find_if(std::begin(kGlueGlyphs), std::end(kGlueGlyphs),
                                               [code](const GlueGlyph& candidate) { return candidate.code == code; });
        const double height = s * random.Uniform(glyph.low, glyph.high);
        const double middle = AccidentalMiddle(staff, code, step, x, height);
        signs.push_back(PlaceSign(MarkMusicOutline(fonts.music, glyph.character, glyph.notationId, random), height, 0.0, 0.0, middle));
    }
    // The top sign stands nearest the heads, the second a sign's width or
    // so further left, the third back below the first.
    QPainterPath path;
    for (std::size_t index = 0; index < signs.size(); ++index) {
        const QRectF bounds = signs[index].boundingRect();
        const double shift = index == 1 ? bounds.width() * random.Uniform(0.7, 1.1) : 0.0;
        path.addPath(signs[index].translated(-shift - bounds.right(), 0.0));
    }
    return path.isEmpty() ? path : path.translated(x - path.boundingRect().left(), 0.0).simplified();
}

// A note head of a font or drawn in code, now and then with its stem.
QPainterPath HeadPath(const TrainingStaff& staff, const GlueFonts& fonts, double x, CSampleRandom& random)
{
    const double s = staff.spacing;
    const double y = GlueStepY(staff, random.Int(-3, 11), x);
    QPainterPath path;
    if (random.Chance(0.5)) {
        const double width = s * random.Uniform(1.15, 1.45);
        path = DrawnHeadPath(x + width / 2.0, y, width, s * random.Uniform(0.85, 1.0), random.Uniform(10, 30), random.Chance(0.4),
                             random.Uniform(0.55, 0.8));
    } else {
        const GlueGlyph& glyph = kGlueHeadGlyphs[random.Int(0, static_cast<int>(std::size(kGlueHeadGlyphs)) - 1)];
        path = PlaceGlyph(glyph, fonts, s, x, y, random);
    }
    if (!path.isEmpty() && random.Chance(0.4)) {
        const QRectF head = path.boundingRect();
        const double stem = std::max(1.0, s * random.Uniform(0.08, 0.14));
        const double length = s * random.Uniform(2.0, 3.5);
        QPainterPath line;
        if (random.Chance(0.5))
            line.addRect(head.right() - stem, head.center().y() - length, stem, length);
        else
            line.addRect(head.left(), head.center().y(), stem, length);
        path = path.united(line);
    }
    return path;
}

// A piece of a beam, sloped, now and then with stubs of stems; or a stem
// with its flag.
QPainterPath BeamOrStemPath(const TrainingStaff& staff, const GlueFonts& fonts, double x, CSampleRandom& random)
{
    const double s = staff.spacing;
    const double y = GlueStepY(staff, random.Int(-2, 10), x);
    QPainterPath path;
    if (random.Chance(0.6)) {
        const double length = s * random.Uniform(1.5, 4.5);
        const double thick = s * random.Uniform(0.4, 0.6);
        // Sloped: a level piece would be a block rest's box.
        const double rise = length * random.Uniform(0.12, 0.35) * (random.Chance(0.5) ? 1.0 : -1.0);
        const int beams = random.Chance(0.3) ? 2 : 1;
        for (int beam = 0; beam < beams; ++beam) {
            const double top = y + beam * thick * 1.7;
            path.moveTo(x, top);
            path.lineTo(x + length, top - rise);
            path.lineTo(x + length, top - rise + thick);
            path.lineTo(x, top + thick);
            path.closeSubpath();
        }
        if (random.Chance(0.5)) {
            const double stem = std::max(1.0, s * random.Uniform(0.08, 0.14));
            const double reach = s * random.Uniform(0.5, 1.5);
            path.addRect(x, y - reach, stem, reach + thick);
            path.addRect(x + length - stem, y - rise - reach, stem, reach + thick);
        }
        return path.simplified();
    }
    // Flags are sized as the eighth flag of their direction, so that a stack
    // of four or five reaches as far along the stem as print takes it.
    const int id = kGlueFlagIds[random.Int(0, static_cast<int>(std::size(kGlueFlagIds)) - 1)];
    QPainterPath flag = MarkMusicOutline(fonts.music, 0, id, random);
    const QPainterPath eighth = MarkMusicOutline(fonts.music, 0, id < kGlueEighthFlagDown ? kGlueEighthFlagUp : kGlueEighthFlagDown, random);
    const QRectF bounds = flag.boundingRect();
    const double eighthHeight = eighth.boundingRect().height();
    if (flag.isEmpty() || bounds.height() <= 0 || eighthHeight <= 0)
        return {};
    const double scale = s * random.Uniform(2.0, 3.2) / eighthHeight;
    flag = QTransform().translate(x, y).scale(scale, scale).translate(-bounds.left(), -bounds.top()).map(flag);
    const double stem = std::max(1.0, s * random.Uniform(0.08, 0.14));
    const QRectF placed = flag.boundingRect();
    path.addRect(x - stem, placed.top() - s * 0.5, stem, placed.height() + s);
    return path.united(flag);
}

// A block rest drawn in code, its block one unit high: the fonts give each
// design one width and one stub of ledger line, and print has many (a block
// up to nearly twice as wide as in the fonts, a stub from none to a long
// one), so that a design the samples never saw still reads as a rest.
QPainterPath BlockRestPath(bool whole, CSampleRandom& random)
{
    const double width = random.Uniform(1.4, 2.8);
    QPainterPath path;
    path.addRect(0.0, 0.0, width, 1.0);
    if (random.Chance(0.6)) {
        const double reach = width * random.Uniform(0.08, 0.6);
        const double thick = random.Uniform(0.1, 0.2);
        path.addRect(-reach, whole ? 0.0 : 1.0 - thick, width + 2.0 * reach, thick);
    }
    return path.simplified();
}

// Specks and scribbles: a jagged blob, or a curved stroke.
QPainterPath NoisePath(const TrainingStaff& staff, double x, CSampleRandom& random)
{
    const double s = staff.spacing;
    const QPointF centre(x + s, GlueStepY(staff, random.Int(-3, 11), x));
    QPainterPath path;
    if (random.Chance(0.5)) {
        const int corners = random.Int(5, 11);
        const double radius = s * random.Uniform(0.5, 1.4);
        for (int corner = 0; corner < corners; ++corner) {
            const double angle = 2.0 * kPi * corner / corners;
            const double reach = radius * random.Uniform(0.4, 1.0);
            const QPointF point = centre + QPointF(std::cos(angle) * reach, std::sin(angle) * reach * random.Uniform(0.5, 1.5));
            if (corner == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        path.closeSubpath();
        return path;
    }
    QPainterPath stroke;
    stroke.moveTo(centre + QPointF(-s * random.Uniform(0.5, 1.5), s * random.Uniform(-1.0, 1.0)));
    stroke.cubicTo(centre + QPointF(s * random.Uniform(-1.5, 1.5), s * random.Uniform(-1.5, 1.5)),
                   centre + QPointF(s * random.Uniform(-1.5, 1.5), s * random.Uniform(-1.5, 1.5)),
                   centre + QPointF(s * random.Uniform(0.5, 1.5), s * random.Uniform(-1.0, 1.0)));
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(1.0, s * random.Uniform(0.1, 0.35)));
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(stroke);
}

// Draws the code's symbol (a class of `codes` or a catch-all family) at x;
// answers its width.
double DrawGlueSymbol(CTrainingPage& page, int staffIndex, int code, const GlueFonts& fonts, double x, CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    auto pick = [&random](const auto& table) -> const GlueGlyph& { return table[random.Int(0, static_cast<int>(std::size(table)) - 1)]; };
    auto glyph = [&](const GlueGlyph& chosen, int recordAs) {
        const QPainterPath path = PlaceGlyph(chosen, fonts, s, x, GlueStepY(staff, RandomStep(chosen.step, random), x), random);
        const QRect box = GlueRecord(page, staffIndex, recordAs, path, ESampleSource::Font);
        return box.isEmpty() ? s : box.width();
    };
    auto drawn = [&](const QPainterPath& path, ESampleSource source) {
        const QRect box = GlueRecord(page, staffIndex, code, path, source);
        return box.isEmpty() ? s : box.width();
    };
    for (const GlueTime& time : kGlueTimes)
        if (time.code == code)
            return DrawTimeSignature(page, staffIndex, time, fonts, x, random);
    for (const GlueGlyph& chosen : kGlueGlyphs) {
        if (chosen.code != code)
            continue;
        if (code == kGlueSharp || code == kGlueFlat || code == kGlueNatural) {
            if (random.Chance(0.4))
                return DrawKeySeries(page, staffIndex, chosen, fonts, x, random);
            const int step = random.Int(-2, 10);
            return DrawAccidental(page, staffIndex, chosen, step, DrawsInCode(code, random), fonts, x, random);
        }
        // Now and then a voice moves a rest up or down.
        GlueGlyph moved = chosen;
        if (code >= 114 && code <= 119 && random.Chance(0.3))
            moved.step += random.Int(-2, 2);
        return glyph(moved, code);
    }
    switch (code) {
    case kGlueBlockRest: {
        const bool whole = random.Chance(0.5);
        const GlueGlyph& rest = whole ? kGlueWholeRest : kGlueHalfRest;
        const bool inCode = random.Chance(kGlueDrawnBlockRestShare);
        QPainterPath path = inCode ? BlockRestPath(whole, random) : MarkMusicOutline(fonts.music, rest.character, rest.notationId, random);
        const QRectF bounds = path.boundingRect();
        if (path.isEmpty() || bounds.height() <= 0)
            return s;
        const double height = s * random.Uniform(rest.low, rest.high);
        const double scale = height / bounds.height();
        const int shift = random.Chance(0.3) ? 2 * random.Int(-1, 1) : 0;
        const double top = GlueStepY(staff, rest.step + shift, x) - (whole ? 0.0 : height);
        path = QTransform().translate(x, top).scale(scale, scale).translate(-bounds.left(), -bounds.top()).map(path);
        return drawn(path, inCode ? ESampleSource::Drawn : ESampleSource::Font);
    }
    case kGlueClefs: return glyph(pick(kGlueClefGlyphs), code);
    case kGlueHeads: return drawn(HeadPath(staff, fonts, x, random), ESampleSource::Drawn);
    case kGlueChords:
        return drawn(random.Chance(kGlueAccidentalColumnShare) ? AccidentalColumnPath(staff, fonts, x, random) : ChordPath(staff, fonts, x, random),
                     ESampleSource::Drawn);
    case kGlueDynamics: {
        GlueGlyph chosen = pick(kGlueDynamicGlyphs);
        chosen.step = random.Chance(0.7) ? random.Int(11, 14) : kAnyStep;
        return glyph(chosen, code);
    }
    case kGlueText: {
        static const char* const kWords[] = { "a", "b", "d", "e", "g", "h", "k", "n", "o", "r", "t", "x", "A", "B", "D", "E", "G", "H", "K", "M",
                                          "N", "R", "S", "T", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "&", "?", "(", ")", "cr", "Ti" };
        const QString word = QString::fromLatin1(kWords[random.Int(0, static_cast<int>(std::size(kWords)) - 1)]);
        return drawn(PlaceSign(WordOutline(fonts.text, word, random.Chance(0.4), random), s * random.Uniform(1.0, 2.4), 0.0, x,
                               GlueStepY(staff, random.Int(-5, 13), x)),
                     ESampleSource::Font);
    }
    case kGlueBrackets:
        return drawn(PlaceSign(SignBracketPath(s, random), s * random.Uniform(5.6, 6.4), 0.0, x, GlueStepY(staff, kGlueMiddleStep, x)),
                     ESampleSource::Drawn);
    case kGlueBeamsStems: return drawn(BeamOrStemPath(staff, fonts, x, random), ESampleSource::Drawn);
    case kGlueNoise: return drawn(NoisePath(staff, x, random), ESampleSource::Drawn);
    case kGlueMarks: return glyph(pick(kGlueMarkGlyphs), code);
    default: return s;
    }
}

// Whether the page draws symbols of the code.
bool Drawable(int code)
{
    const auto has = [code](const auto& table) {
        return std::any_of(std::begin(table), std::end(table), [code](const auto& entry) { return entry.code == code; });
    };
    return code == kGlueBlockRest || has(kGlueGlyphs) || has(kGlueTimes)
           || std::find(std::begin(kGlueCatchAlls), std::end(kGlueCatchAlls), code) != std::end(kGlueCatchAlls);
}

} // namespace

QRect KeyAccidentalBox(int code, const QRect& ink, int step, const TrainingStaff& staff, int variant)
{
    const int s = static_cast<int>(std::lround(staff.spacing));
    const int d = (s + 1) / 3;
    const int centre = (2 * ink.left() + ink.width() - 1) / 2;
    auto y = [&](int n) { return static_cast<int>(std::lround(GlueStepY(staff, n, centre))); };
    if (code == kGlueSharp || code == kGlueNatural) {
        // The strokes: a sharp's lie a fifth of its width inside its ink,
        // a natural's at its edges; each two pixels wide.
        const int inset = code == kGlueSharp ? ink.width() / 5 : 0;
        const int first = ink.left() + inset;
        const int last = ink.right() - inset - 1;
        const int width = last + 2 - first - 1 + 2 * d;
        if (code == kGlueSharp)
            return QRect(first - d, y(step - 3), width, y(step + 3) - y(step - 3) + 1);
        const int top = (y(step - 4) + y(step - 3)) / 2;
        return QRect(first - d, top, width, (y(step + 3) + y(step + 4)) / 2 - top + 1);
    }
    if (code == kGlueFlat) {
        const int top = y(step - 4);
        const int height = y(step + 2) - 4 - top;
        return height > 0 ? QRect(ink.left() - 3 * variant, top, s + 1, height) : QRect();
    }
    return {};
}

CTrainingPage MakeSymbolGluePage(const std::vector<const GlyphFont*>& musicFonts, const std::vector<const GlyphFont*>& textFonts,
                                 const std::vector<int>& codes, int staves, CSampleRandom& random)
{
    const double spacing = random.Uniform(kStaffMinSpacing, kStaffMaxSpacing);
    const double band = spacing * 12.0;
    CTrainingPage page(static_cast<int>(kGluePageWidth), static_cast<int>(band * staves + spacing * 2.0));
    std::vector<int> drawn;
    std::copy_if(codes.begin(), codes.end(), std::back_inserter(drawn), Drawable);
    if (drawn.empty())
        return page;
    if (std::find(drawn.begin(), drawn.end(), kGlueChords) != drawn.end()) {
        // The chords' further turns spread evenly over the round.
        const std::size_t round = drawn.size();
        for (int turn = kGlueChordTurns - 1; turn >= 1; --turn)
            drawn.insert(drawn.begin() + static_cast<std::ptrdiff_t>(round * static_cast<std::size_t>(turn) / kGlueChordTurns), kGlueChords);
    }
    const GlueFonts fonts { musicFonts, textFonts };
    int turn = random.Int(0, static_cast<int>(drawn.size()) - 1);
    for (int index = 0; index < staves; ++index) {
        const int staffIndex = AddRandomStaff(page, spacing * 4.0 + index * band, spacing, random);
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
        for (double x = staff.left + spacing * 2.0; x < staff.right - spacing * 10.0; ++turn) {
            const int code = drawn[static_cast<std::size_t>(turn) % drawn.size()];
            const double width = DrawGlueSymbol(page, staffIndex, code, fonts, x, random);
            x += width + spacing * random.Uniform(1.5, 3.0);
        }
    }
    return page;
}

} // namespace ov::samples
