/*
 * Checks the conversions between page kinds on small records whose results can be worked out by
 * hand. GreyOf builds a grey page from a level function, and the same function then gives the
 * expected value of each pixel, so no stored images are needed. Bilevel pages hold eight pixels a
 * byte, the first in the highest bit, and a set bit is ink. The wide-row tests repeat the basic
 * ones on widths that are no multiple of eight, where unused bits and padding bytes count as well.
 * Records on the stack have their block freed by hand before they are filled again.
 */
#include "ImageEditor/Records/ImageConversion.h"

#include "ImageEditor/Records/ImageCImg.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"

// Leaves out CImg's window support, so no display library is needed. It takes effect only when
// defined before CImg.h is included.
#define cimg_display 0
#include <CImg.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace ov {
namespace {

using test::RecordPtr;

// A grey record whose pixel (x, y) is level(x, y).
RecordPtr GreyOf(int width, int height, const std::function<int(int, int)>& level)
{
    RecordPtr record(NewImageRecord());
    // CreateImage takes the height before the width, the reverse of GreyOf. EXPECT is used because
    // ASSERT returns without a value and does not compile in a function that has to return one.
    EXPECT_EQ(CreateImage(record.get(), height, width, kImageGrey), kImageOk);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            GetImageRow(record.get(), y)[x] = static_cast<std::uint8_t>(level(x, y));
    }
    return record;
}


TEST(ImageConversionTest, ThresholdOfTypicalHistograms)
{
    struct Case {
        const char* name;
        std::function<int(int, int)> level;
        int threshold;
    };
    // Pixels below the threshold become ink, which explains the numbers: 60 parts 40 from 200, and
    // 254 parts the single pixel of 250 from the 255 around it. Pages without such a split, or
    // with pure black and white alone, get 20.
    const Case cases[] = {
        { "one level", [](int, int) { return 100; }, 20 },
        { "black", [](int, int) { return 0; }, 20 },
        { "pure black and white", [](int x, int) { return x % 3 == 0 ? 0 : 255; }, 20 },
        { "half 40, half 200", [](int x, int) { return x < 8 ? 40 : 200; }, 60 },
        { "near white", [](int x, int y) { return x == 0 && y == 0 ? 250 : 255; }, 254 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordPtr grey = GreyOf(16, 9, c.level);
        EXPECT_EQ(ComputeGreyThreshold(grey.get()), c.threshold);
    }
    RecordPtr bilevel(NewBilevelImage(2, 2));
    // The returned int is either a threshold or an error code, so callers must check it before
    // use.
    EXPECT_EQ(ComputeGreyThreshold(bilevel.get()), kImageBadArgument);
}

// A range and not a number, since the exact threshold depends on how the page is drawn. At 254 or
// less, pure white paper stays clear.
TEST(ImageConversionTest, ThresholdOfARenderedPageSeparatesInkFromPaper)
{
    RecordPtr page(test::NewRenderedPageGrey(100));
    const int threshold = ComputeGreyThreshold(page.get());
    EXPECT_GT(threshold, 40);
    EXPECT_LE(threshold, 254);
}

TEST(ImageConversionTest, BinarizeSetsBitsBelowTheThreshold)
{
    // Column 4 holds 100, 101 and 102 in the three rows, so at threshold 101 only row 0 sets its
    // bit there: a level equal to the threshold counts as white. The highest level is 10 x 25 + 2
    // = 252, so nothing wraps.
    RecordPtr grey = GreyOf(11, 3, [](int x, int y) { return x * 25 + y; });
    SetImageXDpi(grey.get(), 300);
    ImageRecord bilevel{};
    ASSERT_EQ(BinarizeGrey(&bilevel, grey.get(), 101), kImageOk);
    EXPECT_EQ(GetImageKind(&bilevel), kImageBilevel);
    EXPECT_EQ(GetImageXDpi(&bilevel), 300);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(test::BitAt(&bilevel, x, y), x * 25 + y < 101) << x << "," << y;
        // Bits past the width and the padding stay clear.
        EXPECT_EQ(GetImageRow(&bilevel, y)[1] & 0x1F, 0);
        // Eleven pixels fill byte 0 and the top three bits of byte 1; byte 2 is already padding.
        EXPECT_EQ(GetImageRow(&bilevel, y)[2], 0);
    }
    FreeImageBlock(&bilevel);
    // Level 255 is never set at the highest threshold.
    RecordPtr white = GreyOf(8, 1, [](int, int) { return 255; });
    ASSERT_EQ(BinarizeGrey(&bilevel, white.get(), 254), kImageOk);
    EXPECT_EQ(GetImageRow(&bilevel, 0)[0], 0);
    FreeImageBlock(&bilevel);
}

