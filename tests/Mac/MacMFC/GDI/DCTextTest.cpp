/*
 * Checks drawing and measuring of text by painting on a Canvas and examining the ink left there.
 * PaintText selects the pinned font and runs a drawing callback, so that expected rows can be
 * worked out from a known height of 13 pixels. Parameterised cases cover the placement flags, with
 * tolerances where side bearings or smoothing blur an edge. Other tests compare two canvases that
 * must match, or compare the measured sizes with those of the font.
 */
#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/GdiTestSupport.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace ov;
using test::Canvas;

// The pinned font at 13 pixels.
class PinnedFont : public CFont {
public:
    // A negative height asks for the character height, by the LOGFONT convention. Orientation is
    // in tenths of a degree, so 900 is a quarter turn, and width 0 keeps the natural width.
    explicit PinnedFont(BYTE charSet = ANSI_CHARSET, LONG orientation = 0, LONG width = 0, LONG height = -13)
    {
        CreateFont(height, width, 0, orientation, FW_NORMAL, 0, 0, 0, charSet, 0, 0, 0, 0,
                   test::PinnedFontFamily());
    }
};

// Paints the text with the pinned font and returns the canvas.
Canvas PaintText(const std::function<void(CDC&)>& draw, int width = 120, int height = 60)
{
    Canvas canvas(width, height);
    canvas.Paint([&](CDC& dc) {
        // The font lives as long as this callback, so it outlasts the drawing. The callback given
        // by the test may select another font or none over it.
        PinnedFont font;
        dc.SelectFont(&font);
        draw(dc);
    });
    return canvas;
}

TEST(TextTest, PinnedFontIsAvailable)
{
    ASSERT_STREQ(test::PinnedFontFamily(), "OV Test Sans");
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    // QFontInfo reports the font actually found, while a QFont only repeats the requested family.
    // A silent substitute would upset the pixel numbers in the tests below.
    EXPECT_EQ(QFontInfo(PinnedFont().ToQFont(&image)).family(), QStringLiteral("OV Test Sans"));
}

// ---- TextOut alignment ----

struct AlignCase {
    const char* name;
    UINT align;
    // Where the ink of "HH" drawn at (60, 30) must lie: the horizontal
    // reference is the left edge, the centre or the right edge of the ink;
    // the vertical one the ink's last row.
    enum Horizontal { Left, Centre, Right } horizontal;
    // The baseline row itself holds no ink for "H": with the baseline at 30 the last ink row is
    // 29.
    int lastInkRow;
};

class TextAlignTest : public testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignTest, ReferencePointFollowsTheFlags)
{
    const AlignCase& c = GetParam();
    const Canvas canvas = PaintText([&](CDC& dc) {
        dc.SetTextAlign(c.align);
        EXPECT_EQ(dc.TextOut(60, 30, "HH", 2), TRUE);
    });
    const QRect ink = canvas.InkBox();
    ASSERT_FALSE(ink.isEmpty());
    // "H" has a bearing of about one pixel on each side.
    switch (c.horizontal) {
    case AlignCase::Left:
        EXPECT_GE(ink.left(), 60);
        EXPECT_LE(ink.left(), 62);
        break;
    case AlignCase::Centre:
        // QRect::right() is the last column inside, so 1 is added to get the outer edge before
        // halving.
        EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, 60.0, 1.5);
        break;
    // Column 60 is the first one past the reference point, so the ink may reach 59 at most.
    case AlignCase::Right:
        EXPECT_LE(ink.right(), 59);
        EXPECT_GE(ink.right(), 57);
        break;
    }
    EXPECT_EQ(ink.bottom(), c.lastInkRow);
}

