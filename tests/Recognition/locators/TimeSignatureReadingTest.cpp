/*
 * Draws time signatures in the notation font on a single staff and checks what ReadTimeSignature
 * makes of them. TimeLayout places the digits, using NumberWidth to centre the two numbers, and
 * Read renders that layout, boxes the digits by the same widths and returns the answer with both
 * numbers. The tests cover signatures that read, digits that are refused or reported as another,
 * boxes that are too wide and digits that are very tall. DigitOfCounters is checked directly,
 * without a page.
 */
#include "Recognition/locators/TimeSignatureReading.h"

#include "Recognition/LocatorPage.h"
#include "Resources/NotationFont.h"
#include "Resources/NotationGlyphCode.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace time_signature_reading_test {

constexpr int kStaffTop = 200;
constexpr int kFirstColumn = 200;

// The notation font's digits are its glyphs 0 to 9; the advance of one at
// the staff spacing, as the kit draws glyphs.
int DigitAdvance(int spacing, int digit)
{
    RegisterNotationFont();
    QFont font(QString::fromLatin1(kNotationFontFamily));
    // Scales by 1760 / 300 and rounds to the nearest pixel: spacing 25 gives 44150 / 300 = 147,
    // spacing 17 gives 100. The lower bound of 1 is there because QFont takes only sizes above 0.
    font.setPixelSize(std::max(1, (spacing * 1760 + 150) / 300));
    const QFontMetrics metrics(font);
    // The glyph is addressed in the private use area, from 0xF000 up, not by the character code of
    // the digit.
    return metrics.horizontalAdvance(QChar(0xF000 + NotationGlyphCode(digit)));
}

int NumberWidth(int spacing, int number)
{
    int width = 0;
    // Numbers may have several digits: the width of 12 is the advance of 1 plus that of 2.
    for (const char c : std::to_string(number))
        width += DigitAdvance(spacing, c - '0');
    return width;
}

test::SDrawnStaff Staff(int spacing)
{
    test::SDrawnStaff staff;
    staff.top = kStaffTop;
    staff.spacing = spacing;
    staff.thickness = std::max(2, spacing / 8);
    staff.left = 40;
    staff.right = 660;
    return staff;
}

// The two numbers centred over each other, the upper one standing on the
// middle line, the lower one on the bottom line, as the score prints them.
test::SStaffPageLayout TimeLayout(int spacing, int numerator, int denominator)
{
    test::SStaffPageLayout layout;
    layout.width = 700;
    layout.height = 500;
    const test::SDrawnStaff staff = Staff(spacing);
    layout.staves.push_back(staff);
    const int widest = std::max(NumberWidth(spacing, numerator), NumberWidth(spacing, denominator));
    // Steps are half spaces counted down from the top line, so 4 is the middle line and 8 the
    // bottom one.
    for (const auto& [number, step] : {std::pair<int, int>{numerator, 4}, {denominator, 8}}) {
        // The wider number starts at kFirstColumn and the narrower one is indented by half the
        // difference; Read depends on this when it sets the left and right of its box.
        int x = kFirstColumn + (widest - NumberWidth(spacing, number)) / 2;
        for (const char c : std::to_string(number)) {
            layout.symbols.push_back(test::GlyphAtStep(staff, c - '0', x, step));
            x += DigitAdvance(spacing, c - '0');
        }
    }
    return layout;
}

struct SReading {
    int result = 0;
    // Starting at -1 tells a number that was never written from one reported as 0.
    int numerator = -1;
    int denominator = -1;
};

SReading Read(int spacing, int numerator, int denominator, int extraRight = 0)
{
    test::CLocatorPage page(TimeLayout(spacing, numerator, denominator));
    // An ASSERT macro cannot be used here, since it returns without a value and this function has
    // to return a reading.
    EXPECT_TRUE(page.IsReady());
    const int widest = std::max(NumberWidth(spacing, numerator), NumberWidth(spacing, denominator));
    const int margin = std::max(2, spacing / 8);
    // The margin equals the line thickness that Staff uses, hence twice the margin at the bottom:
    // at spacing 25 the last line covers rows 300 to 302 and the box ends at 306, 3 rows below it.
    const TRect16 box{std::int16_t(kFirstColumn - margin), std::int16_t(kStaffTop - margin),
                      std::int16_t(kFirstColumn + widest + margin + extraRight),
                      std::int16_t(kStaffTop + 4 * spacing + 2 * margin)};
    SReading reading;
    reading.result = ReadTimeSignature(page.m_recognizer, *page.m_recognizer.m_pStaveTable->Current(), box,
                                       reading.numerator, reading.denominator, page.Buffer(5));
    return reading;
}

