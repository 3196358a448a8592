/*
 * Checks that the bundled notation font registers and that its glyphs are mapped, inked and placed
 * as the score drawing expects. One group of tests looks at the font data itself, going from glyph
 * ids through NotationGlyphCode to code points and outlines. The others draw a single character
 * through a CDC into a white image, reduce the result to the edges of its dark pixels, and compare
 * one edge or the advance with a distance in staff spaces. Drawn positions are relative to one
 * fixed baseline origin, so image size, origin and font height have to stay in step. The font must
 * be registered before a drawing test runs, which the shared fixture does in SetUp.
 */
#include "Resources/NotationFont.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Resources/NotationGlyphCode.h"

#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace ov;

// Staff space of the drawing tests, pixels, and the notation font's height
// for it (the em is 440/75 staff spaces).
constexpr int kNotationTestSpace = 20;
// The multiplication comes first so that only the final result is cut to an integer: 20 * 440 / 75
// = 8800 / 75 = 117. Dividing first would give 20 * 5 = 100 and a font too small for the tests.
constexpr int kNotationTestHeight = kNotationTestSpace * 440 / 75;
// Where the tests put the baseline origin of the glyph.
constexpr int kNotationTestX = 100;
// With an image 400 pixels high and 300 wide, this origin leaves 200 pixels above the baseline and
// 200 to the right of x = 100, room for glyphs several 20-pixel spaces tall.
constexpr int kNotationTestY = 200;
// The two metronome notes the program draws by code, not by glyph id.
constexpr int kQuarterNoteCode = 0x3E;
constexpr int kHalfNoteCode = 0x40;

// The edges of the dark pixels of an image: left and top are the first inked
// column and row, right and bottom one past the last.
struct NotationInk {
    // Right and bottom are exclusive, so right - left is the inked width. While empty is true the
    // four edges mean nothing, and callers test it first.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty = true;
};

// Scans the image pixel by pixel and grows a box around the dark ones. An image without dark
// pixels comes back with empty still true.
NotationInk NotationInkOf(const QImage& image)
{
    NotationInk ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Antialiased edge pixels count as ink from about half coverage on, so an edge found
            // here is within about a pixel of the true outline.
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            if (ink.empty) {
                // The first dark pixel has to set the box outright. Growing from the zero defaults
                // would pin left and top to 0.
                ink = {x, y, x + 1, y + 1, false};
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    return ink;
}

// Draws one notation-font character baseline-left at the test origin through
// a device context, with a symbol-character-set font as the score draws it.
QImage DrawNotationCharacter(int code, int* advance = nullptr)
{
    // White is the background that NotationInkOf relies on, and the image is filled before the
    // painter is opened on it.
    QImage image(300, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    CDC dc(nullptr, new QPainter(&image));
    CFont font;
    // A negative height asks for the em size rather than the cell height, so the em is 117 pixels
    // and staff spaces can be derived from it.
    font.CreateFont(-kNotationTestHeight, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, kNotationFontFamily);
    dc.SelectFont(&font);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    // Codes above 0x7F, such as 0x8B, may turn negative as a char. The cast keeps the low eight
    // bits, which are what the symbol character set uses.
    const char text[] = {static_cast<char>(code), '\0'};
    dc.TextOut(kNotationTestX, kNotationTestY, text, 1);
    if (advance)
        *advance = dc.GetTextExtentChars(text, 1).cx;
    return image;
}

// A fatal failure in SetUp makes GoogleTest skip the test body, so no test of this fixture
// measures a substitute font when registration fails.
class NotationFontTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterNotationFont()); }
};

