/*
 * Checks rotation of bilevel and grey records through Rotate, which fills a second record, and
 * RotateImage, which changes a record in place. Quarter and half turns must move pixels exactly,
 * so they are compared pixel by pixel or by where a single marked pixel lands. Other angles
 * enlarge the picture, and there the tests look at the new size, the corners and the centre of the
 * ink. The last test ties the pixels to the offset and angle stored in the record, which map page
 * coordinates through a crop and a turn.
 */
#include "ImageEditor/Records/ImageRotation.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace ov {
namespace {

using test::RecordPtr;





// Compares only bits inside the width, so differing padding at the row ends does not count. Both
// records must be bilevel, because BitAt reads single bits.
bool SamePixelRecords(const ImageRecord* a, const ImageRecord* b)
{
    if (GetImageWidth(a) != GetImageWidth(b) || GetImageHeight(a) != GetImageHeight(b))
        return false;
    for (int y = 0; y < GetImageHeight(a); ++y) {
        for (int x = 0; x < GetImageWidth(a); ++x) {
            if (test::BitAt(a, x, y) != test::BitAt(b, x, y))
                return false;
        }
    }
    return true;
}

// The centre of the set pixels.
void InkCentre(const ImageRecord* record, double& x, double& y)
{
    double sumX = 0.0;
    double sumY = 0.0;
    int count = 0;
    for (int row = 0; row < GetImageHeight(record); ++row) {
        for (int column = 0; column < GetImageWidth(record); ++column) {
            // Ink is a set bit in a bilevel record but a low value in a grey one, so grey pixels
            // are split at 128.
            const bool ink = GetImageKind(record) == kImageBilevel ? test::BitAt(record, column, row)
                                                                    : GetImageRow(record, row)[column] < 128;
            if (ink) {
                sumX += column;
                sumY += row;
                ++count;
            }
        }
    }
    // The picture must contain some ink. With none the division yields NaN, and the comparisons in
    // the callers fail.
    x = sumX / count;
    y = sumY / count;
}

TEST(ImageRotationTest, QuarterTurnsMoveTheCornersAsSpecified)
{
    struct Case {
        double degrees;
        int width;
        int height;
        int cornerX; // where source pixel (0, 0) lands
        int cornerY;
    };
    // A positive quarter turn is counter-clockwise: the top left pixel of the 100 by 50 source
    // goes to the bottom left, (0, 99). At -90 and 270 it goes to the top right, (49, 0).
    const Case cases[] = { { 90.0, 50, 100, 0, 99 }, { -90.0, 50, 100, 49, 0 }, { 270.0, 50, 100, 49, 0 },
                           { 180.0, 100, 50, 99, 49 }, { -180.0, 100, 50, 99, 49 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        for (int kind : { kImageBilevel, kImageGrey }) {
            ImageRecord source{};
            ASSERT_EQ(CreateImage(&source, 50, 100, kind), kImageOk);
            // White is 0 for bilevel and 255 for grey, so one fill value cannot serve both kinds.
            std::memset(source.pixels, kind == kImageBilevel ? 0 : 255, static_cast<std::size_t>(50 * source.stride));
            if (kind == kImageBilevel)
                test::SetBitAt(&source, 0, 0);
            else
                GetImageRow(&source, 0)[0] = 0;
            ImageRecord turned{};
            ASSERT_EQ(Rotate(&turned, &source, c.degrees), kImageOk);
            EXPECT_EQ(GetImageWidth(&turned), c.width);
            EXPECT_EQ(GetImageHeight(&turned), c.height);
            double x = 0.0;
            double y = 0.0;
            // With a single ink pixel the centre is that pixel's own position, a whole number,
            // which lets the checks below compare exactly.
            InkCentre(&turned, x, y);
            EXPECT_EQ(x, c.cornerX);
            EXPECT_EQ(y, c.cornerY);
            FreeImageBlock(&turned);
            FreeImageBlock(&source);
        }
    }
}

TEST(ImageRotationTest, TwoSeventyEqualsMinusNinetyAndOnlyNinetySwapsTheResolution)
{
    RecordPtr source = test::NewRandomBilevel(37, 21, 3);
    SetImageXDpi(source.get(), 300);
    SetImageYDpi(source.get(), 150);
    ImageRecord a{};
    ImageRecord b{};
    ASSERT_EQ(Rotate(&a, source.get(), 270.0), kImageOk);
    ASSERT_EQ(Rotate(&b, source.get(), -90.0), kImageOk);
    EXPECT_TRUE(SamePixelRecords(&a, &b));
    // The pixels match those of the -90 turn, yet the 270 turn keeps the horizontal resolution at
    // 300.
    EXPECT_EQ(GetImageXDpi(&a), 300);
    FreeImageBlock(&a);
    FreeImageBlock(&b);
    // RotateImage exchanges the two resolutions only for 90 and -90. The angles 270 and -270 also
    // swap width and height but keep 300, so callers who need the exchange must pass the short
    // form.
    const struct {
        double degrees;
        int xDpi;
    } cases[] = { { 90.0, 150 }, { -90.0, 150 }, { 270.0, 300 }, { -270.0, 300 }, { 180.0, 300 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        ImageRecord record{};
        ASSERT_EQ(CopyImage(&record, source.get()), kImageOk);
        ASSERT_EQ(RotateImage(&record, c.degrees), kImageOk);
        EXPECT_EQ(GetImageXDpi(&record), c.xDpi);
        // 300 + 150 stays 450 whether or not the values are exchanged, so this catches a change to
        // just one of them.
        EXPECT_EQ(GetImageXDpi(&record) + GetImageYDpi(&record), 450);
        FreeImageBlock(&record);
    }
}

TEST(ImageRotationTest, HalfTurnEqualsTwoQuarterTurns)
{
    // A width of 16 fills whole bytes, while 10 and 3 leave 6 and 5 unused bits. Reversing such a
    // row also needs a shift, or the padding would end up at the left edge.
    for (int width : { 10, 16, 3 }) {
        SCOPED_TRACE(width);
        RecordPtr source = test::NewRandomBilevel(width, 7, static_cast<unsigned>(width));
        ImageRecord half{};
        ImageRecord quarter{};
        ImageRecord twice{};
        ASSERT_EQ(Rotate(&half, source.get(), 180.0), kImageOk);
        ASSERT_EQ(Rotate(&quarter, source.get(), 90.0), kImageOk);
        ASSERT_EQ(Rotate(&twice, &quarter, 90.0), kImageOk);
        EXPECT_TRUE(SamePixelRecords(&half, &twice));
        EXPECT_TRUE(test::BitAt(&half, width - 1, 6) == test::BitAt(source.get(), 0, 0));
        FreeImageBlock(&half);
        FreeImageBlock(&quarter);
        FreeImageBlock(&twice);
    }
}

TEST(ImageRotationTest, TinyAngleGivesAnIdenticalCopy)
{
    RecordPtr source = test::NewRandomBilevel(2000, 300, 11);
    ImageRecord turned{};
    // Over 2000 pixels an angle of 0.001 degrees moves a point by about 0.035 pixels, so nothing
    // leaves its own pixel and the size must stay the same.
    ASSERT_EQ(Rotate(&turned, source.get(), 0.001), kImageOk);
    EXPECT_TRUE(SamePixelRecords(&turned, source.get()));
    FreeImageBlock(&turned);
}

TEST(ImageRotationTest, OtherAnglesEnlargeAndLeaveWhiteCorners)
{
    ImageRecord grey{};
    ASSERT_EQ(CreateImage(&grey, 60, 100, kImageGrey), kImageOk);
    // The source is entirely black, so white in the result can only come from the area the turn
    // uncovers.
    std::memset(grey.pixels, 0, static_cast<std::size_t>(60 * grey.stride));
    ImageRecord turned{};
    ASSERT_EQ(Rotate(&turned, &grey, 30.0), kImageOk);
    const double c = std::cos(30.0 / 57.29577951308238);
    const double s = std::sin(30.0 / 57.29577951308238);
    // The new size is the bounding box of the turned picture, rounded. For 100 by 60 at 30 degrees
    // the width is 30 + 86.6 = 116.6, giving 117, and the height is 50 + 51.96 = 101.96, giving
    // 102.
    EXPECT_EQ(GetImageWidth(&turned), static_cast<int>(60 * s + 100 * c + 0.5));
    EXPECT_EQ(GetImageHeight(&turned), static_cast<int>(100 * s + 60 * c + 0.5));
    const int w = GetImageWidth(&turned);
    const int h = GetImageHeight(&turned);
    EXPECT_EQ(GetImageRow(&turned, 0)[0], 255);
    EXPECT_EQ(GetImageRow(&turned, h - 1)[w - 1], 255);
    EXPECT_EQ(GetImageRow(&turned, h / 2)[w / 2], 0);
    FreeImageBlock(&turned);
    FreeImageBlock(&grey);

    RecordPtr black(NewBilevelImage(60, 100));
    std::memset(black->pixels, 0xFF, static_cast<std::size_t>(60 * black->stride));
    ASSERT_EQ(Rotate(&turned, black.get(), 30.0), kImageOk);
    // Uncovered corners must be clear bits, since 0 is white in a bilevel record.
    EXPECT_FALSE(test::BitAt(&turned, 0, 0));
    EXPECT_FALSE(test::BitAt(&turned, GetImageWidth(&turned) - 1, GetImageHeight(&turned) - 1));
    EXPECT_TRUE(test::BitAt(&turned, GetImageWidth(&turned) / 2, GetImageHeight(&turned) / 2));
    FreeImageBlock(&turned);
}

TEST(ImageRotationTest, BilevelPlusAndGreyMinusTurnTheSameWay)
{
    // A marker right of the centre moves up when turned counter-clockwise.
    RecordPtr bilevel = test::NewClearBilevel(200, 200);
    ImageRecord grey{};
    ASSERT_EQ(CreateImage(&grey, 200, 200, kImageGrey), kImageOk);
    std::memset(grey.pixels, 255, static_cast<std::size_t>(200 * grey.stride));
    for (int y = 95; y < 105; ++y) {
        for (int x = 170; x < 180; ++x) {
            test::SetBitAt(bilevel.get(), x, y);
            GetImageRow(&grey, y)[x] = 0;
        }
    }
    ImageRecord turnedBilevel{};
    ImageRecord turnedGrey{};
    ASSERT_EQ(Rotate(&turnedBilevel, bilevel.get(), 10.0), kImageOk);
    // Away from quarter turns the two kinds read the sign in opposite ways: +10 on bilevel and -10
    // on grey both turn counter-clockwise. Code that straightens pages has to choose the sign by
    // kind.
    ASSERT_EQ(Rotate(&turnedGrey, &grey, -10.0), kImageOk);
    double bx = 0.0, by = 0.0, gx = 0.0, gy = 0.0;
    InkCentre(&turnedBilevel, bx, by);
    InkCentre(&turnedGrey, gx, gy);
    // 75 pixels right of the centre, turned by 10 degrees: 13 up.
    const double centreY = GetImageHeight(&turnedBilevel) / 2.0;
    // InkCentre averages pixel indices while the centre is half the height, so the two differ by
    // half a pixel. The tolerance of 1.5 covers that and the rounding to pixels.
    EXPECT_NEAR(by, centreY - 75 * std::sin(10.0 / 57.29577951308238), 1.5);
    EXPECT_NEAR(bx, gx, 1.5);
    EXPECT_NEAR(by, gy, 1.5);
    FreeImageBlock(&turnedBilevel);
    FreeImageBlock(&turnedGrey);
    FreeImageBlock(&grey);
}

TEST(ImageRotationTest, PalettePictureIsRefusedAndKept)
{
    ImageRecord palette{};
    ASSERT_EQ(CreateImage(&palette, 4, 4, kImagePalette), kImageOk);
    // Changing one byte of entry 0 takes the table off the grey ramp, which makes the record a
    // true palette picture.
    GetImageColorTable(&palette)[0] = 9;
    std::uint8_t* block = palette.block;
    ImageRecord turned{};
    EXPECT_EQ(Rotate(&turned, &palette, 90.0), kImageBadArgument);
    EXPECT_EQ(turned.block, nullptr);
    // The in-place call reports kImageNoMemory where Rotate says kImageBadArgument. On failure it
    // must leave the old block and size in place, because the caller has no other copy.
    EXPECT_EQ(RotateImage(&palette, 33.0), kImageNoMemory);
    EXPECT_EQ(palette.block, block);
    EXPECT_EQ(GetImageWidth(&palette), 4);
    FreeImageBlock(&palette);
}

TEST(ImageRotationTest, APointFollowsTheComposedTransform)
{
    RecordPtr page = test::NewRandomBilevel(64, 40, 5);
    // The crop starts at page pixel (7, 5), so page pixel (20, 12) is crop pixel (13, 7).
    RecordPtr crop(CopyImageRect(page.get(), 7, 5, 30, 20));
    ASSERT_NE(crop, nullptr);
    const struct {
        double degrees;
    } cases[] = { { 90.0 }, { -90.0 }, { 180.0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        ImageRecord turned{};
        ASSERT_EQ(Rotate(&turned, crop.get(), c.degrees), kImageOk);
        // Page pixel (20, 12), by its centre.
        const double x = 20.5;
        // Using the pixel's centre keeps the mapped point half a pixel from an edge, so a tiny
        // error in the cosine cannot tip floor into a neighbour. For the half turn (20.5, 12.5)
        // maps to (30 - 13.5, 20 - 7.5) = (16.5, 12.5), which is pixel (16, 12).
        const double y = 12.5;
        const double cs = std::cos(turned.angle);
        const double sn = std::sin(turned.angle);
        const double tx = cs * x + sn * y + turned.offsetX;
        const double ty = cs * y - sn * x + turned.offsetY;
        const int column = static_cast<int>(std::floor(tx));
        const int row = static_cast<int>(std::floor(ty));
        ASSERT_GE(column, 0);
        ASSERT_GE(row, 0);
        EXPECT_EQ(test::BitAt(&turned, column, row), test::BitAt(page.get(), 20, 12));
        // And a neighbour with the other colour lands on its own pixel.
        for (int dx = -3; dx <= 3; ++dx) {
            // The seven columns are page 17 to 23, or crop 10 to 16, all inside the 30-wide crop.
            // Comparing a run of random pixels makes a chance match with a wrong offset unlikely.
            const double px = x + dx;
            const int cx = static_cast<int>(std::floor(cs * px + sn * y + turned.offsetX));
            const int cy = static_cast<int>(std::floor(cs * y - sn * px + turned.offsetY));
            EXPECT_EQ(test::BitAt(&turned, cx, cy), test::BitAt(page.get(), 20 + dx, 12));
        }
        FreeImageBlock(&turned);
    }
}

} // namespace
} // namespace ov
