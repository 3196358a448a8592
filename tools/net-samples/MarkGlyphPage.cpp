/*
 * Fills a page with a grid of marks drawn from fonts and records the code and ink box of each one
 * drawn. MakeMarkGlyphPage goes round the requested codes; MarkOutline picks a glyph or word for
 * the code, or some other ink when the code is not one of its marks. The outline is then scaled,
 * turned and slanted at random and set somewhere in its cell. One random source runs through all
 * these choices, so a draw added or removed anywhere changes what follows on the page.
 */
#include "net-samples/MarkGlyphPage.h"

#include "net-samples/SampleRandom.h"
#include "net-samples/TrainingPage.h"

#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ov::samples {

namespace {

// Mark heights in pixels (of the whole glyph's ink).
constexpr double kMarkMinPixels = 14.0;
constexpr double kMarkMaxPixels = 60.0;
constexpr int kMarkColumns = 10;

// Characters of the music fonts by Unicode.
constexpr char32_t kUnicodeTrill = 0x1D196;
constexpr char32_t kUnicodePedalPress = 0x1D1AE;
constexpr char32_t kUnicodePedalRelease = 0x1D1AF;
// The order counts: the first six entries have no notation glyph, and those from index 6 pair with
// kNotationOtherMarks.
constexpr char32_t kUnicodeOtherMarks[] = {
    0x1D18F, 0x1D190, 0x1D191, 0x1D192, 0x1D193, 0x1D194, // dynamics letters
    0x1D13D, 0x1D13E, 0x1D13F, 0x1D140, // rests
};
// Glyph ids of the notation font.
constexpr int kNotationTrill = 70;
constexpr int kNotationPedalPress = 115;
constexpr int kNotationPedalRelease = 116;
constexpr int kNotationOtherMarks[] = { 46, 47, 48, 49 }; // rests
// A digit's glyph id is this plus the digit, so 3 is id 81.
constexpr int kNotationFingeringZero = 78;
// Accidentals by Unicode and their glyph ids in the notation font.
constexpr char32_t kUnicodeAccidentals[] = { 0x266F, 0x266D, 0x266E };
// In the same order as kUnicodeAccidentals, since one index picks from both.
constexpr int kNotationAccidentals[] = { 31, 35, 39 };

// Fingering classes: the digits 1 to 5.
constexpr int kMarkFirstFingering = 18;
constexpr int kMarkLastFingering = 22;
// Taken from a class code it gives the digit: 18 is 1 and 22 is 5.
constexpr int kMarkFingeringDigitOffset = 17;
// What stands near fingerings: the other digits, letters that do not look
// like the digits 1 to 5, dots and commas.
const char* const kFingeringOtherDigits = "06789";
const char* const kFingeringOtherLetters = "aAbBcCdDeEfFgGhHkKmMnNoOpPqQrRtTuUvVwWxXyY";

// Words and letters met near trills and pedal marks.
const char* const kOtherWords[] = {
    "cresc.", "dim.", "rit.", "a tempo", "dolce", "legato", "sim.", "ten.", "f", "p", "mf", "pp", "sf",
    "fz", "t", "r", "h", "l", "x", "s", "Ped", "m", "tt", "rr", "b", "k", "1", "2", "3", "4", "5", "8",
};

// Judged by the path, not by the font's own style data, so a face whose path holds none of these
// pieces counts as upright.
bool IsItalicFace(const GlyphFont& font)
{
    static const QRegularExpression italic(QStringLiteral("(italic|oblique|_RI|_RBI|-it)"), QRegularExpression::CaseInsensitiveOption);
    return italic.match(font.path).hasMatch();
}

} // namespace