// Looks at the font from two sides: through the application's font database and CFont, and as raw
// font data read from the resource, where missing characters and empty outlines can be seen
// directly.
TEST_F(NotationFontTest, ResourceRegistersTheFamilyWithEveryCodePoint)
{
    EXPECT_TRUE(RegisterNotationFont()) << "registering twice";
    EXPECT_TRUE(QFontDatabase().families().contains(QString::fromLatin1(kNotationFontFamily)));
    QImage device(4, 4, QImage::Format_ARGB32_Premultiplied);
    CFont font;
    font.CreateFont(-kNotationTestHeight, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, kNotationFontFamily);
    // QFontInfo reports the family that was really matched, not the one asked for, so a silent
    // fallback to another font shows up here.
    EXPECT_EQ(QFontInfo(font.ToQFont(&device)).family(), QString::fromLatin1(kNotationFontFamily));

    QFile file(QStringLiteral(":/fonts/Belmor12.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRawFont raw(file.readAll(), kNotationTestHeight);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), QString::fromLatin1(kNotationFontFamily));
    // A set drops duplicates, so its size proves that the codes differ: 152 glyph codes and the
    // two metronome codes give 154. If two ids shared a code, the size would be smaller.
    std::set<int> codes = {kQuarterNoteCode, kHalfNoteCode};
    for (int id = 0; id < kNotationGlyphCount; ++id)
        codes.insert(NotationGlyphCode(id));
    EXPECT_EQ(codes.size(), 154U) << "every symbol has a code of its own";
    for (int code : codes) {
        // Symbol fonts map their 8-bit codes into the private use area from U+F000, so code 0x4D
        // is looked up as U+F04D.
        const uint codePoint = 0xF000U + static_cast<uint>(code);
        EXPECT_TRUE(raw.supportsCharacter(codePoint)) << std::hex << codePoint;
        const QVector<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(static_cast<ushort>(codePoint))));
        // Has to be a fatal check, because the next line reads glyphs[0].
        ASSERT_EQ(glyphs.size(), 1);
        // A character can be mapped to a glyph without an outline, which supportsCharacter would
        // still accept, so the path is checked as well.
        EXPECT_FALSE(raw.pathForGlyph(glyphs[0]).isEmpty()) << "code " << std::hex << code << " has no ink";
    }
}

