/*
 * Checks the reduction of bilevel pages to grey, where each target byte is the share of clear
 * pixels in its source box, from 0 (all set) to 255 (all clear). ScaleBilevelToGreyBoxes serves as
 * the reference for exact halving, and hand-worked values fix the grey levels and box edges.
 * ScaleBilevel is then compared with the grey result cut at the same threshold. Grey results live
 * in stack records, so each test releases their blocks with FreeImageBlock before reusing or
 * leaving them.
 */
#include "ImageEditor/Records/ImageScaling.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

namespace ov {
namespace {

using test::RecordPtr;


// Compares only the width's bytes of each row, one per pixel, so differing padding behind the last
// column does not count. The sizes are compared first, which keeps the row reads inside both
// images.
bool SameGreyPixels(const ImageRecord* a, const ImageRecord* b)
{
    if (GetImageWidth(a) != GetImageWidth(b) || GetImageHeight(a) != GetImageHeight(b))
        return false;
    for (int y = 0; y < GetImageHeight(a); ++y) {
        if (std::memcmp(GetImageRow(a, y), GetImageRow(b, y), static_cast<std::size_t>(GetImageWidth(a))) != 0)
            return false;
    }
    return true;
}

TEST(ImageScalingTest, HalvingTableEqualsTheBoxPath)
{
    for (int width = 16; width <= 40; ++width) {
        SCOPED_TRACE(width);
        // Gives even heights from 6 to 14 (width 17: 2 * 2 + 6 = 10), so halving never leaves a
        // row over and only the width can be odd.
        const int height = 2 * (width % 5) + 6;
        RecordPtr source = test::NewRandomBilevel(width, height, static_cast<unsigned>(width));
        ImageRecord halved{};
        ImageRecord boxes{};
        ASSERT_EQ(ScaleBilevelToGrey(&halved, source.get(), width / 2, height / 2), kImageOk);
        // The box path of an odd width makes its last box three columns wide;
        // the halving leaves that column out, so the box path sees it cut.
        RecordPtr even(CopyImageRect(source.get(), 0, 0, width & ~1, height));
        ASSERT_EQ(ScaleBilevelToGreyBoxes(&boxes, even.get(), width / 2, height / 2), kImageOk);
        EXPECT_TRUE(SameGreyPixels(&halved, &boxes));
        FreeImageBlock(&halved);
        FreeImageBlock(&boxes);
    }
}

TEST(ImageScalingTest, HalvingLevelsAndTheLastSourceByte)
{
    // The height comes first: two rows of 20 columns. The pixels fill three bytes of a row, and
    // the fourth one cleared below is padding.
    RecordPtr source(NewBilevelImage(2, 20));
    std::uint8_t* upper = GetImageRow(source.get(), 0);
    std::uint8_t* lower = GetImageRow(source.get(), 1);
    std::memset(upper, 0, 4);
    std::memset(lower, 0, 4);
    // Columns 0-1: 4 set; 2-3: 3 set; 4-5: 2; 6-7: 1; 16-17 of the third byte: 4.
    upper[0] = 0xFA;
    lower[0] = 0xE8;
    upper[2] = 0xC0;
    lower[2] = 0xC0;
    ImageRecord grey{};
    ASSERT_EQ(ScaleBilevelToGrey(&grey, source.get(), 10, 1), kImageOk);
    // A level is clear pixels * 255 / 4, rounded down: one clear of four gives 63, two give 127,
    // three give 191. Columns 18-19 are clear, so the last value is 255 again.
    const std::uint8_t expected[10] = { 0, 63, 127, 191, 255, 255, 255, 255, 0, 255 };
    EXPECT_EQ(std::memcmp(GetImageRow(&grey, 0), expected, 10), 0);
    FreeImageBlock(&grey);
}

TEST(ImageScalingTest, TwoThreadsHalvingAtOnceAgree)
{
    RecordPtr page(test::NewTestPageBilevel({ 100, 400, 300, 0.0, 3, 0.0, 0.02, 5 }));
    ImageRecord first{};
    ImageRecord second{};
    // Both threads read the same page but write to records of their own. The joins must come
    // before the comparisons, which read both results.
    std::thread one([&] { ScaleBilevelToGrey(&first, page.get(), 200, 150); });
    std::thread two([&] { ScaleBilevelToGrey(&second, page.get(), 200, 150); });
    one.join();
    two.join();
    ImageRecord boxes{};
    ASSERT_EQ(ScaleBilevelToGreyBoxes(&boxes, page.get(), 200, 150), kImageOk);
    EXPECT_TRUE(SameGreyPixels(&first, &boxes));
    EXPECT_TRUE(SameGreyPixels(&second, &boxes));
    FreeImageBlock(&first);
    FreeImageBlock(&second);
    FreeImageBlock(&boxes);
}

TEST(ImageScalingTest, BoxesOfOtherSizes)
{
    RecordPtr white(NewBilevelImage(10, 10));
    std::memset(white->pixels, 0, static_cast<std::size_t>(10 * white->stride));
    SetImageXDpi(white.get(), 300);
    ImageRecord grey{};
    ASSERT_EQ(ScaleBilevelToGrey(&grey, white.get(), 3, 3), kImageOk);
    // The resolution is carried over as it is, not reduced along with the width.
    EXPECT_EQ(GetImageXDpi(&grey), 300);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetImageRow(&grey, y)[x], 255);
    }
    FreeImageBlock(&grey);
    // Columns 0, 3, 6 and 10: the last box is four wide. A black column 9
    // gives it 3 of 4 clear pixels a row.
    for (int y = 0; y < 10; ++y)
        GetImageRow(white.get(), y)[1] = 0x40;
    ASSERT_EQ(ScaleBilevelToGrey(&grey, white.get(), 3, 3), kImageOk);
    // The box's height cancels out: over three rows it has 9 clear pixels of 12, and 9 * 255 / 12
    // is 191 just as 3 * 255 / 4 is.
    EXPECT_EQ(GetImageRow(&grey, 0)[2], 3 * 255 / 4);
    EXPECT_EQ(GetImageRow(&grey, 0)[1], 255);
    FreeImageBlock(&grey);
    // Enlarging: every target pixel has a box of at least one pixel.
    ASSERT_EQ(ScaleBilevelToGrey(&grey, white.get(), 25, 23), kImageOk);
    // Target column 24 starts at source column 24 * 10 / 25 = 9, the black one.
    EXPECT_EQ(GetImageRow(&grey, 22)[24], 0);
    EXPECT_EQ(GetImageRow(&grey, 22)[0], 255);
    FreeImageBlock(&grey);
    EXPECT_EQ(ScaleBilevelToGrey(&grey, white.get(), 0, 3), kImageBadArgument);
}

TEST(ImageScalingTest, ScaleBilevelBinarisesTheScaledPage)
{
    RecordPtr page(test::NewRenderedPageBilevel(100));
    const int width = GetImageWidth(page.get()) / 3;
    const int height = GetImageHeight(page.get()) / 3;
    RecordPtr small(ScaleBilevel(page.get(), width, height, 128));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(GetImageKind(small.get()), kImageBilevel);
    EXPECT_EQ(GetImageWidth(small.get()), width);
    ImageRecord grey{};
    ASSERT_EQ(ScaleBilevelToGrey(&grey, page.get(), width, height), kImageOk);
    for (int y = 0; y < height; y += 7) {
        for (int x = 0; x < width; x += 5) {
            // The leftmost pixel is the byte's high bit, and a set bit stands for a grey below the
            // threshold of 128. Steps of 5 columns move the sample to another bit position each
            // time.
            const bool set = (GetImageRow(small.get(), y)[x / 8] & (0x80 >> (x % 8))) != 0;
            ASSERT_EQ(set, GetImageRow(&grey, y)[x] < 128);
        }
    }
    FreeImageBlock(&grey);
    EXPECT_EQ(ScaleBilevel(page.get(), 0, 1, 128), nullptr);
}

} // namespace
} // namespace ov
