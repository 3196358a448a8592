/*
 * Draws synthetic glyph cut-outs as grey images and turns them into labelled feature vectors.
 * MakeGlyphClassifierSamples passes one random generator through all the drawing code, so adding,
 * removing or reordering a draw can change every later sample of the same seed. JumpSignCutOut and
 * HeadBoxCutOut paint black on white, degrade the canvas if asked and cut out the region;
 * MeasureCutOut then thresholds it through CutOutImage and computes the features. Outlines come
 * from two font lists that are looked up once and kept.
 */
#include "net-trainer/GlyphClassifierSamples.h"

#include "ImageEditor/Records/Image.h"
#include "net-samples/DegradePage.h"
#include "net-samples/GlyphSources.h"
#include "net-samples/SampleRandom.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ov::trainer {

namespace {

using samples::CSampleRandom;
using samples::GlyphFont;

// Characters of the music fonts by Unicode.
constexpr char32_t kSegno = 0x1D10B;
constexpr char32_t kCoda = 0x1D10C;
constexpr char32_t kOtherMusic[] = {
    0x1D11E, 0x1D121, 0x1D122, // clefs
    0x1D110, 0x1D111, // fermatas
    0x1D13B, 0x1D13C, 0x1D13D, 0x1D13E, 0x1D13F, 0x1D140, 0x1D141, // rests
    0x1D18F, 0x1D190, 0x1D191, 0x1D193, 0x1D194, // dynamics
    0x1D196, 0x1D197, 0x1D19D, // trill, turn, mordent
    0x1D10E, 0x1D10F, // repeat marks
    0x1D134, 0x1D135, // common and cut time
};
constexpr char32_t kAccidentals[] = {0x266D, 0x266E, 0x266F};
// Glyph ids of the notation font.
constexpr int kNotationSegno = 67;
constexpr int kNotationCoda = 117;
// These are glyph ids, passed to NotationOutline, and mean nothing in the other music fonts, which
// are asked by Unicode. A sign wanted from both kinds of font needs an entry in both lists.
constexpr int kNotationOther[] = {24, 25, 26, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 70, 115, 116};
constexpr int kNotationAccidentals[] = {31, 32, 33, 34};

struct FontSet {
    std::vector<GlyphFont> music;
    std::vector<GlyphFont> text;
};

const FontSet& Fonts()
{
    // Looked up on the first call rather than at program start, because the fonts need a running
    // Qt application.
    static const FontSet fonts{samples::FindGroupFonts(samples::EFontGroup::Music),
                               samples::FindGroupFonts(samples::EFontGroup::Text)};
    return fonts;
}

using samples::IsNotationFont;
using samples::NotationOutline;

// A random music-font outline of one of the characters (or notation-font
// ids); empty when the drawn font has none.
QPainterPath MusicOutline(const std::vector<char32_t>& characters, const std::vector<int>& notationIds,
                          CSampleRandom& random)
{
    const auto& fonts = Fonts().music;
    // Each attempt draws the font anew and then a character from the list that suits it, so a font
    // lacking one sign does not end the search. Outlines no more than 1 unit high, at the size of
    // 100 asked for, count as missing. After 20 misses the answer is an empty path, which callers
    // must handle.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const GlyphFont& font = fonts[static_cast<std::size_t>(random.Int(0, static_cast<int>(fonts.size()) - 1))];
        QPainterPath path;
        if (IsNotationFont(font)) {
            if (notationIds.empty())
                continue;
            path = NotationOutline(font, notationIds[static_cast<std::size_t>(random.Int(0, static_cast<int>(notationIds.size()) - 1))], 100.0);
        } else {
            if (characters.empty())
                continue;
            path = samples::GlyphOutline(font, characters[static_cast<std::size_t>(random.Int(0, static_cast<int>(characters.size()) - 1))], 100.0);
        }
        if (!path.isEmpty() && path.boundingRect().height() > 1.0)
            return path;
    }
    return {};
}