// Rows of many bytes, of widths that end inside a byte and levels on both
// sides of the threshold: each bit is its pixel's, the padding stays clear,
// at thresholds in either half of the levels, at their ends and past them.
TEST(ImageConversionTest, BinarizeSetsEveryBitOfWideRowsByItsLevel)
{
    const auto level = [](int x, int y) { return (x * x * 13 + y * 71 + x) % 256; };
    // 127, 128 and 129 lie where a byte read as signed would change sign. 0 must set no bit and
    // 256 every bit, though 256 itself does not fit in a byte.
    for (const int threshold : { 100, 1, 127, 128, 129, 200, 255, 0, 256 })
    for (const int width : { 8, 77, 130 }) {
        SCOPED_TRACE(width);
        SCOPED_TRACE(threshold);
        RecordPtr grey = GreyOf(width, 3, level);
        ImageRecord bilevel{};
        ASSERT_EQ(BinarizeGrey(&bilevel, grey.get(), threshold), kImageOk);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(test::BitAt(&bilevel, x, y), level(x, y) < threshold) << x << ", " << y;
            const std::uint8_t* row = GetImageRow(&bilevel, y);
            // 77 pixels are 9 bytes and 5 bits, so byte 9 is masked with 0xFF >> 5 = 0x07. At a
            // multiple of eight this byte holds no pixels, and the padding loop covers it.
            if (width % 8 != 0)
                EXPECT_EQ(row[width / 8] & (0xFF >> (width % 8)), 0) << "bits past the width";
            for (int i = (width + 7) / 8; i < bilevel.stride; ++i)
                EXPECT_EQ(row[i], 0) << "padding " << i;
        }
        FreeImageBlock(&bilevel);
    }
}

// The levels of a rectangle, of every pixel or of every other row and
// column, are counted as one by one.
TEST(ImageConversionTest, GreyLevelsAreCountedOverTheRectangleAndStep)
{
    const auto level = [](int x, int y) { return (x * 37 + y * y * 11) % 256; };
    RecordPtr grey = GreyOf(23, 9, level);
    struct SCase {
        int left, top, right, bottom, step;
    };
    for (const SCase& c : { SCase{ 0, 0, 23, 9, 1 }, SCase{ 3, 1, 22, 8, 1 }, SCase{ 0, 0, 23, 9, 2 },
                            SCase{ 5, 2, 18, 9, 2 } }) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.top << " to " << c.right << ", " << c.bottom
                                        << " by " << c.step);
        std::array<long long, 256> expected{};
        // Right and bottom are not included, and the steps start at the rectangle's own corner.
        // From 5, 2 to 18, 9 by 2 that is columns 5 to 17 and rows 2 to 8, 7 x 4 = 28 pixels.
        for (int y = c.top; y < c.bottom; y += c.step) {
            for (int x = c.left; x < c.right; x += c.step)
                ++expected[std::size_t(level(x, y))];
        }
        EXPECT_EQ(CountGreyLevels(grey.get(), c.left, c.top, c.right, c.bottom, c.step), expected);
    }
}

