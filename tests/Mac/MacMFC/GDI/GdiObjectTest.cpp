/*
 * Checks colour values, pens, brushes and the decoding of text bytes against their Qt
 * counterparts, together with the handle rule of the drawing objects. An object has a null handle
 * until it is created, then its own address, and null again after DeleteObject. Pens are checked
 * both through the QPen that draws and through the LOGPEN that reads back, because the two differ
 * for thin widths and for some styles.
 */
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiText.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <gtest/gtest.h>

namespace {

using namespace ov;

// ---- colour values ----

struct ColorCase {
    // Red sits in the lowest byte, then green, then blue. The highest byte is the inverse of
    // alpha, so a plain RGB value with 0 there is opaque.
    COLORREF value;
    int red;
    int green;
    int blue;
    int alpha;
};

class ColorRefTest : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorRefTest, ConvertsBothWays)
{
    const ColorCase& c = GetParam();
    const QColor color = ColorRefToQColor(c.value);
    EXPECT_EQ(color.red(), c.red);
    EXPECT_EQ(color.green(), c.green);
    EXPECT_EQ(color.blue(), c.blue);
    EXPECT_EQ(color.alpha(), c.alpha);
    // The way back must restore the highest byte too, not just the three colours.
    EXPECT_EQ(QColorToColorRef(color), c.value);
}

// 0x00FF8040 splits into red 0x40, green 0x80 and blue 0xFF. A highest byte of 0x80 gives alpha
// 255 - 128 = 127, and 0xFF gives 0.
INSTANTIATE_TEST_SUITE_P(Values, ColorRefTest,
                         testing::Values(ColorCase{0x00000000, 0, 0, 0, 255},
                                         ColorCase{0x00FF8040, 0x40, 0x80, 0xFF, 255},
                                         ColorCase{0x80000000, 0, 0, 0, 127},
                                         ColorCase{0xFF123456, 0x56, 0x34, 0x12, 0}));

// ---- handles ----

TEST(GdiObjectTest, HandleIsTheObjectFromCreationUntilDeleteObject)
{
    CPen pen;
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    EXPECT_EQ(CGdiObject::GetSafeHandle(nullptr), nullptr);
    // Deleting an object that was not created, or deleting it twice, reports FALSE.
    EXPECT_EQ(pen.DeleteObject(), FALSE);

    pen.CreatePen(PS_SOLID, 1, 0);
    EXPECT_EQ(pen.GetSafeHandle(), &pen);
    EXPECT_EQ(CGdiObject::GetSafeHandle(&pen), &pen);
    EXPECT_EQ(pen.DeleteObject(), TRUE);
    EXPECT_EQ(pen.DeleteObject(), FALSE);
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    // DeleteObject ends the handle but does not reset the drawing state, so the black pen from
    // CreatePen can still be read.
    EXPECT_EQ(pen.GetQPen().color(), Qt::black) << "the Qt pen stays";

    EXPECT_EQ(pen.Attach(nullptr), FALSE);
    // Attaching the object to itself brings the handle back without a new Create call.
    EXPECT_EQ(pen.Attach(&pen), TRUE);
    EXPECT_EQ(pen.GetSafeHandle(), &pen);
}

// ---- pens ----

struct PenWidthCase {
    // The requested width leads to two results: what Qt draws and what LOGPEN reports.
    int width;
    qreal drawnWidth;
    LONG readBack;
};

class PenWidthTest : public testing::TestWithParam<PenWidthCase> {};

// Widths 0 and -3 both draw at 0.9 but read back as 0, so the reported width cannot be taken from
// the drawn one. Width 1 is already above the minimum and stays 1.0.
TEST_P(PenWidthTest, ThinWidthsDrawAtLeastZeroPointNine)
{
    const PenWidthCase& c = GetParam();
    const CPen pen(PS_SOLID, c.width, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(pen.GetQPen().widthF()), static_cast<float>(c.drawnWidth));
    LOGPEN logPen{};
    ASSERT_EQ(pen.GetLogPen(&logPen), TRUE);
    EXPECT_EQ(logPen.lopnWidth.x, c.readBack);
    EXPECT_EQ(logPen.lopnWidth.y, c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Widths, PenWidthTest,
                         testing::Values(PenWidthCase{0, 0.9, 0}, PenWidthCase{-3, 0.9, 0}, PenWidthCase{1, 1.0, 1},
                                         PenWidthCase{4, 4.0, 4}));

struct PenStyleCase {
    int style;
    Qt::PenStyle drawn;
};

class PenStyleTest : public testing::TestWithParam<PenStyleCase> {};

TEST_P(PenStyleTest, StyleIsDrawnAndReadsBack)
{
    const PenStyleCase& c = GetParam();
    const CPen pen(c.style, 1, 0);
    EXPECT_EQ(pen.GetQPen().style(), c.drawn);
    EXPECT_EQ(pen.GetStyle(), c.style);
    LOGPEN logPen{};
    pen.GetLogPen(&logPen);
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(c.style));
}