// Pins sample codes from the table, including its last id, 151. The ids just outside, 152 and -1,
// give 0 instead of reading past the table.
TEST(NotationGlyphCodeTest, CodesByGlyphId)
{
    struct Case {
        int id;
        int code;
    };
    static constexpr Case kCases[] = {{0, 0x30}, {13, 0x4D}, {31, 0x72}, {118, 0x8B},
                                      {150, 0xCF}, {151, 0xD0}, {152, 0}, {-1, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(NotationGlyphCode(c.id), c.code) << "id " << c.id;
}

// Where the ink of a glyph must lie, in staff spaces from the baseline origin
// (x right, y up). Edges that the rule does not fix are not checked.
struct NotationPlacementCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    int glyphId; // -1: the code is used directly
    int code;
    enum Edge { Left, Top, Bottom, MiddleY } edge;
    double staffSpaces;
};

// Inherits the fixture for its font registration and adds the table row as the parameter.
class NotationPlacementTest : public NotationFontTest, public testing::WithParamInterface<NotationPlacementCase> {};

// Draws the glyph of one table row and compares the single edge named there. For
// BlackHeadIsCentredHalfASpaceUp the wanted middle is 200 - 0.5 * 19.94 = 190.03.
TEST_P(NotationPlacementTest, InkLiesWhereTheRuleSays)
{
    const NotationPlacementCase& c = GetParam();
    const int code = c.glyphId >= 0 ? NotationGlyphCode(c.glyphId) : c.code;
    const NotationInk ink = NotationInkOf(DrawNotationCharacter(code));
    ASSERT_FALSE(ink.empty);
    // Goes back from the truncated height, 117 * 75 / 440 = 19.94, because the drawn glyph scales
    // with that height and not with the nominal 20.
    const double space = kNotationTestHeight * 75.0 / 440.0;
    // Image y grows downwards while the table counts upwards, hence the minus sign. A negative
    // value therefore lies below the baseline: -0.12 becomes y = 202.4.
    const double want = c.edge == NotationPlacementCase::Left ? kNotationTestX + c.staffSpaces * space
                                                              : kNotationTestY - c.staffSpaces * space;
    double got = 0.0;
    switch (c.edge) {
    case NotationPlacementCase::Left:
        got = ink.left;
        break;
    case NotationPlacementCase::Top:
        got = ink.top;
        break;
    case NotationPlacementCase::Bottom:
        got = ink.bottom;
        break;
    case NotationPlacementCase::MiddleY:
        // As bottom is one past the last row, the plain mean is the true centre: rows 180 to 200
        // give (180 + 201) / 2.0 = 190.5. Dividing by 2.0 keeps the half pixel.
        got = (ink.top + ink.bottom) / 2.0;
        break;
    }
    EXPECT_NEAR(got, want, 1.0);
}

using NotationEdge = NotationPlacementCase;
INSTANTIATE_TEST_SUITE_P(
    NotationFontTest, NotationPlacementTest,
    testing::Values(
        NotationPlacementCase{"BlackHeadStartsAtTheOrigin", 13, 0, NotationEdge::Left, 0.0},
        NotationPlacementCase{"BlackHeadIsCentredHalfASpaceUp", 13, 0, NotationEdge::MiddleY, 0.5},
        NotationPlacementCase{"BreveHeadIsCentredThreeQuartersUp", 10, 0, NotationEdge::MiddleY, 0.75},
        NotationPlacementCase{"SmallHeadIsCentredAQuarterUp", 88, 0, NotationEdge::MiddleY, 0.25},
        NotationPlacementCase{"WholeRestHangsFromTheBaseline", 44, 0, NotationEdge::Top, 0.0},
        NotationPlacementCase{"HalfRestSitsOnTheBaseline", 45, 0, NotationEdge::Bottom, 0.0},
        NotationPlacementCase{"QuarterRestIsRaisedOneAndAHalf", 46, 0, NotationEdge::MiddleY, 1.5},
        NotationPlacementCase{"UpFlagAttachesThreeSpacesUp", 14, 0, NotationEdge::Top, 3.0},
        NotationPlacementCase{"UpFlagStartsAtTheStemsLeftEdge", 14, 0, NotationEdge::Left, 0.0},
        NotationPlacementCase{"DownFlagAttachesHalfASpaceUp", 19, 0, NotationEdge::Bottom, 0.5},
        NotationPlacementCase{"GClefReachesFourSpacesUp", 24, 0, NotationEdge::Top, 4.78},
        NotationPlacementCase{"GClefStartsAtTheOrigin", 24, 0, NotationEdge::Left, 0.0},
        NotationPlacementCase{"SharpIsCentredOnTheBaseline", 31, 0, NotationEdge::MiddleY, 0.0},
        NotationPlacementCase{"DotIsCentredAThirdUp", 52, 0, NotationEdge::MiddleY, 1.0 / 3.0},
        NotationPlacementCase{"TimeDigitIsTwoSpacesTall", 4, 0, NotationEdge::Top, 2.0},
        NotationPlacementCase{"CommonTimeIsCentredOneSpaceUp", 41, 0, NotationEdge::MiddleY, 1.0},
        NotationPlacementCase{"FermataAboveStandsOnTheBaseline", 68, 0, NotationEdge::Bottom, 0.0},
        NotationPlacementCase{"FermataBelowHangsFromTheBaseline", 69, 0, NotationEdge::Top, 0.0},
        NotationPlacementCase{"TremoloStrokeStartsBelowTheBaseline", 74, 0, NotationEdge::Bottom, -0.12},
        NotationPlacementCase{"MetronomeNoteStemReachesFourSpaces", -1, kQuarterNoteCode, NotationEdge::Top, 4.0},
        NotationPlacementCase{"MetronomeNoteHeadStartsAtTheOrigin", -1, kQuarterNoteCode, NotationEdge::Left, 0.0}),
    [](const testing::TestParamInfo<NotationPlacementCase>& info) { return std::string(info.param.name); });

// The stem is the rightmost ink, so taking its width of 0.13 spaces (2.6 pixels) off the right
// edge gives its left edge, where the advance has to end.
TEST_F(NotationFontTest, MetronomeNoteAdvancesToItsStemsLeftEdge)
{
    int advance = 0;
    const NotationInk ink = NotationInkOf(DrawNotationCharacter(kQuarterNoteCode, &advance));
    ASSERT_FALSE(ink.empty);
    const double stem = 0.13 * kNotationTestSpace;
    EXPECT_NEAR(kNotationTestX + advance, ink.right - stem, 1.0);
}

// The advance must equal one staff space, 20 pixels within one, so that a row of these characters
// repeats at that step. The image itself is not needed.
TEST_F(NotationFontTest, TrillWaveTilesByItsAdvance)
{
    int advance = 0;
    DrawNotationCharacter(NotationGlyphCode(94), &advance);
    EXPECT_NEAR(advance, kNotationTestSpace, 1.0);
}

} // namespace
