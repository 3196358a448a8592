/*
 * Checks how a rectangular view of a bilevel picture answers single pixels and the runs through a
 * point along rows, columns and both diagonals. The tests view the same small picture, whole or in
 * part, and compare each walker's returned value, run ends and length with hand-counted ones. A
 * view answers 1 for ink, 0 for paper and -1 outside.
 */
#include "Recognition/page/PictureInterface.h"

#include "GlyphTestImages.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::BlankGlyphImage;
using test::InkBox;

// A walker's full answer. The point past is one step after the run's last pixel, so length is the
// distance from first: columns 1 to 4 give past 5 and length 4.
struct SRun {
    int value;
    CPoint first;
    CPoint past;
    int length;
};

using TWalker = int (CPictureInterface::*)(const CPoint&, CPoint&, CPoint&, int&) const;

struct SWalkCase {
    const char* name;
    TWalker walker;
    CPoint start;
    SRun expected;
};

// A 6 x 6 picture (edges 0 .. 5) with ink in row 2 from x = 1 to 4, in
// column 4 from y = 0 to 3 and on the down-right diagonal (0, 0) - (2, 2).
CImage WalkPicture()
{
    CImage image = BlankGlyphImage(6, 6);
    InkBox(image, 1, 2, 4, 1);
    InkBox(image, 4, 0, 1, 4);
    image.SetPixel(0, 0, 1);
    image.SetPixel(1, 1, 1);
    return image;
}

TEST(PictureInterfaceTest, RunWalkersExtendBothWaysAndStopAtTheEdge)
{
    const CImage image = WalkPicture();
    // The rect's right and bottom are still answered, so 5 covers all six columns and rows. A run
    // that ends at the edge has its past point outside the view, as (6, 2).
    const CPictureInterface view(&image, CRect(0, 0, 5, 5));
    const SWalkCase cases[] = {
        {"ink row from its middle", &CPictureInterface::GetRunInRow, {3, 2}, {1, {1, 2}, {5, 2}, 4}},
        {"paper row to the right edge", &CPictureInterface::GetRunInRow, {5, 2}, {0, {5, 2}, {6, 2}, 1}},
        {"ink column from its foot", &CPictureInterface::GetRunInColumn, {4, 3}, {1, {4, 0}, {4, 4}, 4}},
        {"paper column below", &CPictureInterface::GetRunInColumn, {4, 5}, {0, {4, 4}, {4, 6}, 2}},
        {"down-right diagonal", &CPictureInterface::GetRunOnDiagonal, {1, 1}, {1, {0, 0}, {3, 3}, 3}},
        {"up-right diagonal", &CPictureInterface::GetRunOnAntiDiagonal, {3, 2}, {1, {3, 2}, {5, 0}, 2}},
        {"up-right paper up to ink", &CPictureInterface::GetRunOnAntiDiagonal, {0, 5}, {0, {0, 5}, {3, 2}, 3}},
    };
    for (const SWalkCase& c : cases) {
        // No case expects -9, so an output the walker left unset shows up as a failure.
        CPoint first(-9, -9);
        CPoint past(-9, -9);
        int length = -9;
        EXPECT_EQ((view.*c.walker)(c.start, first, past, length), c.expected.value) << c.name;
        EXPECT_EQ(first, c.expected.first) << c.name;
        EXPECT_EQ(past, c.expected.past) << c.name;
        EXPECT_EQ(length, c.expected.length) << c.name;
    }
}

TEST(PictureInterfaceTest, AStartOutsideTheViewSetsNothing)
{
    const CImage image = WalkPicture();
    const CPictureInterface view(&image, CRect(0, 0, 5, 5));
    CPoint first(-9, -9);
    CPoint past(-9, -9);
    int length = -9;
    EXPECT_EQ(view.GetRunInRow(CPoint(6, 0), first, past, length), -1);
    EXPECT_EQ(view.GetRunOnDiagonal(CPoint(-1, 2), first, past, length), -1);
    EXPECT_EQ(first, CPoint(-9, -9));
    EXPECT_EQ(past, CPoint(-9, -9));
    EXPECT_EQ(length, -9);
}

TEST(PictureInterfaceTest, TheViewAnswersOneColumnAndRowPastItsSize)
{
    const CImage image = WalkPicture();
    const CPictureInterface view(&image, CRect(1, 1, 4, 3));
    EXPECT_EQ(view.GetWidth(), 3);
    EXPECT_EQ(view.GetHeight(), 2);
    EXPECT_EQ(view.GetPixel(3, 2), 1); // image (4, 3)
    EXPECT_EQ(view.GetPixelAt(CPoint(0, 0)), 1); // image (1, 1)
    // The picture does have a pixel there, at (5, 1), so the -1 comes from the view's own limit
    // and not from the picture's edge.
    EXPECT_EQ(view.GetPixel(4, 0), -1);
    EXPECT_EQ(view.GetPixel(0, 3), -1);
    EXPECT_EQ(CPictureInterface(nullptr, CRect(0, 0, 5, 5)).GetPixel(0, 0), -1);
}

} // namespace
} // namespace ov
