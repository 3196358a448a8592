/*
 * Sets single characters into a grid of equal cells and records each drawn one with its class
 * code, ink box and font design. The font list is first narrowed by the held-out design, then one
 * size range is drawn for the page, which fixes the cell and page size before any glyph is placed.
 * Each glyph then gets its own font, size, distortion and position from the shared random source.
 */
#include "net-samples/TextGlyphPage.h"

#include "net-samples/SampleRandom.h"
#include "net-samples/TrainingPage.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace ov::samples {

namespace {

// Font pixel sizes (the em); a digit's ink is about 0.7 of it high.
constexpr double kTextMinPixels = 18.0;
constexpr double kTextMaxPixels = 72.0;
constexpr int kTextColumns = 12;

} // namespace

CTrainingPage MakeTextGlyphPage(const std::vector<GlyphFont>& fonts, const QStringList& designs, int skipDesign,
                                const std::vector<int>& codes, int first, int glyphs, CSampleRandom& random)
{
    std::vector<const GlyphFont*> usable;
    for (const GlyphFont& font : fonts)
        if (skipDesign < 0 || font.design != designs.value(skipDesign))
            usable.push_back(&font);
    // A page keeps to one range of sizes so that its grid stays tight.
    const double low = random.Uniform(kTextMinPixels, kTextMaxPixels * 0.6);
    const double high = std::min(kTextMaxPixels, low * random.Uniform(1.1, 1.8));
    // Cells follow the page's largest size: at 72 pixels, 122.4 rounds up to 123.
    const int cell = static_cast<int>(std::ceil(high * 1.7));
    // Rounds up, so 25 glyphs take 3 rows; zero glyphs still give one row.
    const int rows = std::max(1, (glyphs + kTextColumns - 1) / kTextColumns);
    CTrainingPage page(kTextColumns * cell, rows * cell);
    // Leaves the page blank, and keeps the modulo and the font pick below from working on an empty
    // list.
    if (usable.empty() || codes.empty())
        return page;
    for (int i = 0; i < glyphs; ++i) {
        const int code = codes[static_cast<std::size_t>(first + i) % codes.size()];
        const GlyphFont& font = *usable[static_cast<std::size_t>(random.Int(0, static_cast<int>(usable.size()) - 1))];
        const double pixels = random.Uniform(low, high);
        QPainterPath outline = GlyphOutline(font, CodeCharacter(code), pixels);
        // The cell stays blank and the turn is used up, so later glyphs keep their codes and
        // places.
        if (outline.isEmpty())
            continue;
        // A slight slant, width change and turn, as print and scan give.
        QTransform shape;
        // Qt applies the last call to the points first: width, then slant, then turn.
        shape.rotate(random.Uniform(-3.0, 3.0));
        shape.shear(random.Uniform(-0.08, 0.08), 0.0);
        shape.scale(random.Uniform(0.88, 1.12), 1.0);
        outline = shape.map(outline);
        const QRectF bounds = outline.boundingRect();
        // Four pixels stay free on each side; an oversized glyph gets no play and starts at the
        // margin.
        const double room = std::max(0.0, cell - bounds.width() - 8.0);
        const double roomY = std::max(0.0, cell - bounds.height() - 8.0);
        const double x = (i % kTextColumns) * cell + 4.0 + random.Uniform(0.0, room) - bounds.left();
        const double y = (i / kTextColumns) * cell + 4.0 + random.Uniform(0.0, roomY) - bounds.top();
        const QRect box = page.FillPath(outline.translated(x, y));
        if (box.isEmpty())
            continue;
        TrainingSymbol symbol;
        symbol.code = code;
        symbol.box = box;
        symbol.source = ESampleSource::Font;
        symbol.design = static_cast<int>(designs.indexOf(font.design));
        page.AddSymbol(symbol);
    }
    return page;
}

} // namespace ov::samples
