/*
 * Checks the geometry of a slanted band and the lookups between class codes and their meaning:
 * time signature numbers, whole meters and character classes. The lookups are tried on valid codes
 * and on codes just outside the valid runs, since unknown input is answered with -1 or 0 and not
 * with an exception.
 */
#include "Recognition/networks/ClassCodes.h"

#include "Recognition/networks/SlantBand.h"

#include <gtest/gtest.h>

namespace ov::tarvix {
namespace {

TEST(SlantBandTest, BoundingRectCoversBothEndsAndTheThickness)
{
    // Width counts both end columns, 30 - 10 + 1 = 21, and height adds the thickness to the rise,
    // 40 - 20 + 3 = 23. The top and bottom rows leave the thickness out, and a default band is one
    // column wide with no height.
    const struct {
        CSlantBand band;
        CBox rect;
        int top;
        int bottom;
    } cases[] = {
        {CSlantBand(10, 40, 30, 20, 3), {10, 20, 21, 23}, 20, 40},
        {CSlantBand(CSlantBand::Ends{10, 20, 30, 40}, 3), {10, 20, 21, 23}, 20, 40},
        {CSlantBand(5, 7, 5, 7, 2), {5, 7, 1, 2}, 7, 7},
        {CSlantBand(), {0, 0, 1, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        const CBox rect = c.band.GetBoundingRect();
        EXPECT_EQ(rect.x, c.rect.x);
        EXPECT_EQ(rect.y, c.rect.y);
        EXPECT_EQ(rect.width, c.rect.width);
        EXPECT_EQ(rect.height, c.rect.height);
        EXPECT_EQ(c.band.GetTopY(), c.top);
        EXPECT_EQ(c.band.GetBottomY(), c.bottom);
    }
}

TEST(ClassCodesTest, TimeSignatureNumbers)
{
    // The number is the code less 171, valid for 172 to 190. Code 171 itself would come out as 0
    // and is answered with -1.
    const struct {
        int code;
        int number;
    } cases[] = {{171, -1}, {172, 1}, {183, 12}, {190, 19}, {191, -1}, {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeSignNumberFromCode(c.code), c.number) << c.code;
}

TEST(ClassCodesTest, EveryMeterBothWays)
{
    const struct {
        int code;
        int numerator;
        int denominator;
    } meters[] = {
        {127, 2, 2}, {128, 2, 4}, {129, 3, 4}, {130, 4, 4}, {131, 3, 8}, {132, 6, 8},
        {152, 1, 2}, {153, 5, 8}, {154, 7, 8}, {155, 9, 8}, {156, 12, 8}, {160, 5, 4},
        {161, 6, 4}, {162, 7, 4}, {163, 2, 1}, {164, 4, 1}, {165, 3, 2}, {166, 4, 2},
    };
    for (const auto& m : meters) {
        EXPECT_EQ(CodeFromMeter(m.numerator, m.denominator), m.code);
        const Meter meter = MeterFromCode(m.code);
        EXPECT_EQ(meter.numerator, m.numerator) << m.code;
        EXPECT_EQ(meter.denominator, m.denominator) << m.code;
    }
    // A meter without a code gives 0, while a code without a meter gives -1 for both parts.
    EXPECT_EQ(CodeFromMeter(5, 2), 0);
    // These codes lie around and between the three runs 127 to 132, 152 to 156 and 160 to 166.
    for (int code : {126, 133, 151, 157, 158, 159, 167, 171}) {
        EXPECT_EQ(MeterFromCode(code).numerator, -1) << code;
        EXPECT_EQ(MeterFromCode(code).denominator, -1) << code;
    }
}

TEST(ClassCodesTest, CharacterClasses)
{
    // Character codes are ASCII less 31, so '0' (48) is 17 and 'A' (65) is 34.
    const auto code = [](char c) { return static_cast<int>(c) - 31; };
    for (char c = '0'; c <= '9'; ++c) {
        EXPECT_TRUE(IsDigitCode(code(c)));
        EXPECT_TRUE(IsAlphanumericCode(code(c)));
        EXPECT_FALSE(IsLetterCode(code(c)));
        EXPECT_TRUE(IsTallCharacter(code(c)));
        EXPECT_FALSE(HasDescender(code(c)));
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        EXPECT_TRUE(IsLetterCode(code(c)));
        EXPECT_TRUE(IsTallCharacter(code(c)));
        EXPECT_FALSE(HasDescender(code(c)));
    }
    // The dotted i and j and the short t count as tall too.
    const std::string tall = "bdfhijklt";
    const std::string descending = "gjpqy";
    for (char c = 'a'; c <= 'z'; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(IsLetterCode(code(c)));
        EXPECT_EQ(IsTallCharacter(code(c)), tall.find(c) != std::string::npos);
        EXPECT_EQ(HasDescender(code(c)), descending.find(c) != std::string::npos);
    }
    for (char c : std::string("!\"'.,:;-()[]{}@`~")) {
        EXPECT_FALSE(IsAlphanumericCode(code(c))) << c;
        EXPECT_FALSE(IsTallCharacter(code(c))) << c;
        EXPECT_FALSE(HasDescender(code(c))) << c;
    }
    // The two classes may overlap: j rises and descends, so code that tests one must not rule out
    // the other.
    EXPECT_TRUE(IsTallCharacter(code('j')) && HasDescender(code('j')));
}

} // namespace
} // namespace ov::tarvix
