/*
 * Checks a font object that stores a LOGFONT record, its conversion to and from QFont, and the
 * text measuring built on it. The creation tests read the record back by field or byte for byte,
 * and two tables pin the weight mapping in each direction, which is not symmetric. Expected sizes
 * come from the resolution of a small image, and expected widths from a measured character, so
 * neither is tied to fixed pixel numbers. The measuring tests share a fixture whose painter sits
 * on such an image.
 */
#include "Mac/MacMFC/GDI/Font.h"

#include "Mac/MacMFC/GDI/GdiTestSupport.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace ov;

// The face must not be null, because strncpy reads it.
LOGFONT MakeLogFont(LONG height, LONG weight, const char* face)
{
    // Clearing the record matters beyond the unset fields: strncpy writes no terminator when the
    // name fills its limit of LF_FACESIZE - 1 bytes, so the last zero byte comes from here.
    LOGFONT logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return logFont;
}

TEST(FontTest, ObjectReportsTheRecordSize)
{
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0x22, "Belmor12");
    // A null buffer asks for the record size instead of a copy. The 284 bytes are 28 bytes of
    // numeric fields followed by a 256-byte face name.
    EXPECT_EQ(font.GetObject(0, nullptr), 284);
    LOGFONT copy{};
    // A buffer of 100 bytes cannot hold the 284-byte record, so the result is 0. A buffer of the
    // full size gives 1, not the number of bytes copied.
    EXPECT_EQ(font.GetObject(100, &copy), 0);
    EXPECT_EQ(font.GetObject(sizeof copy, &copy), 1);
    EXPECT_EQ(std::memcmp(&copy, &font.GetLogFontRecord(), sizeof copy), 0);
    EXPECT_EQ(copy.lfHeight, -12);
    EXPECT_EQ(copy.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(copy.lfPitchAndFamily, 0x22);
    EXPECT_STREQ(copy.lfFaceName, "Belmor12");
    EXPECT_EQ(font.GetSafeHandle(), &font);
}

