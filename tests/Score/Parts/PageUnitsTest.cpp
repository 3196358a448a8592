/*
 * Checks the conversion of a value between dots, inches and metres and the lookup of paper sizes
 * in inches. One table drives the conversions, with a tolerance of 0.01; the sizes are compared as
 * doubles.
 */
#include "Score/Parts/PageUnits.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(PageUnitsTest, ConvertUnitsBetweenDotsInchesAndMetres)
{
    struct Case {
        double value;
        int from, to;
        double dotsPerUnit;
        double expected;
    };
    // The resolution counts dots per unit of the other side, so 2550 / 300 gives 8.5 inches and
    // 11811 / 11811 gives 1 metre. Between inches and metres it is not needed and may be 0.
    const Case cases[] = {
        { 2550, kUnitDots, kUnitInches, 300, 8.5 },
        { 2550, kUnitDots, kUnitDots, 300, 2550 },
        { 8.5, kUnitInches, kUnitDots, 300, 2550 },
        { 1.0, kUnitInches, kUnitMetres, 0, 0.0254 },
        { 0.0254, kUnitMetres, kUnitInches, 0, 1.0 },
        { 11811, kUnitDots, kUnitMetres, 11811, 1.0 },
        { 11811.0, kUnitInches, kUnitMetres, 0, 300.0 }, // dots per metre to dots per inch
        { 300.0, kUnitMetres, kUnitInches, 0, 11811.02 },
        { 100, kUnitDots, kUnitInches, 0, 0.0 },         // no resolution
        { 100, 7, kUnitInches, 300, 100 },               // unknown unit
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ConvertUnits(c.value, c.from, c.to, c.dotsPerUnit), c.expected, 0.01) << c.value << c.from << c.to;
}

TEST(PageUnitsTest, PaperSizesInInches)
{
    EXPECT_DOUBLE_EQ(GetPaperWidthInches(0), 8.5);
    EXPECT_DOUBLE_EQ(GetPaperHeightInches(0), 11.0);
    EXPECT_DOUBLE_EQ(GetPaperWidthInches(1), 8.284);
    EXPECT_DOUBLE_EQ(GetPaperHeightInches(1), 11.716);
    EXPECT_DOUBLE_EQ(GetPaperHeightInches(2), 14.0);
    EXPECT_DOUBLE_EQ(GetPaperWidthInches(3), 8.5);
    // An index past the last size or below zero answers 0.
    EXPECT_DOUBLE_EQ(GetPaperWidthInches(4), 0.0);
    EXPECT_DOUBLE_EQ(GetPaperHeightInches(-1), 0.0);
}

} // namespace
} // namespace ov
