/*
 * Checks the rounding helper and the picture moments built on pixels read through a view. InkAt
 * draws a few set pixels, a CPictureInterface limits what is read, and Compute turns that into an
 * ink total, means and a centroid. One CPictureMoments object is reused across pictures on
 * purpose, since its centroid can outlive a computation.
 */
#include "Recognition/ocr/PictureMoments.h"

#include "ImageEditor/Records/Image.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/page/PictureInterface.h"
#include "Recognition/ocr/RoundTwoStep.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace ov {
namespace {

struct SRoundCase {
    double value;
    int expected;
};

TEST(PictureMomentsTest, RoundTwoStepCarriesTheTenthsDigitOnly)
{
    // Halves don't round up as with std::lround: 2.5 and 2.55 stay at 2, while 2.56 and 2.6 reach
    // 3. Negative values go towards zero, so -2.7 gives -2.
    const SRoundCase cases[] = {
        {0.2, 0}, {2.4, 2}, {2.5, 2}, {2.55, 2}, {2.56, 3}, {2.6, 3}, {20.78, 21}, {-2.7, -2},
        {0.0, 0}, {1.0, 1}, {-0.4, 0},
    };
    for (const SRoundCase& c : cases)
        EXPECT_EQ(RoundTwoStep(c.value), c.expected) << c.value;
}

TEST(PictureMomentsTest, RoundTwoStepKeepsOutOfRangeValuesInRange)
{
    // Converting such a double straight to int is undefined in C++, so the helper has to clamp to
    // the limits and give NaN a value of its own.
    EXPECT_EQ(RoundTwoStep(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundTwoStep(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundTwoStep(std::numeric_limits<double>::quiet_NaN()), 0);
}

// A picture of the size with ink at the given pixels; the view's edges run
// from (0, 0) to (width, height), so it reads width x height pixels.
CImage InkAt(int width, int height, const std::vector<std::pair<int, int>>& ink)
{
    CImage image(width, height);
    image.Fill(0);
    for (const auto& [x, y] : ink)
        image.SetPixel(x, y, 1);
    return image;
}

TEST(PictureMomentsTest, MomentsAreMeansOverThePicture)
{
    // The sums are divided by all 12 pixels, not by the ink: 3 / 12 = 0.25, columns 6 / 12 = 0.5,
    // rows 4 / 12 = 1/3. The centroid divides these by the first: 0.5 / 0.25 = 2, and 1.33 rounds
    // to 1.
    const CImage first = InkAt(4, 3, {{1, 0}, {2, 2}, {3, 2}});
    CPictureMoments moments;
    moments.Compute(CPictureInterface(&first, CRect(0, 0, 4, 3)));
    EXPECT_EQ(moments.GetInkTotal(), 3);
    EXPECT_DOUBLE_EQ(moments.GetMoment(0, 0), 0.25);
    EXPECT_DOUBLE_EQ(moments.GetMoment(1, 0), 0.5);
    EXPECT_DOUBLE_EQ(moments.GetMoment(0, 1), 1.0 / 3.0);
    // These two second-order moments read as 0 although the ink's column and row products don't
    // sum to 0.
    EXPECT_EQ(moments.GetMoment(1, 1), 0.0);
    EXPECT_EQ(moments.GetMoment(2, 0), 0.0);
    EXPECT_EQ(moments.GetCentroid(), CPoint(2, 1));

    // Centroid (3, 2.6): the row rounds up.
    const CImage second = InkAt(5, 5, {{0, 0}, {4, 4}, {4, 3}, {4, 2}, {3, 4}});
    moments.Compute(CPictureInterface(&second, CRect(0, 0, 5, 5)));
    EXPECT_DOUBLE_EQ(moments.GetMoment(0, 0), 0.2);
    EXPECT_DOUBLE_EQ(moments.GetMoment(1, 0), 0.6);
    EXPECT_DOUBLE_EQ(moments.GetMoment(0, 1), 0.52);
    EXPECT_EQ(moments.GetCentroid(), CPoint(3, 3));
}

TEST(PictureMomentsTest, BlankPictureKeepsTheCentroid)
{
    const CImage inked = InkAt(5, 5, {{0, 0}, {4, 4}, {4, 3}, {4, 2}, {3, 4}});
    const CImage blank = InkAt(6, 6, {});
    CPictureMoments moments;
    moments.Compute(CPictureInterface(&inked, CRect(0, 0, 5, 5)));
    // Without ink there is no mean position to divide out, so the centroid of the picture before
    // stays until Reset clears it.
    moments.Compute(CPictureInterface(&blank, CRect(0, 0, 6, 6)));
    EXPECT_EQ(moments.GetInkTotal(), 0);
    EXPECT_EQ(moments.GetMoment(0, 0), 0.0);
    EXPECT_EQ(moments.GetCentroid(), CPoint(3, 3));
    moments.Reset();
    EXPECT_EQ(moments.GetCentroid(), CPoint(0, 0));
}

TEST(PictureMomentsTest, PixelsOutsideTheImageCountAsBlank)
{
    // The view reaches two columns past the image: they read -1 and add
    // nothing.
    const CImage image = InkAt(2, 2, {{0, 0}, {1, 1}});
    // The view has 4 x 2 = 8 pixels, and those past the image still count in the divisor: 2 / 8 =
    // 0.25.
    const CPictureInterface picture(&image, CRect(0, 0, 4, 2));
    EXPECT_EQ(picture.GetPixel(3, 0), -1);
    EXPECT_EQ(picture.GetPixel(-1, 0), -1);
    EXPECT_EQ(CPictureInterface(nullptr, CRect(0, 0, 4, 2)).GetPixel(0, 0), -1);
    CPictureMoments moments;
    moments.Compute(picture);
    EXPECT_EQ(moments.GetInkTotal(), 2);
    EXPECT_DOUBLE_EQ(moments.GetMoment(0, 0), 0.25);
}

} // namespace
} // namespace ov