// TA_TOP puts the baseline a full font height below the point, so the last row is 30 + 13 - 1 =
// 42. TA_BOTTOM raises it by a quarter of the height in whole pixels, 13 / 4 = 3, which gives 26.
INSTANTIATE_TEST_SUITE_P(
    Flags, TextAlignTest,
    testing::Values(AlignCase{"LeftBaseline", TA_LEFT | TA_BASELINE, AlignCase::Left, 29},
                    AlignCase{"CentreBaseline", TA_CENTER | TA_BASELINE, AlignCase::Centre, 29},
                    AlignCase{"RightBaseline", TA_RIGHT | TA_BASELINE, AlignCase::Right, 29},
                    AlignCase{"LeftTop", TA_LEFT | TA_TOP, AlignCase::Left, 30 + 13 - 1},
                    AlignCase{"CentreTop", TA_CENTER | TA_TOP, AlignCase::Centre, 30 + 13 - 1},
                    AlignCase{"RightBottom", TA_RIGHT | TA_BOTTOM, AlignCase::Right, 30 - 13 / 4 - 1}),
    [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST(TextTest, ViewportOriginMovesText)
{
    const Canvas plain = PaintText([](CDC& dc) { dc.TextOut(10, 30, "H", 1); });
    const Canvas moved = PaintText([](CDC& dc) {
        dc.SetViewportOrg(20, 5);
        // With the origin at (20, 5) this lands on (20 - 10, 5 + 25) = (10, 30), the point of the
        // plain drawing.
        dc.TextOut(-10, 25, "H", 1);
    });
    EXPECT_EQ(moved.InkBox(), plain.InkBox());
}

// ---- the three text paths ----

struct PathCase {
    const char* name;
    std::function<void(CDC&)> select; // selects the font (or none)
};

class TextPathTest : public testing::TestWithParam<PathCase> {};

// Runs for a normal font, a symbol font and no font. The checks compare ink within one path, so
// they hold although the glyphs differ between paths.
TEST_P(TextPathTest, CountLimitsTheCharactersDrawn)
{
    Canvas one(120, 40);
    Canvas full(120, 40);
    Canvas single(120, 40);
    PinnedFont font;
    auto draw = [&](Canvas& canvas, const char* text, int count) {
        canvas.Paint([&](CDC& dc) {
            // The pinned font is selected first; the case then keeps it, replaces it or removes
            // it.
            dc.SelectFont(&font);
            GetParam().select(dc);
            dc.TextOut(10, 30, text, count);
        });
    };
    draw(one, "HHHH", 1);
    draw(full, "HHHH", 4);
    draw(single, "H", 1);
    EXPECT_EQ(one.InkBox(), single.InkBox());
    // Four glyphs with the gaps between them are wider than three. An empty canvas would fail
    // here, so TextOut must draw even with no font selected, unlike DrawText.
    EXPECT_GT(full.InkBox().width(), 3 * one.InkBox().width());
}

PinnedFont& SymbolFont()
{
    // Created when a test first calls this, not while the parameters are being built, and kept
    // until the program ends so that no context outlives it.
    static PinnedFont font(SYMBOL_CHARSET);
    return font;
}

INSTANTIATE_TEST_SUITE_P(Paths, TextPathTest,
                         testing::Values(PathCase{"Utf8Font", [](CDC&) {}},
                                         PathCase{"SymbolFont", [](CDC& dc) { dc.SelectFont(&SymbolFont()); }},
                                         PathCase{"NoFont", [](CDC& dc) { dc.SelectFont(nullptr); }}),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// With a symbol character set, a byte is drawn as the character at 0xF000 plus its value: "A" is
// 0x41 and becomes U+F041.
TEST(TextTest, SymbolFontDrawsThePrivateUseCharacterOfEachByte)
{
    // The pinned font maps U+F041 to a full block, while "A" is a letter.
    PinnedFont symbols(SYMBOL_CHARSET);
    Canvas block(60, 40);
    block.Paint([&](CDC& dc) {
        dc.SelectFont(&symbols);
        dc.TextOut(10, 30, "A", 1);
    });
    const Canvas letter = PaintText([](CDC& dc) { dc.TextOut(10, 30, "A", 1); }, 60, 40);
    const QRect box = block.InkBox();
    ASSERT_FALSE(box.isEmpty());
    // Ink in each pixel of its box means a solid block, whereas a letter leaves gaps.
    EXPECT_EQ(block.InkCount(), box.width() * box.height()) << "a solid block";
    EXPECT_LT(letter.InkCount(), letter.InkBox().width() * letter.InkBox().height()) << "a letter";
}

TEST(TextTest, TextTakesTheTextColour)
{
    const Canvas canvas = PaintText([](CDC& dc) {
        dc.SetTextColor(RGB(255, 0, 0));
        dc.TextOut(10, 30, "HHH", 3);
    });
    int red = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb pixel = canvas.Pixel(x, y);
            // Only pure red counts, because smoothed edges mix the text colour with the
            // background.
            if (qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 0)
                ++red;
        }
    }
    EXPECT_GT(red, 10);
}

// Limits for text turned a quarter to run upwards. What is above the baseline in level text lies
// to its left here, so the alignment across the line moves the ink along x.
struct UpwardsCase {
    const char* name;
    UINT align;
    int inkLeftAtLeast; // the glyphs' extent across the baseline; smoothed
    int inkRightAtMost; // edges may touch the baseline's own column
    int inkBottomAtLeast; // where the text starts
    int inkBottomAtMost;
};

class UpwardsTextTest : public testing::TestWithParam<UpwardsCase> {};

TEST_P(UpwardsTextTest, RunsUpFromThePoint)
{
    const UpwardsCase& c = GetParam();
    Canvas canvas(80, 120);
    canvas.Paint([&](CDC& dc) {
        PinnedFont upwards(ANSI_CHARSET, 900);
        dc.SelectFont(&upwards);
        dc.SetTextAlign(c.align);
        dc.TextOut(40, 100, "HHHH", 4);
    });
    const QRect ink = canvas.InkBox();
    ASSERT_FALSE(ink.isEmpty());
    // Four letters side by side would be wider than tall, so this proves the turn.
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_GE(ink.left(), c.inkLeftAtLeast);
    EXPECT_LE(ink.right(), c.inkRightAtMost);
    EXPECT_GE(ink.bottom(), c.inkBottomAtLeast);
    EXPECT_LE(ink.bottom(), c.inkBottomAtMost);
}

// On the baseline the glyphs fill the 13 columns left of x = 40; with TA_TOP they fill the 13
// columns to its right. TA_CENTER moves the start down by half the text's length, 15 to 25 pixels
// below y = 100.
INSTANTIATE_TEST_SUITE_P(
    Flags, UpwardsTextTest,
    testing::Values(UpwardsCase{"BaselineLeftOfThePoint", TA_BASELINE, 40 - 13, 40, 97, 100},
                    UpwardsCase{"TopAtThePoint", TA_TOP, 40, 40 + 13, 97, 100},
                    UpwardsCase{"CentredOnThePoint", TA_BASELINE | TA_CENTER, 40 - 13, 40, 100 + 15, 100 + 25}),
    [](const testing::TestParamInfo<UpwardsCase>& info) { return std::string(info.param.name); });

TEST(TextTest, OtherOrientationsDrawNothing)
{
    Canvas canvas(60, 60);
    canvas.Paint([](CDC& dc) {
        PinnedFont slanted(ANSI_CHARSET, 450);
        dc.SelectFont(&slanted);
        // The call reports success although text at 45 degrees leaves no ink.
        EXPECT_EQ(dc.TextOut(10, 30, "HH", 2), TRUE);
    });
    EXPECT_EQ(canvas.InkCount(), 0);
}

TEST(TextTest, FontWidthStretchesTheText)
{
    const Canvas natural = PaintText([](CDC& dc) { dc.TextOut(5, 30, "HHHH", 4); });
    Canvas wide(160, 60);
    wide.Paint([](CDC& dc) {
        // The width of 30 is the average character width asked for, so four letters take about 120
        // pixels.
        PinnedFont stretched(ANSI_CHARSET, 0, 30);
        dc.SelectFont(&stretched);
        dc.TextOut(5, 30, "HHHH", 4);
    });
    EXPECT_NEAR(wide.InkBox().width(), 4 * 30, 8);
    EXPECT_LT(natural.InkBox().width(), 60);
    EXPECT_EQ(wide.InkBox().bottom(), natural.InkBox().bottom()) << "stretching is horizontal only";
    EXPECT_GT(wide.InkBox().bottom(), 30) << "top alignment puts the text below the point";
}

// Stretching widens the text only: the alignment shifts along x by the
// stretched length, and the shifts across the line keep the font's height.
struct StretchedAlignCase {
    const char* name;
    UINT align;
    AlignCase::Horizontal horizontal;
    int lastInkRow;
};

class StretchedTextAlignTest : public testing::TestWithParam<StretchedAlignCase> {};

TEST_P(StretchedTextAlignTest, MovesByTheStretchedLengthAndTheFontsHeight)
{
    const StretchedAlignCase& c = GetParam();
    Canvas canvas(160, 60);
    canvas.Paint([&](CDC& dc) {
        PinnedFont stretched(ANSI_CHARSET, 0, 30);
        dc.SelectFont(&stretched);
        dc.SetTextAlign(c.align);
        dc.TextOut(80, 20, "HH", 2);
    });
    const QRect ink = canvas.InkBox();
    ASSERT_FALSE(ink.isEmpty());
    // Two letters of about 30 pixels each.
    EXPECT_NEAR(ink.width(), 2 * 30, 8);
    switch (c.horizontal) {
    case AlignCase::Left:
        // The tolerance is wider than for unstretched text, because the side bearing is stretched
        // along with the glyph.
        EXPECT_NEAR(ink.left(), 80, 6);
        break;
    case AlignCase::Centre:
        EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, 80.0, 3.0);
        break;
    case AlignCase::Right:
        // The advance ends past the ink by the stretched side bearing.
        EXPECT_LE(ink.right(), 79);
        EXPECT_GE(ink.right(), 79 - 10);
        break;
    }
    EXPECT_EQ(ink.bottom(), c.lastInkRow);
}