TEST(ImageConversionTest, GreyConversionsOfEachKind)
{
    RecordPtr bilevel(NewBilevelImage(1, 10));
    // 0xA0 sets pixels 0 and 2, and 0x40 in the second byte sets pixel 9. Set bits become 0 and
    // clear bits 255.
    GetImageRow(bilevel.get(), 0)[0] = 0xA0;
    GetImageRow(bilevel.get(), 0)[1] = 0x40;
    ImageRecord grey{};
    ASSERT_EQ(BilevelToGrey(&grey, bilevel.get()), kImageOk);
    const std::uint8_t expected[10] = { 0, 255, 0, 255, 255, 255, 255, 255, 255, 0 };
    EXPECT_EQ(std::memcmp(GetImageRow(&grey, 0), expected, 10), 0);
    FreeImageBlock(&grey);

    ImageRecord rgb{};
    ASSERT_EQ(CreateImage(&rgb, 1, 2, kImageRgb), kImageOk);
    // The grey level is the plain average: 10 + 20 + 31 = 61, and a third of it gives 20. The
    // usual brightness weights would give 18.
    const std::uint8_t rgbPixels[6] = { 10, 20, 31, 255, 255, 255 };
    std::memcpy(rgb.pixels, rgbPixels, 6);
    ASSERT_EQ(RgbToGrey(&grey, &rgb), kImageOk);
    EXPECT_EQ(GetImageRow(&grey, 0)[0], 20);
    EXPECT_EQ(GetImageRow(&grey, 0)[1], 255);
    FreeImageBlock(&grey);
    EXPECT_EQ(Rgb32ToGrey(&grey, &rgb), kImageBadArgument);

    ImageRecord rgb32{};
    ASSERT_EQ(CreateImage(&rgb32, 1, 1, kImageRgb32), kImageOk);
    // The fourth byte is left out: (3 + 6 + 9) / 3 = 6, where an average of all four would be 23.
    // The record is converted in place.
    const std::uint8_t rgb32Pixel[4] = { 3, 6, 9, 77 };
    std::memcpy(rgb32.pixels, rgb32Pixel, 4);
    ASSERT_EQ(ConvertToGrey(&rgb32), kImageOk);
    EXPECT_EQ(GetImageKind(&rgb32), kImageGrey);
    EXPECT_EQ(GetImageRow(&rgb32, 0)[0], 6);
    FreeImageBlock(&rgb32);

    ImageRecord alpha{};
    ASSERT_EQ(CreateImage(&alpha, 1, 2, kImageGreyAlpha), kImageOk);
    // Level and alpha take turns, so the levels are 90 and 180 and only the first lies below 100.
    // The mask 0xC0 keeps the two pixels.
    const std::uint8_t alphaPixels[4] = { 90, 1, 180, 2 };
    std::memcpy(alpha.pixels, alphaPixels, 4);
    ASSERT_EQ(BinarizeImage(&alpha, 100), kImageOk);
    EXPECT_EQ(GetImageKind(&alpha), kImageBilevel);
    EXPECT_EQ(GetImageRow(&alpha, 0)[0] & 0xC0, 0x80);
    FreeImageBlock(&alpha);

    // The colour record is freed whatever happens.
    ImageRecord* fromRgb = RgbImageToGrey(NewImageRecord());
    EXPECT_EQ(fromRgb, nullptr);
    // Held by a plain pointer because RgbImageToGrey takes the record over and frees it; a
    // RecordPtr would free it a second time. The copy leaves rgb intact for its own release below.
    ImageRecord* heapRgb = NewImageRecord();
    ASSERT_EQ(CopyImage(heapRgb, &rgb), kImageOk);
    RecordPtr converted(RgbImageToGrey(heapRgb));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(GetImageRow(converted.get(), 0)[0], 20);
    FreeImageBlock(&rgb);
}

TEST(ImageConversionTest, InvertCoversGreyPixelsAndWholeBilevelRows)
{
    RecordPtr grey = GreyOf(3, 2, [](int x, int) { return x * 100; });
    ASSERT_EQ(Invert(grey.get()), kImageOk);
    EXPECT_EQ(GetImageRow(grey.get(), 1)[2], 55);
    RecordPtr bilevel(NewBilevelImage(2, 9));
    std::memset(bilevel->pixels, 0, static_cast<std::size_t>(2 * bilevel->stride));
    EXPECT_EQ(InvertImage(bilevel.get()), kImageOk);
    // The loop runs over the stride, so the bits past the ninth pixel and the padding must be
    // inverted too. Code that needs clear padding cannot rely on it after an inversion.
    for (int i = 0; i < bilevel->stride; ++i)
        EXPECT_EQ(GetImageRow(bilevel.get(), 0)[i], 0xFF);
    ImageRecord rgb{};
    ASSERT_EQ(CreateImage(&rgb, 1, 1, kImageRgb), kImageOk);
    // The two functions answer differently for colour: Invert refuses it, while InvertImage
    // reports success.
    EXPECT_EQ(Invert(&rgb), kImageBadArgument);
    EXPECT_EQ(InvertImage(&rgb), kImageOk);
    FreeImageBlock(&rgb);
}