QPainterPath TextOutline(CSampleRandom& random)
{
    const auto& fonts = Fonts().text;
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabdefghkmnpqrstvz0123456789&%$");
    for (int attempt = 0; attempt < 20; ++attempt) {
        const GlyphFont& font = fonts[static_cast<std::size_t>(random.Int(0, static_cast<int>(fonts.size()) - 1))];
        const char32_t character = letters.at(random.Int(0, letters.size() - 1)).unicode();
        QPainterPath path = samples::GlyphOutline(font, character, 100.0);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// The path scaled to the height (x scaled alike, give or take a little),
// slightly turned, its box's top left at (x, y).
QPainterPath Placed(const QPainterPath& path, double height, double x, double y, CSampleRandom& random)
{
    const QRectF box = path.boundingRect();
    const double scale = height / std::max(1.0, box.height());
    // QTransform applies the last call first: the path is centred on the origin, then scaled, then
    // turned. A box 50 high placed at height 40 gets scale 0.8. The turn can enlarge the box, up
    // to about 45 high for one 100 wide and 40 high at 3 degrees, so the box is measured again
    // before the move to (x, y), and the height is only approximate.
    QTransform transform;
    transform.rotate(random.Uniform(-3.0, 3.0));
    transform.scale(scale * random.Uniform(0.92, 1.08), scale);
    transform.translate(-box.center().x(), -box.center().y());
    QPainterPath placed = transform.map(path);
    const QRectF placedBox = placed.boundingRect();
    return placed.translated(x - placedBox.left(), y - placedBox.top());
}

QImage PaperCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_Grayscale8);
    canvas.fill(255);
    return canvas;
}

// Degrades the canvas like a scan, or just binarises it.
void Finish(QImage& canvas, bool degraded, CSampleRandom& random)
{
    // A clean canvas keeps its antialiased greys until CutOutImage thresholds them. The
    // degradation takes its seed from the same generator, which moves on only for degraded
    // samples.
    if (degraded)
        samples::DegradePage(canvas, random.Next());
}

// The jump-sign cut-out: the glyph's ink box (a pixel of slack now and
// then) on a degraded or clean rendering.
QImage JumpSignCutOut(int cls, bool degraded, CSampleRandom& random)
{
    QPainterPath path;
    // Repeats until an outline is found, so a sample never carries a label without its glyph; this
    // relies on the fonts holding the signs. For class 2 the choice between text and music is
    // drawn again on each round.
    while (path.isEmpty()) {
        if (cls == 0)
            path = MusicOutline({kCoda}, {kNotationCoda}, random);
        else if (cls == 1)
            path = MusicOutline({kSegno}, {kNotationSegno}, random);
        else if (random.Chance(0.35))
            path = TextOutline(random);
        else
            path = MusicOutline(std::vector<char32_t>(std::begin(kOtherMusic), std::end(kOtherMusic)),
                                std::vector<int>(std::begin(kNotationOther), std::end(kNotationOther)), random);
    }
    const double height = random.Uniform(22.0, 90.0);
    const int margin = 12;
    const QPainterPath placed = Placed(path, height, margin, margin, random);
    const QRectF box = placed.boundingRect();
    QImage canvas = PaperCanvas(static_cast<int>(box.right()) + 2 * margin, static_cast<int>(box.bottom()) + 2 * margin);
    {
        // The block ends the painter before Finish changes the canvas.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(placed, Qt::black);
    }
    Finish(canvas, degraded, random);
    const int slack = random.Chance(0.3) ? 1 : 0;
    // The cut follows the outline as it was drawn, not the ink left after degradation. Rounding
    // outwards keeps partly covered edge pixels, and the intersection keeps the cut inside the
    // canvas.
    const QRect cut = box.toAlignedRect().adjusted(-slack, -slack, slack, slack).intersected(canvas.rect());
    return canvas.copy(cut);
}