// The rows follow the same rule as for unstretched text, here from y = 20: 19 on the baseline, 20
// + 13 - 1 = 32 for the top and 20 - 3 - 1 = 16 for the bottom. The width of 30 does not enter
// into them.
INSTANTIATE_TEST_SUITE_P(
    Flags, StretchedTextAlignTest,
    testing::Values(StretchedAlignCase{"CentreBaseline", TA_CENTER | TA_BASELINE, AlignCase::Centre, 19},
                    StretchedAlignCase{"RightTop", TA_RIGHT | TA_TOP, AlignCase::Right, 20 + 13 - 1},
                    StretchedAlignCase{"LeftBottom", TA_LEFT | TA_BOTTOM, AlignCase::Left, 20 - 13 / 4 - 1}),
    [](const testing::TestParamInfo<StretchedAlignCase>& info) { return std::string(info.param.name); });

TEST(TextTest, TextOutStringDrawsTheWholeString)
{
    const Canvas viaString = PaintText([](CDC& dc) { dc.TextOutString(10, 30, CString("Hello")); });
    const Canvas viaChars = PaintText([](CDC& dc) { dc.TextOut(10, 30, "Hello", 5); });
    // Whole images are compared, so a missing or shifted letter would show.
    EXPECT_EQ(viaString.Image(), viaChars.Image());
}