TEST(FontTest, FaceNamesAreCutTo255Bytes)
{
    const std::string longName(400, 'x');
    CFont font;
    // Of the 400 bytes offered 255 remain, which leaves room for the terminator that strlen needs.
    font.CreateFont(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, longName.c_str());
    EXPECT_EQ(std::strlen(font.GetLogFontRecord().lfFaceName), 255U);

    CFont unnamed;
    unnamed.CreateFont(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    EXPECT_STREQ(unnamed.GetLogFontRecord().lfFaceName, "");
}

TEST(FontTest, IndirectCreationCopiesTheRecord)
{
    CFont font;
    // The refused call comes before the successful one, so the null handle shows that a failed
    // creation does not mark the font as created.
    EXPECT_EQ(font.CreateFontIndirect(nullptr), FALSE);
    EXPECT_EQ(font.GetSafeHandle(), nullptr);
    const LOGFONT logFont = MakeLogFont(-20, FW_NORMAL, "Sans");
    EXPECT_EQ(font.CreateFontIndirect(&logFont), TRUE);
    LOGFONT out{};
    EXPECT_EQ(font.GetLogFont(&out), TRUE);
    // Comparing all bytes also catches a field that was normalised on the way in, for example -20
    // stored as 20.
    EXPECT_EQ(std::memcmp(&out, &logFont, sizeof out), 0);
    EXPECT_EQ(font.GetLogFont(nullptr), FALSE);
}

struct StockFontCase {
    int index;
    BOOL created;
};

class StockFontTest : public testing::TestWithParam<StockFontCase> {};

TEST_P(StockFontTest, GuiFontsAreArialAtTenPixels)
{
    CFont font;
    EXPECT_EQ(font.CreateStockObject(GetParam().index), GetParam().created);
    // The expected return value also picks the checks: a created font has a record to read, a
    // refused index must leave the handle null.
    if (GetParam().created) {
        EXPECT_STREQ(font.GetLogFontRecord().lfFaceName, "Arial");
        EXPECT_EQ(font.GetLogFontRecord().lfHeight, -10);
        EXPECT_EQ(font.GetLogFontRecord().lfWeight, 0);
        EXPECT_EQ(font.GetSafeHandle(), &font);
    } else {
        EXPECT_EQ(font.GetSafeHandle(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Indexes, StockFontTest,
                         testing::Values(StockFontCase{ANSI_VAR_FONT, TRUE}, StockFontCase{DEFAULT_GUI_FONT, TRUE},
                                         StockFontCase{SYSTEM_FONT, FALSE}, StockFontCase{OEM_FIXED_FONT, FALSE}));

// Both directions use this pair. In one test the Windows weight is the input, in the other it is
// the expected result.
struct WeightCase {
    int windowsWeight;
    int qtWeight;
};

class WindowsToQtWeightTest : public testing::TestWithParam<WeightCase> {};

TEST_P(WindowsToQtWeightTest, FollowsTheTable)
{
    const QFont font = LogFontToQFont(MakeLogFont(12, GetParam().windowsWeight, "Sans"), nullptr);
    EXPECT_EQ(font.weight(), GetParam().qtWeight);
}

// Weight 0 keeps the weight of a default QFont. The steps include their upper bound: 100 still
// gives 0 while 101 already gives 12. From 1000 upwards the result stays at 99, as 5000 shows.
INSTANTIATE_TEST_SUITE_P(Weights, WindowsToQtWeightTest,
                         testing::Values(WeightCase{0, QFont().weight()}, WeightCase{1, 0}, WeightCase{100, 0},
                                         WeightCase{101, 12}, WeightCase{300, 25}, WeightCase{400, 50},
                                         WeightCase{500, 57}, WeightCase{600, 63}, WeightCase{700, 75},
                                         WeightCase{800, 81}, WeightCase{900, 87}, WeightCase{901, 90},
                                         WeightCase{1000, 99}, WeightCase{5000, 99}));

class QtToWindowsWeightTest : public testing::TestWithParam<WeightCase> {};

TEST_P(QtToWindowsWeightTest, FollowsTheTable)
{
    QFont font(QStringLiteral("Sans"));
    font.setWeight(GetParam().qtWeight);
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    LOGFONT logFont{};
    QFontToLogFont(font, &device, &logFont);
    EXPECT_EQ(logFont.lfWeight, GetParam().windowsWeight);
}

// Several Qt weights share one Windows weight, so a round trip can change the value: 101 becomes
// 12 in the table above, and 12 comes back here as 200.
INSTANTIATE_TEST_SUITE_P(Weights, QtToWindowsWeightTest,
                         testing::Values(WeightCase{100, 0}, WeightCase{200, 1}, WeightCase{200, 12},
                                         WeightCase{300, 25}, WeightCase{400, 50}, WeightCase{500, 57},
                                         WeightCase{600, 63}, WeightCase{700, 75}, WeightCase{800, 81},
                                         WeightCase{900, 87}, WeightCase{1000, 99}));

TEST(FontTest, HeightSignDoesNotMatterAndFollowsTheDeviceResolution)
{
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterY(3780); // 96 dots per inch
    // At 96 dots per inch this is 13 * 72 / 96 = 9.75 points. Asking the device for its resolution
    // keeps the expectation right if the dots per metre round differently.
    const double expected = 13 * 72.0 / device.logicalDpiY();
    EXPECT_DOUBLE_EQ(LogFontToQFont(MakeLogFont(-13, 0, "Sans"), &device).pointSizeF(), expected);
    EXPECT_DOUBLE_EQ(LogFontToQFont(MakeLogFont(13, 0, "Sans"), &device).pointSizeF(), expected);

    // Height 0 keeps Qt's default size rather than asking for a size of 0.
    EXPECT_EQ(LogFontToQFont(MakeLogFont(0, 0, "Sans"), &device).pointSizeF(), QFont().pointSizeF());
}

TEST(FontTest, QFontBecomesANegativePixelHeight)
{
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterY(3780);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(9.0);
    font.setItalic(true);
    font.setUnderline(true);

    CFont converted;
    // A point size becomes pixels through the resolution of a device, so the conversion without
    // one fails.
    EXPECT_EQ(converted.CreateFromQFont(font, nullptr), FALSE);
    EXPECT_EQ(converted.CreateFromQFont(font, &device), TRUE);
    const LOGFONT& logFont = converted.GetLogFontRecord();
    // With 96 dots per inch, 96 * 9 / 72 gives 12 and the height is -12. The cast drops any
    // fraction before the sign is applied.
    EXPECT_EQ(logFont.lfHeight, -static_cast<LONG>(device.logicalDpiY() * 9.0 / 72.0));
    EXPECT_STREQ(logFont.lfFaceName, "Liberation Serif");
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfUnderline, 1);
    EXPECT_EQ(logFont.lfStrikeOut, 0);
    EXPECT_EQ(logFont.lfOrientation, 0);
    EXPECT_EQ(logFont.lfWeight, 400);
}

// The first flag is italic and the second bold, although the name puts Bold before Italic. Swapped
// arguments would still compile, since both are bool.
TEST(FontTest, StyledFaceNames)
{
    EXPECT_STREQ(FaceNameWithStyle("Serif", true, true), "Serif Bold Italic");
    EXPECT_STREQ(FaceNameWithStyle("Serif", true, false), "Serif Italic");
    EXPECT_STREQ(FaceNameWithStyle("Serif", false, true), "Serif Bold");
    EXPECT_STREQ(FaceNameWithStyle("Serif", false, false), "Serif");
}

class FontMeasureTest : public testing::Test {
protected:
    FontMeasureTest() : m_image(10, 10, QImage::Format_ARGB32_Premultiplied), m_painter(&m_image)
    {
        m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, test::PinnedFontFamily());
    }

    // The image must be declared before the painter: members are built in this order and destroyed
    // in reverse, so the painter ends while its image still exists.
    QImage m_image;
    QPainter m_painter;
    CFont m_font;
};

TEST_F(FontMeasureTest, WidthGrowsWithTheCountOfBytes)
{
    const int one = m_font.MeasureWidth(&m_painter, "HHHH", 1);
    EXPECT_GT(one, 0);
    // Widths are whole pixels, so four characters may differ a little from four times one rounded
    // width.
    EXPECT_NEAR(m_font.MeasureWidth(&m_painter, "HHHH", 4), 4 * one, 2);
    EXPECT_EQ(m_font.MeasureWidth(&m_painter, "HHHH", 0), 0);
    // Null text measures 0 even though the count says 3.
    EXPECT_EQ(m_font.MeasureWidth(&m_painter, nullptr, 3), 0);
}

TEST_F(FontMeasureTest, SymbolFontsMeasureTheirPrivateUseCharacters)
{
    CFont symbols;
    symbols.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, test::PinnedFontFamily());
    const QFontMetrics metrics(symbols.ToQFont(&m_image), &m_image);
    // The byte 'A' is 0x41 and a symbol font shows it as 0xF041, so two bytes must be as wide as
    // two such characters. The metrics use the same image as the painter and thus the same
    // resolution.
    EXPECT_EQ(symbols.MeasureWidth(&m_painter, "AA", 2), metrics.horizontalAdvance(QString(2, QChar(0xF041))));
    EXPECT_NE(symbols.MeasureWidth(&m_painter, "A", 1), m_font.MeasureWidth(&m_painter, "A", 1));
}

struct FitCase {
    const char* name;
    int limitInCharacters; // the limit is this many widths of "H", plus the extra pixels
    int extraPixels;
    int expected;
};

// FontMeasureTest already derives from testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class FitCountTest : public FontMeasureTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitCountTest, LongestPrefixWithinTheLimit)
{
    const FitCase& c = GetParam();
    // For a character width w, "OnePixelShort" gives 2 * w - 1, so the second character no longer
    // fits and the count is 1.
    const int limit = c.limitInCharacters * m_font.MeasureWidth(&m_painter, "H", 1) + c.extraPixels;
    EXPECT_EQ(m_font.FitCount(&m_painter, "HHHHHH", 6, limit), c.expected);
}

// The names become part of the test names, so GoogleTest needs them unique and made of letters,
// digits or underscores. "AllFit" has room for ten characters but stops at the six passed in.
INSTANTIATE_TEST_SUITE_P(Limits, FitCountTest,
                         testing::Values(FitCase{"Exact", 2, 0, 2}, FitCase{"OnePixelShort", 2, -1, 1},
                                         FitCase{"NothingFits", 0, 0, 0}, FitCase{"AllFit", 10, 0, 6}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