// The head-box region: a head wide and 1.5 to 3.5 staff spaces tall, the
// stroke it was found on in its middle, staff lines through it.
QImage HeadBoxCutOut(int cls, bool degraded, CSampleRandom& random)
{
    // Staff spaces of pages scanned at 200 to 400 dpi.
    const double space = random.Uniform(13.0, 26.0);
    // With a staff space of 20 pixels the region is 23 to 29 wide and 32 to 68 tall.
    const int width = std::max(6, static_cast<int>(std::lround(space * random.Uniform(1.15, 1.45))));
    const int height = static_cast<int>(std::lround(space * random.Uniform(1.6, 3.4)));
    // Strokes and staff lines are drawn into this border too, so they run through the edges of the
    // final cut instead of stopping there.
    const int margin = 10;
    QImage canvas = PaperCanvas(width + 2 * margin, height + 2 * margin);
    const double left = margin;
    const double top = margin;
    const double centre = left + width / 2.0 + random.Uniform(-1.0, 1.0);
    const double bottom = top + height;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);

    // Staff lines (or, above or below the staff, none or ledger lines).
    if (!random.Chance(0.15)) {
        const double line = std::max(1.0, space * random.Uniform(0.08, 0.16));
        // The first line falls at most one space above the region, and the loop runs on past its
        // bottom. What lies off the canvas is clipped.
        for (double y = top - space + random.Uniform(0.0, space); y < bottom + space; y += space)
            painter.drawRect(QRectF(0, y, canvas.width(), line));
    }

    // Both grace-note classes share this drawing and only class 1 adds the slash. A change made
    // for one class alone would give the classifier a second cue to tell them apart.
    if (cls == 1 || cls == 2) {
        // A grace note: a thin stem up from a small tilted head at the
        // bottom, now and then a flag at the top.
        const double stem = std::max(1.5, space * random.Uniform(0.08, 0.13));
        const double headWidth = space * random.Uniform(0.75, 0.95);
        const double headHeight = space * random.Uniform(0.5, 0.65);
        painter.drawRect(QRectF(centre - stem / 2, top - space * random.Uniform(0.0, 0.5), stem, height - headHeight / 2));
        painter.save();
        // The head's centre lies half a head to the left, so its right side meets the stem. A
        // negative angle lifts the right end, as y points down. The flag and slash use canvas
        // coordinates, hence the save and restore around the head.
        painter.translate(centre - headWidth / 2 + stem / 2, bottom - headHeight / 2);
        painter.rotate(-20.0);
        painter.drawEllipse(QRectF(-headWidth / 2, -headHeight / 2, headWidth, headHeight));
        painter.restore();
        if (random.Chance(0.5)) {
            QPainterPath flag;
            flag.moveTo(centre, top);
            flag.cubicTo(centre + space * 0.2, top + space * 0.5, centre + space * 0.8, top + space * 0.7,
                         centre + space * 0.5, top + space * 1.4);
            flag.lineTo(centre + space * 0.45, top + space * 1.3);
            flag.cubicTo(centre + space * 0.6, top + space * 0.8, centre + space * 0.2, top + space * 0.7, centre, top + space * 0.5);
            flag.closeSubpath();
            painter.drawPath(flag);
        }
        if (cls == 1) {
            const double slash = std::max(1.5, space * random.Uniform(0.08, 0.12));
            // The left end is the lower one, so the slash rises to the right: with top 10 and
            // height 50, from y 27.5 to 37.5 up to y 12.5 to 20. The line needs a pen, while the
            // other shapes are only filled.
            const double y0 = top + height * random.Uniform(0.35, 0.55);
            const double y1 = top + height * random.Uniform(0.05, 0.2);
            painter.setPen(QPen(Qt::black, slash));
            painter.drawLine(QPointF(centre - space * random.Uniform(0.45, 0.65), y0),
                             QPointF(centre + space * random.Uniform(0.45, 0.65), y1));
            painter.setPen(Qt::NoPen);
        }
    } else {
        // Both ends are included, so 5 falls to the default. An accidental without an outline also
        // leaves just the staff, which is still a valid class 0 region.
        switch (random.Int(0, 5)) {
        case 0: { // an accidental of a font, cut around one of its strokes
            QPainterPath path = MusicOutline(std::vector<char32_t>(std::begin(kAccidentals), std::end(kAccidentals)),
                                             std::vector<int>(std::begin(kNotationAccidentals), std::end(kNotationAccidentals)), random);
            if (path.isEmpty())
                break;
            const double glyphHeight = space * random.Uniform(2.2, 3.2);
            const QPainterPath placed = Placed(path, glyphHeight, 0, 0, random);
            const QRectF box = placed.boundingRect();
            // Shifting by 20 to 80 percent of the width puts the centre column inside the
            // accidental's box, not always on the same stroke. Vertically it strays up to half a
            // space from the middle.
            painter.drawPath(placed.translated(centre - box.width() * random.Uniform(0.2, 0.8),
                                               top + height / 2.0 - box.height() / 2.0 + random.Uniform(-space, space) / 2));
            break;
        }
        case 1: { // a dot beside a stroke
            const double dot = space * random.Uniform(0.35, 0.5);
            // The dot's own size is taken off the range, so it lies wholly inside the region.
            painter.drawEllipse(QRectF(left + random.Uniform(0.0, width - dot), top + random.Uniform(0.0, height - dot), dot, dot));
            const double stroke = std::max(1.0, space * random.Uniform(0.08, 0.2));
            painter.drawRect(QRectF(centre - stroke / 2, top - space, stroke, height + space));
            break;
        }
        case 2: { // chord heads on a stem
            const double headWidth = space * random.Uniform(1.2, 1.4);
            const double headHeight = space * random.Uniform(0.9, 1.05);
            const double stem = std::max(1.0, space * random.Uniform(0.1, 0.18));
            const bool right = random.Chance(0.5);
            painter.drawRect(QRectF(centre - stem / 2, top - space, stem, height + 2 * space));
            // The first head starts within one space of the top, so at least one is always drawn.
            // After each head there is a 40 percent chance to stop; otherwise the next follows a
            // half or a whole space lower. All heads stay on the same side of the stem.
            for (double y = top + random.Uniform(0.0, space); y < bottom + space; y += space * (random.Chance(0.5) ? 1.0 : 0.5)) {
                painter.save();
                painter.translate(right ? centre + headWidth / 2 - stem / 2 : centre - headWidth / 2 + stem / 2, y);
                painter.rotate(-20.0);
                painter.drawEllipse(QRectF(-headWidth / 2, -headHeight / 2, headWidth, headHeight));
                painter.restore();
                if (random.Chance(0.4))
                    break;
            }
            break;
        }
        case 3: { // a plain stem, or two
            const double stem = std::max(1.0, space * random.Uniform(0.1, 0.2));
            painter.drawRect(QRectF(centre - stem / 2, top - space, stem, height + 2 * space));
            if (random.Chance(0.3))
                painter.drawRect(QRectF(left + random.Uniform(0.0, width - stem), top - space, stem, height + 2 * space));
            break;
        }
        case 4: { // a beam end crossing a stem
            const double stem = std::max(1.0, space * random.Uniform(0.1, 0.18));
            painter.drawRect(QRectF(centre - stem / 2, top - space, stem, height + 2 * space));
            const double beam = space * random.Uniform(0.4, 0.55);
            // Starting at the stem's centre and as long as the region is wide, the beam always
            // leaves through the right edge.
            painter.drawRect(QRectF(centre, top + random.Uniform(0.0, height - beam), width, beam));
            break;
        }
        default: // nothing but the staff
            break;
        }
    }
    // The painter must let go of the canvas before Finish works on it.
    painter.end();
    Finish(canvas, degraded, random);
    return canvas.copy(QRect(margin, margin, width, height));
}

} // namespace