// ---- DrawText ----

struct DrawTextCase {
    const char* name;
    UINT format;
    // Expected ink centre (x) or edges, for "HH" in the rectangle (10, 10,
    // 110, 50) with a 13-pixel font whose baseline rules the last ink row.
    enum Horizontal { Left, Centre, Right } horizontal;
    int lastInkRow;
};

class DrawTextTest : public testing::TestWithParam<DrawTextCase> {};

TEST_P(DrawTextTest, PlacesTheLineByTheFormat)
{
    const DrawTextCase& c = GetParam();
    const Canvas canvas = PaintText([&](CDC& dc) {
        RECT rect{10, 10, 110, 50};
        // A count of -1 takes the text up to its terminating null. The result is 0 even though the
        // text is drawn.
        EXPECT_EQ(dc.DrawText("HH", -1, &rect, c.format), 0);
    });
    const QRect ink = canvas.InkBox();
    ASSERT_FALSE(ink.isEmpty());
    switch (c.horizontal) {
    case DrawTextCase::Left:
        EXPECT_GE(ink.left(), 10);
        EXPECT_LE(ink.left(), 12);
        break;
    case DrawTextCase::Centre:
        EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, 60.0, 1.5);
        break;
    case DrawTextCase::Right:
        // The rectangle's right edge, 110, is exclusive, so 109 is the last column for ink.
        EXPECT_LE(ink.right(), 109);
        EXPECT_GE(ink.right(), 107);
        break;
    }
    EXPECT_EQ(ink.bottom(), c.lastInkRow);
}