// Rows of many bytes, of widths that end inside a byte: each grey pixel
// is its bit's level, and the inverted rows hold every byte's complement.
TEST(ImageConversionTest, WideRowsConvertAndInvertPixelForPixel)
{
    for (const int width : { 8, 77, 130 }) {
        SCOPED_TRACE(width);
        RecordPtr bilevel = test::NewRandomBilevel(width, 3, 11);
        ImageRecord grey{};
        ASSERT_EQ(BilevelToGrey(&grey, bilevel.get()), kImageOk);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(GetImageRow(&grey, y)[x], test::BitAt(bilevel.get(), x, y) ? 0 : 255) << x << ", " << y;
            for (int x = width; x < grey.stride; ++x)
                EXPECT_EQ(GetImageRow(&grey, y)[x], 0) << "padding " << x;
        }
        // Invert works in place, so the old levels are copied first.
        const std::vector<std::uint8_t> greyBefore(GetImageRow(&grey, 0), GetImageRow(&grey, 0) + width);
        ASSERT_EQ(Invert(&grey), kImageOk);
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(GetImageRow(&grey, 0)[x], 255 - greyBefore[std::size_t(x)]) << x;
        FreeImageBlock(&grey);

        // The copy takes the whole stride of the last row, so padding bytes are compared as well.
        const std::vector<std::uint8_t> bitsBefore(GetImageRow(bilevel.get(), 2),
                                                   GetImageRow(bilevel.get(), 2) + bilevel->stride);
        ASSERT_EQ(Invert(bilevel.get()), kImageOk);
        for (int i = 0; i < bilevel->stride; ++i)
            EXPECT_EQ(GetImageRow(bilevel.get(), 2)[i], static_cast<std::uint8_t>(~bitsBefore[std::size_t(i)])) << i;
    }
}

TEST(ImageConversionTest, SetBitRatioCountsWholeBytes)
{
    // Width 9: one byte a row counts; the ninth pixel is left out.
    RecordPtr record(NewBilevelImage(2, 9));
    std::memset(record->pixels, 0, static_cast<std::size_t>(2 * record->stride));
    GetImageRow(record.get(), 0)[0] = 0xF0;
    GetImageRow(record.get(), 0)[1] = 0x80;
    GetImageRow(record.get(), 1)[0] = 0x01;
    // Four bits of 0xF0 and one of 0x01 make 5 out of two whole bytes; the 0x80 of the ninth pixel
    // does not count.
    EXPECT_DOUBLE_EQ(GetSetBitRatio(record.get()), 5.0 / 16.0);
    RecordPtr narrow(NewBilevelImage(1, 3));
    // A row narrower than a byte still counts as one byte, and all of it: 0xE1 has three bits
    // inside the width and one beyond, which gives 4 of 8.
    GetImageRow(narrow.get(), 0)[0] = 0xE1;
    EXPECT_DOUBLE_EQ(GetSetBitRatio(narrow.get()), 4.0 / 8.0);
}

TEST(ImageConversionTest, GreyImageToCImgHoldsTheRowsFromTheTop)
{
    RecordPtr grey = GreyOf(5, 3, [](int x, int y) { return 10 * y + x; });
    const cimg_library::CImg<unsigned char> image = GreyImageToCImg(grey.get());
    ASSERT_EQ(image.width(), 5);
    ASSERT_EQ(image.height(), 3);
    ASSERT_EQ(image.spectrum(), 1);
    EXPECT_EQ(image(0, 0), 0);
    EXPECT_EQ(image(4, 2), 24);
    RecordPtr bilevel(NewBilevelImage(2, 2));
    // A record that is not grey gives an empty image, so callers have to test for that before
    // using pixels.
    EXPECT_TRUE(GreyImageToCImg(bilevel.get()).is_empty());
}

} // namespace
} // namespace ov
