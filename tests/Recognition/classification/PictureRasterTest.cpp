#include "Recognition/classification/PictureRaster.h"

#include "GlyphTestImages.h"
#include "Recognition/classification/NormalizedPictureInterface.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::BlankGlyphImage;
using test::InkBox;

using TWalker = int (CPictureInterface::*)(const CPoint&, CPoint&, CPoint&, int&) const;

// A 9 x 7 picture with strokes across, down, along both diagonals and ink
// in its last column and row, which a view answers one past its size.
CImage RasterPicture()
{
    CImage image = BlankGlyphImage(9, 7);
    InkBox(image, 1, 2, 6, 1);
    InkBox(image, 4, 0, 1, 6);
    for (int i = 0; i < 5; ++i) {
        image.SetPixel(i, i, 1);
        image.SetPixel(8 - i, i + 1, 1);
    }
    InkBox(image, 8, 0, 1, 7);
    InkBox(image, 0, 6, 9, 1);
    return image;
}

// The raster answers every pixel, run and ink count as the view it copied,
// inside, on the extra column and row, and outside.
void ExpectSameAnswers(const CPictureInterface& view)
{
    CPictureRaster raster;
    raster.Capture(view);
    ASSERT_EQ(raster.GetWidth(), view.GetWidth());
    ASSERT_EQ(raster.GetHeight(), view.GetHeight());
    const TWalker walkers[] = {&CPictureInterface::GetRunInRow, &CPictureInterface::GetRunInColumn,
                               &CPictureInterface::GetRunOnDiagonal, &CPictureInterface::GetRunOnAntiDiagonal};
    for (int y = -2; y <= view.GetHeight() + 2; ++y) {
        for (int x = -2; x <= view.GetWidth() + 2; ++x) {
            EXPECT_EQ(raster.GetPixel(x, y), view.GetPixel(x, y)) << x << ", " << y;
            for (TWalker walker : walkers) {
                CPoint first(-7, -7);
                CPoint past(-7, -7);
                int length = -7;
                CPoint viewFirst(-7, -7);
                CPoint viewPast(-7, -7);
                int viewLength = -7;
                EXPECT_EQ((raster.*walker)(CPoint(x, y), first, past, length),
                          (view.*walker)(CPoint(x, y), viewFirst, viewPast, viewLength));
                EXPECT_EQ(first, viewFirst) << x << ", " << y;
                EXPECT_EQ(past, viewPast) << x << ", " << y;
                EXPECT_EQ(length, viewLength) << x << ", " << y;
            }
        }
    }
    const int boxes[][4] = {{0, 0, 4, 4}, {-3, -3, 20, 20}, {2, 1, 3, 6}, {5, 5, 2, 2}, {0, 0, 64, 64}};
    for (const auto& box : boxes) {
        EXPECT_EQ(raster.CountInk(box[0], box[1], box[2], box[3]), view.CountInk(box[0], box[1], box[2], box[3]))
            << box[0] << ", " << box[1] << ", " << box[2] << ", " << box[3];
    }
}

TEST(PictureRasterTest, AnswersAsThePlainViewItCopied)
{
    const CImage image = RasterPicture();
    ExpectSameAnswers(CPictureInterface(&image, CRect(0, 0, 8, 6)));
    // A view of part of the picture answers the picture's next column and
    // row as its extra ones.
    ExpectSameAnswers(CPictureInterface(&image, CRect(1, 1, 6, 4)));
}

TEST(PictureRasterTest, AnswersAsAResampledGrid)
{
    const CImage image = RasterPicture();
    CNormalizedPictureInterface view;
    view.Resample(&image, CRect(0, 0, 9, 7), 0, 0);
    view.SetResampled(true);
    ExpectSameAnswers(view);
}

TEST(PictureRasterTest, AViewWithoutAnImageIsAllOutside)
{
    ExpectSameAnswers(CPictureInterface());
    CPictureRaster raster;
    raster.Capture(CPictureInterface());
    EXPECT_EQ(raster.GetPixel(0, 0), -1);
    EXPECT_EQ(raster.CountInk(0, 0, 5, 5), 0);
}

} // namespace
} // namespace ov