// At the top the baseline lies three quarters of the height below the edge: 10 + 39 / 4 = 19, so
// the last row is 18. Centred it is (13 + 10 + 50) / 2 = 36, giving row 35. At the bottom it is
// half a height above the edge: 50 - 6 = 44, giving row 43.
INSTANTIATE_TEST_SUITE_P(
    Formats, DrawTextTest,
    testing::Values(DrawTextCase{"TopLeft", DT_LEFT | DT_TOP, DrawTextCase::Left, 10 + 3 * 13 / 4 - 1},
                    DrawTextCase{"Centre", DT_CENTER, DrawTextCase::Centre, 10 + 3 * 13 / 4 - 1},
                    DrawTextCase{"Right", DT_RIGHT | DT_SINGLELINE, DrawTextCase::Right, 10 + 3 * 13 / 4 - 1},
                    DrawTextCase{"CentreWinsOverRight", DT_CENTER | DT_RIGHT, DrawTextCase::Centre,
                                 10 + 3 * 13 / 4 - 1},
                    DrawTextCase{"VerticalCentre", DT_VCENTER, DrawTextCase::Left, (13 + 10 + 50) / 2 - 1},
                    DrawTextCase{"Bottom", DT_BOTTOM | DT_RIGHT, DrawTextCase::Right, 50 - 13 / 2 - 1}),
    [](const testing::TestParamInfo<DrawTextCase>& info) { return std::string(info.param.name); });

TEST(DrawTextTest, ClipsToTheRectangleUnlessTold)
{
    // Far too long for the 30 pixels of the rectangle, so that clipping makes a visible
    // difference.
    const char* wide = "HHHHHHHHHHHHHHHH";
    const Canvas clipped = PaintText([&](CDC& dc) {
        RECT rect{10, 10, 40, 50};
        dc.DrawText(wide, -1, &rect, DT_LEFT);
    });
    EXPECT_LE(clipped.InkBox().right(), 39);
    const Canvas unclipped = PaintText([&](CDC& dc) {
        RECT rect{10, 10, 40, 50};
        dc.DrawText(wide, -1, &rect, DT_LEFT | DT_NOCLIP);
    });
    EXPECT_GT(unclipped.InkBox().right(), 60);
}

TEST(DrawTextTest, StaysWithinTheContextsClipRegion)
{
    const Canvas canvas = PaintText([](CDC& dc) {
        // Narrower than the text rectangle, so the text must obey both limits and end before
        // column 25.
        dc.IntersectClipRect(0, 0, 25, 60);
        RECT rect{10, 10, 110, 50};
        dc.DrawText("HHHHHH", -1, &rect, DT_LEFT);
        // A bar across the full width, drawn after the text, shows which clip is then in force:
        // ink at column 20 but white at column 30 means the context's own.
        dc.FillSolidRect(0, 55, 120, 5, RGB(0, 0, 0));
    });
    // Looks at the upper 50 rows only, to keep the bar out of the text's box.
    EXPECT_LE(canvas.InkBoxIn(QRect(0, 0, 120, 50)).right(), 24);
    EXPECT_TRUE(canvas.IsInk(20, 57)) << "the context's own clip is back after the text";
    EXPECT_TRUE(canvas.IsWhite(30, 57));
}

