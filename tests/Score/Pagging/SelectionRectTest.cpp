// The rubber band: its corners in pixels and model units, drag or click,
// direction, and the rectangles it hands out.

#include "Score/Pagging/SelectionRect.h"

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

// Model units are ten times the pixels, so a mix-up of the two shows in the numbers.
CViewPoint At(int x, int y)
{
    return CViewPoint{CPoint(x, y), CPoint(x * 10, y * 10)};
}

TEST(SelectionRectTest, TheFirstRectsHaveNoPreviousBandAndLaterOnesDo)
{
    CSelectionRect band;
    band.Init(At(100, 200));
    band.Update(At(150, 260));

    std::unique_ptr<CRect> previous;
    std::unique_ptr<CRect> current;
    band.GetRects(previous, current);
    EXPECT_EQ(previous, nullptr);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(*current, CRect(100, 200, 150, 260));

    // The second point lies above and left of the anchor. GetRects keeps the anchor as the first
    // corner, giving a right edge of 90 below the left edge of 100, while GetRect sorts the
    // corners.
    band.Update(At(90, 180));
    band.GetRects(previous, current);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(*previous, CRect(100, 200, 150, 260));
    EXPECT_EQ(*current, CRect(100, 200, 90, 180)) << "not normalised";
    EXPECT_EQ(band.GetRect(), CRect(90, 180, 100, 200));
}

TEST(SelectionRectTest, ADragIsAMoveOfMoreThanFortyPixelsOnEitherAxis)
{
    struct Case {
        CPoint to;
        bool dragged;
    };
    // A move of exactly 40 is still a click and 41 is a drag. (60, 160) moves 40 on both axes,
    // about 57 pixels diagonally, and stays a click because each axis is measured alone.
    const Case cases[] = {
        {{140, 240}, false}, {{141, 200}, true}, {{100, 241}, true}, {{60, 160}, false}, {{59, 200}, true},
    };
    for (const Case& c : cases) {
        CSelectionRect band;
        band.Init(At(100, 200));
        band.Update(At(c.to.x, c.to.y));
        EXPECT_EQ(band.IsDragged(), c.dragged) << c.to.x << "," << c.to.y;
        EXPECT_EQ(band.GetAnchor().model, CPoint(1000, 2000));
        EXPECT_EQ(band.GetCurrent().model, CPoint(c.to.x * 10, c.to.y * 10));
    }
}

TEST(SelectionRectTest, TheDirectionIsRecordedOnlyWhenAsked)
{
    CSelectionRect band;
    band.Init(At(100, 200));
    band.Update(At(100, 150));
    // The band already ends 50 pixels higher, yet the flag stays false until UpdateDirection runs.
    // Since y grows downwards, 150 is upward from 200 and 250 is not.
    EXPECT_FALSE(band.IsUpward());
    band.UpdateDirection();
    EXPECT_TRUE(band.IsUpward());
    band.Update(At(100, 250));
    band.UpdateDirection();
    EXPECT_FALSE(band.IsUpward());
}

} // namespace
} // namespace ov
