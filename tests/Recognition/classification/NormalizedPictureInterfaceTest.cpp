/*
 * Exercises views that read a glyph image through a 64 x 64 grid. Resample stretches a given
 * rectangle over the grid, while Attach with a rectangle trims rows with too little ink, measures
 * the rest and centres the grid on the centroid. GetPixel gives 1 for ink, 0 for paper and -1
 * outside the view; after SetResampled(false) it reads image pixels directly. The edge cases form
 * a table of named lambdas, each with its own images and view, and the later tests use shapes
 * whose measurements can be worked out by hand.
 */
#include "Recognition/classification/NormalizedPictureInterface.h"

#include "GlyphTestImages.h"
#include "Recognition/classification/PictureInterfaceOld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ov {
namespace {

using test::BlankGlyphImage;
using test::InkBox;

// Fifteen digits are ample, as the angles are compared to within 1e-9.
constexpr double kPi = 3.14159265358979;

struct SViewCase {
    const char* name;
    // Returns void because ASSERT_EQ requires it. A failed ASSERT_EQ leaves only its own lambda,
    // so the remaining cases still run.
    std::function<void()> check;
};

TEST(NormalizedPictureInterfaceTest, EdgeCases)
{
    const SViewCase cases[] = {
        {"a 10 x 1 view read unresampled",
         [] {
             CImage image = BlankGlyphImage(10, 2);
             InkBox(image, 0, 0, 10, 2);
             CNormalizedPictureInterface view;
             view.Resample(&image, CRect(0, 0, 10, 1), 0, 0);
             view.SetResampled(false);
             // The width is the last column less the first, 9 - 0, although ten columns can be
             // read. By the same count one row would give 0, but the height is kept at 1.
             EXPECT_EQ(view.GetWidth(), 9);
             EXPECT_EQ(view.GetHeight(), 1);
             for (int x = 0; x <= 9; ++x)
                 EXPECT_EQ(view.GetPixel(x, 0), 1) << x;
             EXPECT_EQ(view.GetPixel(10, 0), -1);
             // The image has ink in row 1, so -1 here shows that the view's rectangle sets the
             // bounds, not the image.
             EXPECT_EQ(view.GetPixel(0, 1), -1);
         }},
        {"a resampled view reads 64 x 64 cells",
         [] {
             CImage image = BlankGlyphImage(300, 7);
             InkBox(image, 0, 0, 300, 7);
             CNormalizedPictureInterface view;
             view.Resample(&image, CRect(0, 0, 300, 7), 0, 0);
             EXPECT_EQ(view.GetWidth(), 64);
             EXPECT_EQ(view.GetHeight(), 64);
             EXPECT_EQ(view.GetPixel(63, 63), 1);
             EXPECT_EQ(view.GetPixel(64, 0), -1);
             EXPECT_EQ(view.GetPixel(-1, 0), -1);
             EXPECT_EQ(view.GetPixel(0, 64), -1);
         }},
        {"a 128-wide stretch reads column 125 last",
         [] {
             CImage image = BlankGlyphImage(128, 1);
             image.SetPixel(125, 0, 1);
             CNormalizedPictureInterface view;
             view.Resample(&image, CRect(0, 0, 128, 1), 0, 0);
             // The step is 127 / 64 columns a cell, as the width counts one less than the columns.
             // Cell 63 falls at 63 * 127 / 64 = 125.02 and cell 62 at 123.03, so column 127 is
             // never reached.
             EXPECT_EQ(view.GetPixel(63, 0), 1);
             EXPECT_EQ(view.GetPixel(62, 0), 0);
             CImage lastColumn = BlankGlyphImage(128, 1);
             lastColumn.SetPixel(127, 0, 1);
             view.Resample(&lastColumn, CRect(0, 0, 128, 1), 0, 0);
             for (int x = 0; x < 64; ++x)
                 EXPECT_EQ(view.GetPixel(x, 0), 0) << x;
         }},
        {"a 1 x 1 image stretched",
         [] {
             CImage image = BlankGlyphImage(1, 1);
             image.SetPixel(0, 0, 1);
             CNormalizedPictureInterfaceOld view;
             view.Attach(&image);
             for (int y = 0; y < 64; ++y) {
                 // Cells 36 to 63 lie inside the grid, so they read as paper (0) and not as
                 // outside (-1).
                 for (int x = 0; x < 64; ++x)
                     EXPECT_EQ(view.GetPixel(x, y), x < 36 && y < 36 ? 1 : 0) << x << "," << y;
             }
         }},
        {"trim limit 2 at width 20",
         [] {
             CImage image = BlankGlyphImage(20, 6);
             InkBox(image, 0, 1, 2, 1); // 2 ink: not significant
             InkBox(image, 5, 2, 3, 1); // 3 ink: significant
             InkBox(image, 5, 3, 3, 1);
             InkBox(image, 0, 4, 2, 1);
             CNormalizedPictureInterface view;
             view.Attach(&image, CRect(0, 0, 20, 6), 0, 0);
             // Both edges are inclusive. Rows 1 and 4 hold ink but only 2 pixels each, so they go
             // along with the blank rows.
             EXPECT_EQ(view.GetEdges().top, 2);
             EXPECT_EQ(view.GetEdges().bottom, 3);
         }},
        {"trim limit 0 at width 5",
         [] {
             CImage image = BlankGlyphImage(5, 6);
             image.SetPixel(4, 1, 1);
             image.SetPixel(0, 4, 1);
             CNormalizedPictureInterface view;
             view.Attach(&image, CRect(0, 0, 5, 6), 0, 0);
             // One pixel is enough at this width. Only the outer rows are trimmed; the blank rows
             // 2 and 3 between the pixels stay.
             EXPECT_EQ(view.GetEdges().top, 1);
             EXPECT_EQ(view.GetEdges().bottom, 4);
         }},
        {"a trim without significant rows empties the view",
         [] {
             CImage image = BlankGlyphImage(20, 6);
             InkBox(image, 0, 2, 2, 1);
             CNormalizedPictureInterface view;
             view.Attach(&image, CRect(0, 0, 20, 6), 0, 0);
             // Each edge runs through all the rows without finding one to stop at, so top ends
             // below bottom. The grid then reads as paper, while direct reading finds no row
             // inside the edges and gives -1; the height still stays at 1.
             EXPECT_EQ(view.GetEdges().top, 5);
             EXPECT_EQ(view.GetEdges().bottom, -1);
             for (int y = 0; y < 64; ++y) {
                 for (int x = 0; x < 64; ++x)
                     ASSERT_EQ(view.GetPixel(x, y), 0);
             }
             view.SetResampled(false);
             EXPECT_EQ(view.GetPixel(0, 0), -1);
             EXPECT_EQ(view.GetHeight(), 1);
         }},
        {"a horizontal stroke keeps its left end",
         [] {
             CImage image = BlankGlyphImage(21, 5);
             InkBox(image, 1, 2, 19, 1);
             CNormalizedPictureInterface view;
             view.Attach(&image, CRect(0, 0, 21, 5), 0, 0);
             // The ink spans columns 1 to 19 around a centroid at column 10, so both ends are 9
             // pixels away. The angle of pi, plus the quarter turn, shows that the left end wins
             // the tie.
             EXPECT_NEAR(view.GetAngle(), kPi + kPi / 2, 1e-9);
             EXPECT_EQ(view.GetCentroid(), CPoint(32, 32));
             // Nine pixels left of the centroid at 20 / 64 pixels a cell.
             EXPECT_DOUBLE_EQ(view.GetScale(), 20.0 / 64.0);
             // 9 pixels at 20 / 64 a cell make 28.8 cells; 28 whole cells above row 32 is row 4.
             EXPECT_EQ(view.GetFarPoint(), CPoint(32, 4));
         }},
    };
    for (const SViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(NormalizedPictureInterfaceTest, ALonePixelIsItsOwnFarPoint)
{
    CImage image = BlankGlyphImage(5, 5);
    image.SetPixel(2, 2, 1);
    CNormalizedPictureInterface view;
    view.Attach(&image, CRect(0, 0, 5, 5), 0, 0);
    // The far point coincides with the centroid, so the direction is atan2(0, 0) = 0 and only the
    // quarter turn is left.
    EXPECT_NEAR(view.GetAngle(), kPi / 2, 1e-9);
    EXPECT_EQ(view.GetFarPoint(), CPoint(32, 32));
    EXPECT_EQ(view.GetCentroid(), CPoint(32, 32));
    // Sampled at 1 / 32 pixel a cell, the pixel fills the cells up to the
    // first whose offset rounds to 1.
    EXPECT_EQ(view.GetPixel(32, 32), 1);
    EXPECT_EQ(view.GetPixel(49, 32), 1);
    EXPECT_EQ(view.GetPixel(50, 32), 0);
    EXPECT_EQ(view.GetPixel(0, 32), 0);

    CImage blank = BlankGlyphImage(5, 5);
    // The same view is attached again, so the earlier density must be replaced. Without ink it has
    // to be exactly 0.
    view.Attach(&blank, CRect(0, 0, 5, 5), 0, 0);
    EXPECT_NEAR(view.GetAngle(), kPi / 2, 1e-9);
    EXPECT_EQ(view.GetDensity(), 0.0);
}

TEST(NormalizedPictureInterfaceTest, TheGridIsCentredOnTheCentroid)
{
    // A 9 x 9 filled square in the corner of a larger rectangle.
    CImage image = BlankGlyphImage(30, 30);
    InkBox(image, 0, 0, 9, 9);
    CNormalizedPictureInterface view;
    view.Attach(&image, CRect(0, 0, 30, 30), 0, 0);
    // Rows without ink are trimmed away.
    EXPECT_EQ(view.GetEdges().bottom, 8);
    // Measured over 29 x 8 pixels: 72 ink, centroid (4, 3), far point
    // (0, 7) at a distance of sqrt(32): 12 / 64 pixels a cell.
    EXPECT_NEAR(view.GetDensity(), 72.0 / (29.0 * 8.0), 1e-12);
    // The scales expected in these tests fit 2 * (whole distance + 1) / 64: sqrt(32) gives 2 * 6 =
    // 12, the 9-pixel stroke 2 * 10 = 20, and the lone pixel 2 * 1, or 1 / 32.
    EXPECT_DOUBLE_EQ(view.GetScale(), 12.0 / 64.0);
    EXPECT_EQ(view.GetPixel(32, 32), 1);
    // 21 cells are 3.94 pixels and still reach row 0 from row 3; 22 cells are 4.125 pixels and
    // pass beyond it.
    EXPECT_EQ(view.GetPixel(32 - 21, 32 - 21), 1); // pixel (1, 0)
    EXPECT_EQ(view.GetPixel(32 - 22, 32 - 22), 0); // row -1
    EXPECT_EQ(view.GetPixel(32 + 30, 32), 0); // column 10
    EXPECT_EQ(view.GetPixel(32 - 30, 32), 0); // column -1
}

TEST(NormalizedPictureInterfaceTest, TheFarPointMapsStraightAboveTheCentroid)
{
    CImage image = BlankGlyphImage(5, 21);
    InkBox(image, 0, 0, 5, 21);
    CNormalizedPictureInterface view;
    view.Attach(&image, CRect(0, 0, 5, 21), 0, 0);
    // Measured over 4 x 20 pixels: centroid (1, 9), far point (3, 19).
    EXPECT_EQ(view.ToNormalizedFrame(CPoint(1, 9)), CPoint(32, 32));
    EXPECT_EQ(view.GetFarPoint().x, 32);
    EXPECT_LT(view.GetFarPoint().y, 4);
    // The far point is 2 columns right of the centroid and 10 rows below it. The added quarter
    // turn is what brings that direction to straight up in the grid.
    EXPECT_NEAR(view.GetAngle(), std::atan2(10.0, 2.0) + kPi / 2, 1e-9);
}

} // namespace
} // namespace ov