TEST(DrawTextTest, EllipsisShortensOnlyTextThatDoesNotFit)
{
    QImage measuringImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter measuring(&measuringImage);
    PinnedFont font;
    // The dots take their share of the 60 pixels first, and FitCount then tells how many letters
    // fit into the rest.
    const int limit = 60 - font.MeasureWidth(&measuring, "...", 3);
    const int fitting = font.FitCount(&measuring, "HHHHHHHHHH", 10, limit);
    // The expected text is built by hand and drawn without the ellipsis flag, so both images must
    // agree exactly.
    const std::string shortened = std::string(static_cast<size_t>(fitting), 'H') + "...";
    measuring.end();

    const Canvas ellipsis = PaintText([](CDC& dc) {
        RECT rect{0, 0, 60, 30};
        dc.DrawText("HHHHHHHHHH", -1, &rect, DT_END_ELLIPSIS);
    });
    const Canvas expected = PaintText([&](CDC& dc) {
        RECT rect{0, 0, 60, 30};
        dc.DrawText(shortened.c_str(), -1, &rect, 0);
    });
    // Without this the test could pass with nothing but the dots drawn.
    EXPECT_GT(fitting, 0);
    EXPECT_EQ(ellipsis.Image(), expected.Image());

    // Text that already fits must look the same with and without the flag.
    const Canvas fits = PaintText([](CDC& dc) {
        RECT rect{0, 0, 60, 30};
        dc.DrawText("HH", -1, &rect, DT_END_ELLIPSIS);
    });
    const Canvas plain = PaintText([](CDC& dc) {
        RECT rect{0, 0, 60, 30};
        dc.DrawText("HH", -1, &rect, 0);
    });
    EXPECT_EQ(fits.Image(), plain.Image());
}

TEST(DrawTextTest, CountLimitsTheBytesAndNoFontDrawsNothing)
{
    const Canvas counted = PaintText([](CDC& dc) {
        RECT rect{10, 10, 110, 50};
        // A count of 1 draws one letter of the four, the same image as the string "H".
        dc.DrawText("HHHH", 1, &rect, 0);
    });
    const Canvas single = PaintText([](CDC& dc) {
        RECT rect{10, 10, 110, 50};
        dc.DrawTextString(CString("H"), &rect, 0);
    });
    EXPECT_EQ(counted.Image(), single.Image());

    const Canvas none = PaintText([](CDC& dc) {
        dc.SelectFont(nullptr);
        RECT rect{10, 10, 110, 50};
        dc.DrawText("HH", -1, &rect, 0);
        // Null text is passed while no font is selected, and this too must leave the canvas blank.
        dc.DrawText(nullptr, -1, &rect, 0);
    });
    EXPECT_EQ(none.InkCount(), 0);
}

// ---- ExtTextOut ----

TEST(ExtTextOutTest, BaselineHangsBelowTheRectanglesTop)
{
    const Canvas canvas = PaintText([](CDC& dc) {
        const RECT rect{0, 20, 120, 60};
        // The y of 999 has no effect when a rectangle is given: the baseline is its top plus the
        // font height, 20 + 13 = 33, so the last ink row is 32. The x of 10 still counts.
        dc.ExtTextOut(10, 999, 0, &rect, CString("HH"), nullptr);
    });
    EXPECT_EQ(canvas.InkBox().bottom(), 20 + 13 - 1);
    EXPECT_GE(canvas.InkBox().left(), 10);
}

