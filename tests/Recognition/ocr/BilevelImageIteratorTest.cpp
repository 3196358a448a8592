/*
 * Moves an iterator over small one-bit images and checks the position and gray value it reports,
 * then writes through it and checks the image. A set bit reads as gray 0 and a clear one as 255.
 * Pixels 7 and 8 are used because a byte boundary lies between them.
 */
#include "Recognition/ocr/BilevelImageIterator.h"

#include "ImageEditor/Records/Image.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(BilevelImageIteratorTest, StepsAcrossBytesAndRows)
{
    CImage image(20, 4);
    image.Fill(0);
    image.SetPixel(7, 1, 1);
    image.SetPixel(8, 2, 1);
    CBilevelImageIterator it(image);
    EXPECT_EQ(it.GetX(), 0);
    EXPECT_EQ(it.GetY(), 0);
    EXPECT_EQ(it.GetGray(), 255);
    it.SetXY(6, 1);
    it.NextX();
    EXPECT_EQ(it.GetGray(), 0);
    // From the last bit of a byte to the first of the next, then a row down.
    it.NextX();
    EXPECT_EQ(it.GetGray(), 255);
    it.NextY();
    EXPECT_EQ(it.GetY(), 2);
    EXPECT_EQ(it.GetGray(), 0);
    it.PrevX();
    EXPECT_EQ(it.GetX(), 7);
    EXPECT_EQ(it.GetGray(), 255);
    it.PrevY();
    EXPECT_FLOAT_EQ(it.GetGrayF(), 0.0f);
    // The start values lie outside the gray range, so a channel left unwritten would show.
    float r = -1, g = -1, b = -1;
    it.SetXY(19, 3);
    EXPECT_FLOAT_EQ(it.GetRGB(&r, &g, &b), 255.0f);
    EXPECT_FLOAT_EQ(r, 255.0f);
    EXPECT_FLOAT_EQ(g, 255.0f);
    EXPECT_FLOAT_EQ(b, 255.0f);
}

TEST(BilevelImageIteratorTest, GrayBelow127IsBlack)
{
    CImage image(9, 2);
    image.Fill(0);
    CBilevelImageIterator it(image);
    it.SetXY(8, 1);
    it.SetGray(126);
    EXPECT_EQ(image.GetPixel(8, 1), 1);
    it.SetGray(127);
    EXPECT_EQ(image.GetPixel(8, 1), 0);
    // Only the row changes; x stays 8, so the next write must leave pixel 7, in the byte before,
    // clear.
    it.SetY(0);
    it.SetGray(0);
    EXPECT_EQ(image.GetPixel(8, 0), 1);
    EXPECT_EQ(image.GetPixel(7, 0), 0);
}

} // namespace
} // namespace ov
