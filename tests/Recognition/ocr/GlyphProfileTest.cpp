#include "Recognition/ocr/GlyphProfile.h"

#include "ImageEditor/Records/Image.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/page/PictureInterface.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Row y holds ink in its first y columns (a triangle below the diagonal).
CImage Triangle(int width, int height)
{
    CImage image(width, height);
    image.Fill(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < y && x < width; ++x)
            image.SetPixel(x, y, 1);
    }
    return image;
}

TEST(GlyphProfileTest, BandsOfFourOverASquareGlyph)
{
    const CImage image = Triangle(64, 64);
    const CPictureInterface picture(&image, CRect(0, 0, 64, 64));
    CGlyphProfile rows;
    CGlyphProfile columns;
    rows.ComputeRows(picture, 4);
    columns.ComputeColumns(picture, 4);
    ASSERT_EQ(rows.GetBandCount(), 16);
    ASSERT_EQ(columns.GetBandCount(), 16);
    for (int band = 0; band < 16; ++band) {
        // Rows 4b .. 4b + 3 hold 16b + 6 pixels; column x holds 63 - x.
        EXPECT_EQ(rows.GetValue(band), 4 * band + 1) << band;
        EXPECT_EQ(columns.GetValue(band), 61 - 4 * band) << band;
    }
    EXPECT_EQ(rows.GetValue(16), 0);
    EXPECT_EQ(rows.GetValue(-1), 0);
}

TEST(GlyphProfileTest, RowsAfterTheLastCompleteBandAreLeftOut)
{
    // 66 rows make 16 bands of 4; rows 64 and 65 would index a 17th.
    const CImage image = Triangle(64, 66);
    CGlyphProfile rows;
    rows.ComputeRows(CPictureInterface(&image, CRect(0, 0, 64, 66)), 4);
    ASSERT_EQ(rows.GetBandCount(), 16);
    EXPECT_EQ(rows.GetValue(15), 61);
    CGlyphProfile columns;
    const CImage wide = Triangle(66, 64);
    columns.ComputeColumns(CPictureInterface(&wide, CRect(0, 0, 66, 64)), 4);
    ASSERT_EQ(columns.GetBandCount(), 16);
}

TEST(GlyphProfileTest, SizesStayFromTheFirstPictureUntilTheBandSizeChanges)
{
    const CImage large = Triangle(64, 64);
    const CImage small = Triangle(32, 32);
    CGlyphProfile rows;
    rows.ComputeRows(CPictureInterface(&large, CRect(0, 0, 64, 64)), 4);
    // The smaller picture is read at the first one's size: its missing rows
    // and columns count as blank.
    rows.ComputeRows(CPictureInterface(&small, CRect(0, 0, 32, 32)), 4);
    EXPECT_EQ(rows.GetBandCount(), 16);
    EXPECT_EQ(rows.GetHeight(), 64);
    EXPECT_EQ(rows.GetValue(0), 1);
    EXPECT_EQ(rows.GetValue(7), 29);
    EXPECT_EQ(rows.GetValue(8), 0);
    // A new band size re-makes the profile from the picture at hand.
    rows.ComputeRows(CPictureInterface(&small, CRect(0, 0, 32, 32)), 8);
    EXPECT_EQ(rows.GetBandCount(), 4);
    EXPECT_EQ(rows.GetHeight(), 32);
    // Rows 0 .. 7 hold 28 pixels.
    EXPECT_EQ(rows.GetValue(0), 3);
    rows.ComputeRows(CPictureInterface(&small, CRect(0, 0, 32, 32)), 0);
    EXPECT_EQ(rows.GetBandCount(), 0);
}

} // namespace
} // namespace ov
