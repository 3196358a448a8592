/*
 * Checks the area, central moments and rotation-invariant shape numbers computed from the ink
 * inside a box of a run-length page. The tests ink rectangles into a blank 64 x 32 picture, move
 * it into a page fixture and let one moments object read that page. Compute has to run before the
 * getters, which answer for the box computed last.
 */
#include "Recognition/classification/ShapeMoments.h"

#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ov {
namespace {

using test::CRlePictureFixture;
using test::InkRect;
using test::NewPaperBilevel;
using test::RecordPtr;

// Lets the tests loop over the six numbers. Anything outside 1 to 5 gives the sixth, so callers
// keep to 1 .. 6.
double ShapeNumber(const CShapeMoments& moments, int which)
{
    switch (which) {
    case 1:
        return moments.GetHu1();
    case 2:
        return moments.GetHu2Root();
    case 3:
        return moments.GetHu3Root();
    case 4:
        return moments.GetHu4Root();
    case 5:
        return moments.GetHu5Root();
    default:
        return moments.GetHu6Root();
    }
}

TEST(ShapeMomentsTest, NoInkGivesZeros)
{
    CRlePictureFixture page(NewPaperBilevel(64, 32));
    ASSERT_TRUE(page.IsBuilt());
    CShapeMoments moments(&page.Page());
    EXPECT_EQ(moments.Compute(CRect(4, 4, 30, 20)), 0.0);
    EXPECT_EQ(moments.GetArea(), 0);
    for (int which = 1; which <= 6; ++which)
        EXPECT_EQ(ShapeNumber(moments, which), 0.0) << which;
}

TEST(ShapeMomentsTest, OnePixelWideCountsTheAreaOnly)
{
    RecordPtr picture = NewPaperBilevel(64, 32);
    InkRect(picture.get(), 10, 3, 1, 12);
    CRlePictureFixture page(std::move(picture));
    ASSERT_TRUE(page.IsBuilt());
    CShapeMoments moments(&page.Page());
    // Right and bottom are exclusive, so 10 to 11 is a single column, holding 12 inked rows.
    moments.Compute(CRect(10, 0, 11, 32));
    EXPECT_EQ(moments.GetArea(), 12);
    for (int which = 1; which <= 6; ++which)
        EXPECT_EQ(ShapeNumber(moments, which), 0.0) << which;
}

TEST(ShapeMomentsTest, ASquareHasNoElongationARectangleHas)
{
    RecordPtr picture = NewPaperBilevel(64, 32);
    InkRect(picture.get(), 2, 2, 16, 16);
    InkRect(picture.get(), 30, 2, 24, 12);
    CRlePictureFixture page(std::move(picture));
    ASSERT_TRUE(page.IsBuilt());
    CShapeMoments moments(&page.Page());
    moments.Compute(CRect(2, 2, 18, 18));
    EXPECT_EQ(moments.GetArea(), 256);
    // A square's symmetry cancels the mixed moment and makes both spreads equal; the second Hu
    // number is built from just these differences, so it vanishes.
    EXPECT_NEAR(moments.GetCentralMoment(1, 1), 0.0, 1e-12);
    EXPECT_NEAR(moments.GetCentralMoment(2, 0), moments.GetCentralMoment(0, 2), 1e-12);
    EXPECT_NEAR(moments.GetHu2Root(), 0.0, 1e-9);
    EXPECT_GT(moments.GetHu1(), 0.0);
    moments.Compute(CRect(30, 2, 54, 14));
    EXPECT_EQ(moments.GetArea(), 288);
    EXPECT_GT(moments.GetHu2Root(), 0.01);
    // A fourth-order moment reads as exactly zero although the rectangle is 24 columns wide.
    EXPECT_EQ(moments.GetCentralMoment(4, 0), 0.0);
}

TEST(ShapeMomentsTest, AQuarterTurnKeepsTheShapeNumbers)
{
    // An "L" in a 20 x 20 box and the same "L" turned by 90 degrees.
    RecordPtr picture = NewPaperBilevel(64, 32);
    InkRect(picture.get(), 2, 2, 4, 18);
    // The strokes share a 4 x 4 corner: 72 + 56 - 16 = 112 inked pixels in either position.
    InkRect(picture.get(), 2, 16, 14, 4);
    // Turned: (x, y) -> (19 - y, x) inside the second box at (30, 2).
    InkRect(picture.get(), 32, 2, 18, 4);
    InkRect(picture.get(), 32, 2, 4, 14);
    CRlePictureFixture page(std::move(picture));
    ASSERT_TRUE(page.IsBuilt());
    CShapeMoments moments(&page.Page());
    moments.Compute(CRect(2, 2, 22, 22));
    const double hu1 = moments.GetHu1();
    const double hu2 = moments.GetHu2Root();
    const std::int32_t area = moments.GetArea();
    moments.Compute(CRect(30, 2, 50, 22));
    EXPECT_EQ(moments.GetArea(), area);
    EXPECT_NEAR(moments.GetHu1(), hu1, 0.02 * hu1);
    EXPECT_NEAR(moments.GetHu2Root(), hu2, 0.02 * hu2);
    // If hu2 were zero, its relative tolerance would be zero too and the comparison above would
    // prove little.
    EXPECT_GT(hu2, 0.0);
}

} // namespace
} // namespace ov