TEST(ExtTextOutTest, ClippedOptionClipsToTheRectangle)
{
    const Canvas canvas = PaintText([](CDC& dc) {
        const RECT rect{0, 20, 25, 60};
        dc.ExtTextOut(10, 0, ETO_CLIPPED, &rect, CString("HHHHHH"), nullptr);
        // Drawn after the text over the full width. Ink at column 100, outside the text rectangle,
        // shows that the clip did not remain.
        dc.FillSolidRect(0, 55, 120, 5, RGB(0, 0, 0));
    });
    const QRect text = canvas.InkBoxIn(QRect(0, 0, 120, 50));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_LE(text.right(), 24);
    EXPECT_TRUE(canvas.IsInk(100, 57)) << "the clip ends with the text";
}

TEST(ExtTextOutTest, WithoutRectangleTheTopIsY)
{
    const Canvas canvas = PaintText([](CDC& dc) {
        dc.ExtTextOut(10, 20, 0, nullptr, CString("HH"), nullptr);
        dc.SelectFont(nullptr);
        // Without a font the call fails and draws nothing. Ink from a line at y = 40 would reach
        // below row 32 and break the check that follows.
        EXPECT_EQ(dc.ExtTextOut(10, 40, 0, nullptr, CString("HH"), nullptr), FALSE);
    });
    EXPECT_EQ(canvas.InkBox().bottom(), 20 + 13 - 1);
}

// ---- measuring ----

TEST(TextMeasureTest, ExtentsCarryTheFontHeight)
{
    Canvas canvas(10, 10);
    canvas.Paint([](CDC& dc) {
        PinnedFont font(ANSI_CHARSET, 0, 0, -12);
        // Measured before a font is selected here, so this goes through the context's default
        // font.
        EXPECT_EQ(dc.GetTextExtent(CString("HH")).cx, dc.GetCurrentFont()->MeasureWidth(dc.GetPainter(), "HH", 2));
        dc.SelectFont(&font);
        const CSize extent = dc.GetTextExtent(CString("HH"));
        EXPECT_EQ(extent.cx, font.MeasureWidth(dc.GetPainter(), "HH", 2));
        // GetTextExtent passes on the font's height with its sign, -12, while GetTextExtentChars
        // below gives the positive 12.
        EXPECT_EQ(extent.cy, -12);
        // The count of 2 leaves out the third letter, so the width equals that of "HH".
        EXPECT_EQ(dc.GetTextExtentChars("HHH", 2), CSize(extent.cx, 12));
        dc.SelectFont(nullptr);
        // With no font selected both functions return an empty size.
        EXPECT_EQ(dc.GetTextExtent(CString("HH")), CSize());
        EXPECT_EQ(dc.GetTextExtentChars("HH", 2), CSize());
    });
}

TEST(TextMeasureTest, MetricsOfTheSelectedFont)
{
    Canvas canvas(10, 10);
    canvas.Paint([](CDC& dc) {
        PinnedFont font;
        dc.SelectFont(&font);
        TEXTMETRIC metrics{};
        ASSERT_EQ(dc.GetTextMetrics(&metrics), TRUE);
        EXPECT_EQ(metrics.tmHeight, -13);
        EXPECT_EQ(metrics.tmWeight, FW_NORMAL);
        // Loose lower bounds, since the exact ascent and descent depend on the font's own data.
        EXPECT_GT(metrics.tmAscent, 8);
        EXPECT_GT(metrics.tmDescent, 1);
        // The leading is ascent plus descent less the height. As the height is -13, taking it away
        // adds 13.
        EXPECT_EQ(metrics.tmInternalLeading, metrics.tmAscent + metrics.tmDescent + 13);
        EXPECT_GT(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
        EXPECT_EQ(metrics.tmCharSet, 0);
        // A null target is refused, even with a usable font selected.
        EXPECT_EQ(dc.GetTextMetrics(nullptr), FALSE);

        CFont unnamed;
        unnamed.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "");
        dc.SelectFont(&unnamed);
        EXPECT_EQ(dc.GetTextMetrics(&metrics), FALSE);
        dc.SelectFont(nullptr);
        EXPECT_EQ(dc.GetTextMetrics(&metrics), FALSE);
    });
}

} // namespace