// Tries the fonts in a ring from a random start and takes the first that has the glyph: of five
// fonts with start 3, the order is 3, 4, 0, 1, 2. A notationId of -1 passes over the notation
// font. The path is empty when no font has the glyph.
QPainterPath MarkMusicOutline(const std::vector<const GlyphFont*>& fonts, char32_t character, int notationId, CSampleRandom& random)
{
    if (fonts.empty())
        return {};
    const int start = random.Int(0, static_cast<int>(fonts.size()) - 1);
    for (std::size_t step = 0; step < fonts.size(); ++step) {
        const GlyphFont& font = *fonts[(static_cast<std::size_t>(start) + step) % fonts.size()];
        const QPainterPath path = IsNotationFont(font) ? (notationId >= 0 ? NotationOutline(font, notationId, 100.0) : QPainterPath())
                                                       : GlyphOutline(font, character, 100.0);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Faces of the wanted style are candidates, and each other face joins them with a chance of 0.3,
// so the style asked for is a leaning, not a promise. An empty path comes back when no face is
// left or the chosen one lacks a character.
QPainterPath WordOutline(const std::vector<const GlyphFont*>& fonts, const QString& text, bool italic, CSampleRandom& random)
{
    std::vector<const GlyphFont*> faces;
    for (const GlyphFont* font : fonts)
        if (IsItalicFace(*font) == italic || random.Chance(0.3))
            faces.push_back(font);
    if (faces.empty())
        return {};
    const GlyphFont& font = *faces[static_cast<std::size_t>(random.Int(0, static_cast<int>(faces.size()) - 1))];
    QPainterPath path = TextOutline(font, text, 100.0);
    // An upright face standing in for italic is slanted: y is negative above the baseline, so a
    // point 70 above it moves 14 to the right.
    if (italic && !IsItalicFace(font))
        path = QTransform().shear(-0.2, 0.0).map(path);
    return path;
}

namespace {

bool IsFingering(int code)
{
    return code >= kMarkFirstFingering && code <= kMarkLastFingering;
}

// A digit as fingerings are set: the notation font's fingering digit or a
// digit of a text face, upright, italic or bold.
QPainterPath DigitOutline(int digit, const std::vector<const GlyphFont*>& musicFonts,
                          const std::vector<const GlyphFont*>& textFonts, CSampleRandom& random)
{
    // Without a notation font among the music fonts the loop ends and a text face is used after
    // all.
    if (random.Chance(0.35)) {
        for (const GlyphFont* font : musicFonts)
            if (IsNotationFont(*font))
                return NotationOutline(*font, kNotationFingeringZero + digit, 100.0);
    }
    return WordOutline(textFonts, QString::number(digit), random.Chance(0.3), random);
}

// Ink of other shapes near fingerings.
QPainterPath FingeringOtherOutline(const std::vector<const GlyphFont*>& musicFonts,
                                   const std::vector<const GlyphFont*>& textFonts, CSampleRandom& random)
{
    // One draw is split into shares: 40% other digits, 25% letters, 10% dots and commas, 15%
    // accidentals and the last 10% dynamics letters and rests.
    const double pick = random.Uniform(0.0, 1.0);
    if (pick < 0.4) {
        const int index = random.Int(0, static_cast<int>(std::strlen(kFingeringOtherDigits)) - 1);
        return DigitOutline(kFingeringOtherDigits[index] - '0', musicFonts, textFonts, random);
    }
    if (pick < 0.65) {
        const int index = random.Int(0, static_cast<int>(std::strlen(kFingeringOtherLetters)) - 1);
        return WordOutline(textFonts, QString(QChar::fromLatin1(kFingeringOtherLetters[index])), random.Chance(0.3), random);
    }
    if (pick < 0.75)
        return WordOutline(textFonts, random.Chance(0.5) ? QStringLiteral(".") : QStringLiteral(","), false, random);
    if (pick < 0.9) {
        const int index = random.Int(0, static_cast<int>(std::size(kUnicodeAccidentals)) - 1);
        return MarkMusicOutline(musicFonts, kUnicodeAccidentals[index], kNotationAccidentals[index], random);
    }
    const int index = random.Int(0, static_cast<int>(std::size(kUnicodeOtherMarks)) - 1);
    return MarkMusicOutline(musicFonts, kUnicodeOtherMarks[index], index >= 6 ? kNotationOtherMarks[index - 6] : -1, random);
}

// The flag `fingerings` matters just for codes that are no mark of their own: it decides whether
// the other ink is the kind found near fingerings or near trills and pedal marks.
QPainterPath MarkOutline(int code, bool fingerings, const std::vector<const GlyphFont*>& musicFonts,
                         const std::vector<const GlyphFont*>& textFonts, CSampleRandom& random)
{
    switch (code) {
    case kMarkTrill:
        return random.Chance(0.6) ? MarkMusicOutline(musicFonts, kUnicodeTrill, kNotationTrill, random)
                                  : WordOutline(textFonts, QStringLiteral("tr"), true, random);
    case kMarkPedalPress:
        return MarkMusicOutline(musicFonts, kUnicodePedalPress, kNotationPedalPress, random);
    case kMarkPedalRelease:
        return MarkMusicOutline(musicFonts, kUnicodePedalRelease, kNotationPedalRelease, random);
    default:
        break;
    }
    if (IsFingering(code))
        return DigitOutline(code - kMarkFingeringDigitOffset, musicFonts, textFonts, random);
    if (fingerings)
        return FingeringOtherOutline(musicFonts, textFonts, random);
    if (random.Chance(0.35)) {
        const int pick = random.Int(0, static_cast<int>(std::size(kUnicodeOtherMarks)) - 1);
        // Index 6, the first rest, takes entry 0 of the notation ids; the dynamics letters before
        // it get -1.
        const int notation = pick >= 6 ? kNotationOtherMarks[pick - 6] : -1;
        return MarkMusicOutline(musicFonts, kUnicodeOtherMarks[pick], notation, random);
    }
    const QString word = QString::fromLatin1(kOtherWords[random.Int(0, static_cast<int>(std::size(kOtherWords)) - 1)]);
    return WordOutline(textFonts, word, random.Chance(0.6), random);
}

} // namespace

// A single missing character empties the whole path, so a word does not appear with a gap or a
// missing-glyph box in it.
QPainterPath TextOutline(const GlyphFont& font, const QString& text, double pixelSize)
{
    const QVector<quint32> glyphs = font.font.glyphIndexesForString(text);
    if (glyphs.isEmpty() || std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end())
        return {};
    const QVector<QPointF> advances = font.font.advancesForGlyphIndexes(glyphs);
    QPainterPath path;
    double x = 0;
    for (int index = 0; index < glyphs.size(); ++index) {
        path.addPath(font.font.pathForGlyph(glyphs[index]).translated(x, 0));
        x += index < advances.size() ? advances[index].x() : 0.0;
    }
    // Uses the size the font reports, so it holds for a font loaded at another size as well.
    const double scale = pixelSize / font.font.pixelSize();
    return QTransform::fromScale(scale, scale).map(path);
}

CTrainingPage MakeMarkGlyphPage(const std::vector<const GlyphFont*>& musicFonts,
                                const std::vector<const GlyphFont*>& textFonts, const std::vector<int>& codes, int first,
                                int marks, CSampleRandom& random)
{
    // The page gets its own size range, so marks on one page are of similar height: low lies
    // between 14 and 36, and high is at most 1.6 times that. A low of 30 with a factor of 1.5
    // gives a high of 45 and cells of 225 by 90.
    const double low = random.Uniform(kMarkMinPixels, kMarkMaxPixels * 0.6);
    const double high = std::min(kMarkMaxPixels, low * random.Uniform(1.1, 1.6));
    // Words are wider than high: a cell holds a word of the largest size.
    const int cellWidth = static_cast<int>(std::ceil(high * 5.0));
    const int cellHeight = static_cast<int>(std::ceil(high * 2.0));
    // Rounds up: 25 marks need 3 rows. With no marks there is still one row, so the page has a
    // height.
    const int rows = std::max(1, (marks + kMarkColumns - 1) / kMarkColumns);
    CTrainingPage page(kMarkColumns * cellWidth, rows * cellHeight);
    // Must come before the loop, which takes a remainder by codes.size().
    if (codes.empty())
        return page;
    const bool fingerings = std::any_of(codes.begin(), codes.end(), IsFingering);
    for (int i = 0; i < marks; ++i) {
        // Starting at `first` lets a page enter the cycle of codes at any place: with three codes
        // and a first of 4, it begins at index 1.
        const int code = codes[static_cast<std::size_t>(first + i) % codes.size()];
        QPainterPath outline = MarkOutline(code, fingerings, musicFonts, textFonts, random);
        if (outline.isEmpty())
            continue;
        QRectF bounds = outline.boundingRect();
        // Width counts at 1/2.5, so long words are held by their width: an outline 250 wide and 60
        // high counts as 100, and at a target of 40 it becomes 100 by 24. The floor of 1 avoids
        // dividing by a tiny size.
        const double scale = random.Uniform(low, high) / std::max(1.0, std::max(bounds.height(), bounds.width() / 2.5));
        // Qt applies the last call first, so the outline is scaled, then slanted, then turned.
        QTransform shape;
        shape.rotate(random.Uniform(-2.5, 2.5));
        shape.shear(random.Uniform(-0.06, 0.06), 0.0);
        shape.scale(scale * random.Uniform(0.9, 1.1), scale);
        outline = shape.map(outline);
        // Turning and slanting change the extent, so it is measured again before the free room is
        // worked out.
        bounds = outline.boundingRect();
        // The 8 pixels are a margin of 4 on either side. A mark larger than the room left gets 0,
        // not a negative range.
        const double roomX = std::max(0.0, cellWidth - bounds.width() - 8.0);
        const double roomY = std::max(0.0, cellHeight - bounds.height() - 8.0);
        // Subtracting the left edge places the ink itself, wherever the glyph's origin lies.
        const double x = (i % kMarkColumns) * cellWidth + 4.0 + random.Uniform(0.0, roomX) - bounds.left();
        const double y = (i / kMarkColumns) * cellHeight + 4.0 + random.Uniform(0.0, roomY) - bounds.top();
        // The recorded box is the one FillPath returns, not the outline's bounds; a mark with an
        // empty box is not recorded.
        const QRect box = page.FillPath(outline.translated(x, y));
        if (box.isEmpty())
            continue;
        TrainingSymbol symbol;
        // A code that MarkOutline answered with other ink is recorded as kInkMark, whatever number
        // was asked for.
        symbol.code = code == kMarkTrill || code == kMarkPedalPress || code == kMarkPedalRelease || IsFingering(code) ? code : kInkMark;
        symbol.box = box;
        symbol.source = ESampleSource::Font;
        page.AddSymbol(symbol);
    }
    return page;
}

} // namespace ov::samples