TEST(TimeSignatureReadingTest, DrawnTimeSignaturesRead)
{
    struct SCase {
        int numerator;
        int denominator;
    };
    const std::vector<SCase> cases = {{2, 4}, {3, 4}, {4, 4}, {3, 8}, {6, 8},  {9, 8},
                                      {12, 8}, {2, 2}, {3, 2}, {5, 4}, {3, 16}};
    // Misreadings are gathered across both spacings, so one message lists them all in the form
    // spacing:drawn->result read.
    std::vector<std::string> failures;
    for (const int spacing : {25, 17}) {
        for (const SCase& c : cases) {
            const SReading reading = Read(spacing, c.numerator, c.denominator);
            // Both numbers are packed into one value for the comparison; 12/8 becomes 12 * 256 + 8
            // = 3080.
            if (reading.result != 1 || reading.numerator * 256 + reading.denominator
                                           != c.numerator * 256 + c.denominator)
                failures.push_back(std::to_string(spacing) + ":" + std::to_string(c.numerator) + "/"
                                   + std::to_string(c.denominator) + "->" + std::to_string(reading.result) + " "
                                   + std::to_string(reading.numerator) + "/" + std::to_string(reading.denominator));
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "  ";
    EXPECT_TRUE(failures.empty()) << failures.size() << ": " << all;
}

TEST(TimeSignatureReadingTest, SevenIsNeverRead)
{
    const SReading reading = Read(25, 7, 8);
    EXPECT_EQ(reading.result, 0);
    // The numerator is overwritten with 0 on refusal; it does not keep the -1 it started with.
    EXPECT_EQ(reading.numerator, 0);
}

TEST(TimeSignatureReadingTest, ALowerThreeSixOrNineIsReportedAsEight)
{
    // The result is still 1 here, so a caller cannot tell such a denominator from a drawn 8.
    for (const int lower : {3, 6, 9}) {
        const SReading reading = Read(25, 3, lower);
        EXPECT_EQ(reading.denominator, 8) << lower;
        EXPECT_EQ(reading.result, 1) << lower;
    }
}

TEST(TimeSignatureReadingTest, ALowerFiveIsNoTimeSignature)
{
    const SReading reading = Read(25, 3, 5);
    EXPECT_EQ(reading.result, 0);
    EXPECT_EQ(reading.denominator, 0);
}

TEST(TimeSignatureReadingTest, AWideBoxIsNarrowedToItsInk)
{
    // Paper right of the digits makes the box wider than 1.15 times its
    // height; the digits are still read alone.
    const SReading reading = Read(25, 3, 4, 40);
    EXPECT_EQ(reading.result, 1);
    EXPECT_EQ(reading.numerator * 256 + reading.denominator, 3 * 256 + 4);
}

TEST(TimeSignatureReadingTest, DigitsTallerThanTheTracesStopAtTheirLastRow)
{
    // At 70 pixels a staff space the digits stand about 140 rows tall: the
    // counter and contour traces stop at their fixed arrays' end instead of
    // writing past it (the address sanitizer watches), and the reading
    // still answers 1 with the numbers or 0.
    for (const int lower : {4, 8}) {
        const SReading reading = Read(70, 3, lower);
        EXPECT_TRUE(reading.result == 0 || reading.result == 1) << lower;
        if (reading.result == 1) {
            EXPECT_GT(reading.numerator, 0) << lower;
            EXPECT_GT(reading.denominator, 0) << lower;
        }
    }
}

TEST(TimeSignatureReadingTest, CounterCodesGiveDigits)
{
    struct SCase {
        int upper;
        int lower;
        int digit;
        bool doubt;
    };
    // Doubt depends on the pair and not on the digit: 0x300 above gives 3 with 0x200, 0x300 or 0
    // below, but only the pair with 0x300 twice is doubtful.
    const std::vector<SCase> cases = {
        {0x300, 0x200, 3, false}, {0x300, 0x300, 3, true}, {0x300, 0, 3, false}, {0, 0, 8, true},
        {2, 0x200, 8, false},     {2, 0, 6, false},        {3, 0, 6, true},      {0, 0x200, 9, false},
        {0, 0x300, 9, true},      {0x200, 3, 0, false},
    };
    for (const SCase& c : cases) {
        // Starts as the opposite of the expected flag, so a call that leaves it unwritten fails.
        bool doubt = !c.doubt;
        EXPECT_EQ(DigitOfCounters(c.upper, c.lower, doubt), c.digit) << c.upper << " " << c.lower;
        EXPECT_EQ(doubt, c.doubt) << c.upper << " " << c.lower;
    }
}

} // namespace time_signature_reading_test
} // namespace ov