CImage CutOutImage(const QImage& grey)
{
    // One byte per pixel is what the row loop below relies on.
    const QImage page = grey.convertToFormat(QImage::Format_Grayscale8);
    // An empty picture becomes a single blank pixel, as the loops then have nothing to copy.
    CImage image(std::max(1, page.width()), std::max(1, page.height()));
    image.Fill(0);
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            // Grey 127 is ink and 128 is paper.
            if (row[x] < 128)
                image.SetPixel(x, y, 1);
        }
    }
    return image;
}

std::array<double, kGlyphFeatures> MeasureCutOut(const QImage& grey)
{
    // The view is given this image's address, so the image is declared first and outlives it. The
    // view must be attached before Compute runs.
    const CImage image = CutOutImage(grey);
    CNormalizedPictureInterfaceOld view;
    CGlyphFeatures features;
    features.SetView(&view);
    view.Attach(&image);
    view.SetResampled(true);
    features.Compute(false);
    CVector vector(kGlyphFeatures);
    int width = 0;
    int height = 0;
    features.FillVector(kGlyphFeatures, vector, width, height);
    std::array<double, kGlyphFeatures> raw{};
    std::copy(vector.GetData(), vector.GetData() + kGlyphFeatures, raw.begin());
    return raw;
}

std::vector<GlyphClassifierSample> MakeGlyphClassifierSamples(EGlyphClassifierKind kind, int perClass,
                                                              double degradedShare, std::uint32_t seed)
{
    CSampleRandom random(seed);
    std::vector<GlyphClassifierSample> samples;
    // Widened before the multiplication, so a large count does not overflow int.
    samples.reserve(static_cast<std::size_t>(perClass) * kGlyphClasses);
    for (int i = 0; i < perClass; ++i) {
        // Classes alternate 0, 1, 2, so 1500 per class give 4500 samples in mixed order.
        for (int cls = 0; cls < kGlyphClasses; ++cls) {
            GlyphClassifierSample sample;
            sample.cls = cls;
            // Drawn for each sample on its own, so the degraded share is met only approximately.
            sample.degraded = random.Chance(degradedShare);
            const QImage cut = kind == EGlyphClassifierKind::JumpSign ? JumpSignCutOut(cls, sample.degraded, random)
                                                                      : HeadBoxCutOut(cls, sample.degraded, random);
            sample.raw = MeasureCutOut(cut);
            samples.push_back(sample);
        }
    }
    return samples;
}

} // namespace ov::trainer