// PS_INSIDEFRAME draws the same solid line as PS_SOLID yet reads back as itself, so the style has
// to be kept apart from the QPen.
INSTANTIATE_TEST_SUITE_P(Styles, PenStyleTest,
                         testing::Values(PenStyleCase{PS_SOLID, Qt::SolidLine}, PenStyleCase{PS_DASH, Qt::DashLine},
                                         PenStyleCase{PS_DOT, Qt::DotLine},
                                         PenStyleCase{PS_DASHDOT, Qt::DashDotLine},
                                         PenStyleCase{PS_DASHDOTDOT, Qt::DashDotDotLine},
                                         PenStyleCase{PS_NULL, Qt::NoPen},
                                         PenStyleCase{PS_INSIDEFRAME, Qt::SolidLine}));

TEST(PenTest, LogPenGivesBackTheExactColour)
{
    // RGB(1, 2, 3) has three different parts and reveals swapped channels. The last colour tests
    // values on both sides of the middle of a byte.
    for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(1, 2, 3), RGB(0x80, 0x7F, 0xFE)}) {
        const CPen pen(PS_SOLID, 1, color);
        LOGPEN logPen{};
        pen.GetLogPen(&logPen);
        EXPECT_EQ(logPen.lopnColor, color);
        EXPECT_EQ(QColorToColorRef(pen.GetQPen().color()), color);
    }
    EXPECT_EQ(CPen().GetLogPen(nullptr), FALSE);
}

TEST(PenTest, IndirectCreationMakesAHandle)
{
    CPen pen;
    // The width comes from x alone. The 99 in y would show up in the drawn width of 3.0 if it were
    // used.
    const LOGPEN logPen{PS_DOT, POINT{3, 99}, RGB(10, 20, 30)};
    EXPECT_EQ(pen.CreatePenIndirect(&logPen), TRUE);
    EXPECT_EQ(pen.GetSafeHandle(), &pen);
    EXPECT_EQ(pen.GetQPen().widthF(), 3.0);
    EXPECT_EQ(pen.GetQPen().style(), Qt::DotLine);
    EXPECT_EQ(pen.CreatePenIndirect(nullptr), FALSE);
    // The context is declared after the pen and so ends first, while the pen it has selected still
    // exists.
    CDC dc;
    dc.SelectGdiObject(&pen);
    // SelectPen returns the pen selected before, which proves that SelectGdiObject recognised the
    // object as a pen.
    EXPECT_EQ(dc.SelectPen(nullptr), &pen) << "a context selects the pen";
}

TEST(PenTest, OnlyTheNullPenIsAStockPen)
{
    CPen pen;
    // The refused stock pen is tried first, so the null handle cannot be left over from a
    // successful creation.
    EXPECT_EQ(pen.CreateStockObject(BLACK_PEN), FALSE);
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    EXPECT_EQ(pen.CreateStockObject(NULL_PEN), TRUE);
    EXPECT_EQ(pen.GetStyle(), PS_NULL);
    EXPECT_EQ(pen.GetSafeHandle(), &pen);
}

// ---- brushes ----

TEST(BrushTest, SolidBrushesOnly)
{
    CBrush empty;
    EXPECT_EQ(empty.GetQBrush().style(), Qt::NoBrush);
    EXPECT_EQ(empty.CreateStockObject(WHITE_BRUSH), FALSE);

    const CBrush red(RGB(255, 0, 0));
    EXPECT_EQ(red.GetQBrush().style(), Qt::SolidPattern);
    EXPECT_EQ(red.GetQBrush().color(), QColor(255, 0, 0));
    // The constructor with a colour creates the handle at once, just as CreateSolidBrush does for
    // a brush that started without one.
    EXPECT_EQ(red.GetSafeHandle(), &red);

    CBrush later;
    EXPECT_EQ(later.CreateSolidBrush(RGB(0, 0, 255)), TRUE);
    EXPECT_EQ(later.GetQBrush().color(), QColor(0, 0, 255));
    EXPECT_EQ(later.GetSafeHandle(), &later);
}

// ---- text decoding ----

struct DecodeCase {
    const char* name;
    const char* text;
    // Counts bytes, not characters: the three bytes of the "Utf8" case decode to two characters.
    int count;
    TextCoding coding;
    QString expected;
};

class DecodeTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextTest, BytesBecomeCharacters)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeDrawingText(c.text, c.count, c.coding), c.expected);
}

// Symbol coding adds 0xF000 to the unsigned byte, so 0x41 gives 0xF041 and 0xFF gives 0xF0FF; a
// sign-extended 0xFF would land elsewhere. A negative count gives no text and does not mean "up to
// the terminator". In the literals the letter t ends the hex escape because it is not a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Codings, DecodeTextTest,
    testing::Values(DecodeCase{"Latin1", "\xE9t\xE9", 3, TextCoding::Latin1, QString::fromUtf8("\xC3\xA9t\xC3\xA9")},
                    DecodeCase{"Utf8", "\xC3\xA9t", 3, TextCoding::Utf8, QString::fromUtf8("\xC3\xA9t")},
                    DecodeCase{"SymbolMapsEachByte", "A\xFF", 2, TextCoding::Symbol,
                               QString(QChar(0xF041)) + QChar(0xF0FF)},
                    DecodeCase{"CountLimits", "ABC", 1, TextCoding::Symbol, QString(QChar(0xF041))},
                    DecodeCase{"ZeroCount", "ABC", 0, TextCoding::Utf8, QString()},
                    DecodeCase{"NegativeCount", "ABC", -1, TextCoding::Latin1, QString()},
                    DecodeCase{"NoText", nullptr, 5, TextCoding::Symbol, QString()}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

} // namespace
