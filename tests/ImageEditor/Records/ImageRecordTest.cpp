/*
 * Covers the image record itself: its memory layout, size caps, cropping, copying, resolution,
 * filling and transform, and the list that holds several records. Most tests create a record,
 * write pixels or table bytes straight into its block, run one operation and compare the outcome
 * byte by byte or bit by bit. CreateImage and NewBilevelImage take the height before the width,
 * whereas the rectangle functions take x, y, width, height. A record on the stack owns a heap
 * block that FreeImageBlock releases, unless AddImage has handed it to a list. Refusals are
 * checked for their status and often for what they leave untouched.
 */
#include "ImageEditor/Records/ImageRecord.h"

#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/TestPages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace ov {
namespace {

using test::RecordPtr;



TEST(ImageRecordTest, CreateImageLaysOutEachKind)
{
    struct Case {
        int kind;
        int bits;
        int headerBytes;
        int strideOfWidth9;
        int colours;
    };
    // Header bytes are the 40-byte info header plus four per table entry: 40 + 2 * 4 = 48 for
    // bilevel, 40 + 256 * 4 = 1064 for grey. Strides round up to four bytes: nine 4-bit pixels
    // need 5 bytes and take 8, nine 24-bit pixels need 27 and take 28.
    const Case cases[] = {
        { kImageBilevel, 1, 48, 4, 2 },      { kImageGrey, 8, 1064, 12, 256 }, { kImageRgb, 24, 40, 28, 0 },
        { kImageGrey16Levels, 4, 104, 8, 16 }, { kImageRgb32, 32, 40, 36, 0 },   { kImageGreyAlpha, 16, 1064, 20, 256 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ImageRecord record{};
        ASSERT_EQ(CreateImage(&record, 3, 9, c.kind), kImageOk);
        EXPECT_EQ(GetImageKind(&record), c.kind);
        EXPECT_EQ(GetImageBitCount(&record), c.bits);
        EXPECT_EQ(record.pixels - record.block, c.headerBytes);
        EXPECT_EQ(record.stride, c.strideOfWidth9);
        // Rows are stored bottom-up, so stepping down the picture moves back in memory. With three
        // rows the top one lies two strides above pixels, and row 2 is pixels itself.
        EXPECT_EQ(GetImageRowStep(&record), -c.strideOfWidth9);
        EXPECT_EQ(record.topRow, record.pixels + 2 * c.strideOfWidth9);
        EXPECT_EQ(GetImageRow(&record, 2), record.pixels);
        EXPECT_EQ(GetImageColorCount(&record), c.colours);
        EXPECT_EQ(GetImageXDpi(&record), 200);
        EXPECT_EQ(GetImageYDpi(&record), 200);
        EXPECT_EQ(GetImageWidth(&record), 9);
        EXPECT_EQ(GetImageHeight(&record), 3);
        FreeImageBlock(&record);
        EXPECT_EQ(record.block, nullptr);
    }
    ImageRecord record{};
    EXPECT_EQ(CreateImage(&record, 3, 9, 5), kImageBadArgument);
    // After the refusal the kind getter answers with an error status instead of a kind.
    EXPECT_EQ(GetImageKind(&record), kImageBadArgument);
}

TEST(ImageRecordTest, ColourTablesOfNewRecords)
{
    // Entry 0 is white and entry 1 black, so a set bit means black in a bilevel record.
    RecordPtr bilevel(NewBilevelImage(1, 1));
    const std::uint8_t white[4] = { 255, 255, 255, 0 };
    const std::uint8_t black[4] = { 0, 0, 0, 0 };
    EXPECT_EQ(std::memcmp(GetImageColorTable(bilevel.get()), white, 4), 0);
    EXPECT_EQ(std::memcmp(GetImageColorTable(bilevel.get()) + 4, black, 4), 0);
    ImageRecord sixteen{};
    ASSERT_EQ(CreateImage(&sixteen, 1, 1, kImageGrey16Levels), kImageOk);
    EXPECT_EQ(GetImageColorTable(&sixteen)[4 * 15], 255);
    // Sixteen levels are spread evenly over 0 to 255 in steps of 17. Entry 3 is 3 * 17 = 51, read
    // here from its second byte.
    EXPECT_EQ(GetImageColorTable(&sixteen)[4 * 3 + 1], 51);
    FreeImageBlock(&sixteen);
}

TEST(ImageRecordTest, SizesOutsideTheCapsAreRefusedBeforeAllocating)
{
    struct Case {
        int width;
        int height;
        int kind;
        int status;
    };
    const Case cases[] = {
        { 0, 10, kImageBilevel, kImageBadArgument },
        { 10, 0, kImageGrey, kImageBadArgument },
        { -3, 5, kImageGrey, kImageBadArgument },
        { kImageMaxSide + 1, 1, kImageBilevel, kImageNoMemory },
        { 1, kImageMaxSide + 1, kImageBilevel, kImageNoMemory },
        // 600 MB of grey and 3 GB of colour: past one block's cap.
        { 30000, 20000, kImageGrey, kImageNoMemory },
        { kImageMaxSide, kImageMaxSide, kImageRgb, kImageNoMemory },
        { 2147483647, 2147483647, kImageRgb32, kImageNoMemory },
    };
    // Sides of zero or less are bad arguments, while sides that are merely too large report lack
    // of memory. The largest int pair also requires the size to be computed without 32-bit
    // wrapping, or the product could pass as small.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ImageRecord record{};
        // The table lists width first, but the call wants height first.
        EXPECT_EQ(CreateImage(&record, c.height, c.width, c.kind), c.status);
        EXPECT_EQ(record.block, nullptr);
    }
    // The cap is inclusive: a side of exactly kImageMaxSide is accepted.
    ImageRecord widest{};
    EXPECT_EQ(CreateImage(&widest, 1, kImageMaxSide, kImageBilevel), kImageOk);
    FreeImageBlock(&widest);
}

TEST(ImageRecordTest, BilevelCropIsBitExactAtAnyX)
{
    RecordPtr source = test::NewRandomBilevel(45, 6, 7);
    // Starts 0 to 7 cover each bit shift within a byte, and 8 covers a move by a whole byte with
    // no shift.
    for (int x = 0; x < 9; ++x) {
        SCOPED_TRACE(x);
        ImageRecord crop{};
        ASSERT_EQ(CropImage(&crop, source.get(), x, 1, 45 - x, 4), kImageOk);
        ASSERT_EQ(GetImageWidth(&crop), 45 - x);
        for (int y = 0; y < 4; ++y) {
            // The crop starts at row 1 of the source, hence y + 1 on the source side.
            for (int column = 0; column < 45 - x; ++column)
                ASSERT_EQ(test::BitAt(&crop, column, y), test::BitAt(source.get(), x + column, y + 1));
            // No bit past the last pixel.
            for (int column = 45 - x; column < 8 * ((45 - x + 7) / 8); ++column)
                ASSERT_FALSE(test::BitAt(&crop, column, y));
        }
        FreeImageBlock(&crop);
    }
    ImageRecord crop{};
    ASSERT_EQ(CropImage(&crop, source.get(), 3, 0, 20, 1), kImageOk);
    const std::uint8_t* sourceRow = GetImageRow(source.get(), 0);
    // Starting at x = 3, the first crop byte joins the low five bits of one source byte with the
    // high three of the next. Source bytes 0x12 and 0xA0 would give 0x90 | 0x05 = 0x95.
    EXPECT_EQ(GetImageRow(&crop, 0)[0], static_cast<std::uint8_t>((sourceRow[0] << 3) | (sourceRow[1] >> 5)));
    // The offset takes source coordinates to crop coordinates: source column 3 becomes column 3 -
    // 3 = 0.
    EXPECT_DOUBLE_EQ(crop.offsetX, -3.0);
    FreeImageBlock(&crop);
}

TEST(ImageRecordTest, CropChecksItsRectangle)
{
    RecordPtr source(NewBilevelImage(10, 20));
    struct Case {
        int x, y, width, height;
    };
    // The source is 20 wide and 10 high, so 16 + 5 and 6 + 5 each pass an edge by one. In the last
    // case x + width would overflow an int, so a plain sum must not decide the check.
    const Case refused[] = { { -1, 0, 5, 5 }, { 0, -1, 5, 5 }, { 0, 0, 0, 5 }, { 0, 0, 5, 0 },
                             { 16, 0, 5, 5 }, { 0, 6, 5, 5 },  { 1, 1, 2147483647, 1 } };
    for (const Case& c : refused) {
        ImageRecord crop{};
        EXPECT_EQ(CropImage(&crop, source.get(), c.x, c.y, c.width, c.height), kImageBadArgument);
        EXPECT_EQ(crop.block, nullptr);
    }
    ImageRecord sixteen{};
    ASSERT_EQ(CreateImage(&sixteen, 4, 4, kImageGrey16Levels), kImageOk);
    ImageRecord crop{};
    EXPECT_EQ(CropImage(&crop, &sixteen, 0, 0, 2, 2), kImageBadArgument);
    FreeImageBlock(&sixteen);
}

TEST(ImageRecordTest, CopyImageRectIsCutAtTheEdges)
{
    ImageRecord grey{};
    ASSERT_EQ(CreateImage(&grey, 10, 20, kImageGrey), kImageOk);
    // Each pixel gets a value that tells its position, at most 10 * 9 + 19 = 109, so it fits a
    // byte and a shifted copy would show.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x)
            GetImageRow(&grey, y)[x] = static_cast<std::uint8_t>(10 * y + x);
    }
    SetImageXDpi(&grey, 300);
    // Unlike CropImage, this call shortens a rectangle that runs over the right or bottom edge: 20
    // - 15 leaves 5 columns and 10 - 8 leaves 2 rows. An origin outside the picture is still
    // refused, as the three calls at the end show.
    RecordPtr cut(CopyImageRect(&grey, 15, 8, 30, 30));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(GetImageWidth(cut.get()), 5);
    EXPECT_EQ(GetImageHeight(cut.get()), 2);
    EXPECT_EQ(GetImageRow(cut.get(), 1)[4], 10 * 9 + 19);
    EXPECT_EQ(GetImageXDpi(cut.get()), 300);
    EXPECT_EQ(CopyImageRect(&grey, 20, 0, 1, 1), nullptr);
    EXPECT_EQ(CopyImageRect(&grey, 0, 10, 1, 1), nullptr);
    EXPECT_EQ(CopyImageRect(&grey, -1, 0, 1, 1), nullptr);
    FreeImageBlock(&grey);
}

TEST(ImageRecordTest, OneChangedTableEntryMakesAPaletteRecordThatConversionsRefuse)
{
    ImageRecord record{};
    ASSERT_EQ(CreateImage(&record, 2, 3, kImagePalette), kImageOk);
    // A new palette record has the grey ramp and reads as grey.
    EXPECT_EQ(GetImageKind(&record), kImageGrey);
    // The kind is read from the table's contents. Zeroing one byte of entry 77 breaks the grey
    // ramp, and that alone turns the record into a palette picture.
    GetImageColorTable(&record)[4 * 77 + 1] = 0;
    EXPECT_EQ(GetImageKind(&record), kImagePalette);
    std::memset(record.pixels, 9, static_cast<std::size_t>(2 * record.stride));
    // The pointer is kept to prove that a failed conversion neither replaces nor frees the block.
    // The caller still owns a usable picture after the error.
    std::uint8_t* block = record.block;
    EXPECT_EQ(Invert(&record), kImageBadArgument);
    // The two conversions report a palette picture as kImageNoMemory, while Invert reports
    // kImageBadArgument. Callers cannot take the first status as a real shortage of memory.
    EXPECT_EQ(BinarizeImage(&record, 128), kImageNoMemory);
    EXPECT_EQ(ConvertToGrey(&record), kImageNoMemory);
    EXPECT_EQ(record.block, block);
    EXPECT_EQ(GetImageRow(&record, 1)[2], 9);
    FreeImageBlock(&record);
}

TEST(ImageRecordTest, CopyImageCopiesEverythingAndRoundsTheResolution)
{
    ImageRecord source{};
    ASSERT_EQ(CreateImage(&source, 3, 5, kImagePalette), kImageOk);
    GetImageColorTable(&source)[0] = 200;
    std::memset(source.pixels, 42, static_cast<std::size_t>(3 * source.stride));
    SetImageXPelsPerMeter(&source, 11811);
    SetImageYPelsPerMeter(&source, 3937);
    source.tag = 17;
    source.offsetX = 1.5;
    source.offsetY = -2.5;
    source.angle = 0.25;
    ImageRecord copy{};
    ASSERT_EQ(CopyImage(&copy, &source), kImageOk);
    EXPECT_EQ(GetImageKind(&copy), kImagePalette);
    EXPECT_EQ(GetImageColorTable(&copy)[0], 200);
    EXPECT_EQ(GetImageRow(&copy, 2)[4], 42);
    // The copy stores a whole multiple of 39. Integer division gives 11811 / 39 = 302, so the copy
    // holds 302 * 39 = 11778 and not 11811; 3937 becomes 3900 in the same way.
    EXPECT_EQ(GetImageXPelsPerMeter(&copy), 302 * 39);
    EXPECT_EQ(GetImageYPelsPerMeter(&copy), 100 * 39);
    EXPECT_EQ(copy.tag, 17);
    EXPECT_DOUBLE_EQ(copy.offsetX, 1.5);
    EXPECT_DOUBLE_EQ(copy.offsetY, -2.5);
    EXPECT_DOUBLE_EQ(copy.angle, 0.25);
    FreeImageBlock(&copy);
    FreeImageBlock(&source);
}

TEST(ImageRecordTest, ResolutionHelpers)
{
    RecordPtr record(NewBilevelImage(1, 1));
    SetImageXDpi(record.get(), 300);
    SetImageYDpi(record.get(), 600);
    // The setter on a record multiplies by 39, so 300 becomes 11700. The free helpers tested below
    // use the true inch and give 11811 for the same 300.
    EXPECT_EQ(GetImageXPelsPerMeter(record.get()), 11700);
    EXPECT_EQ(GetImageXDpi(record.get()), 300);
    EXPECT_EQ(GetImageYDpi(record.get()), 600);
    const struct {
        std::int32_t pelsPerMeter;
        int dpi;
    } cases[] = { { 11811, 300 }, { 3937, 100 }, { 7874, 200 }, { 23622, 600 }, { 2835, 72 } };
    for (const auto& c : cases) {
        EXPECT_EQ(DpiFromPelsPerMeter(c.pelsPerMeter), c.dpi);
        EXPECT_EQ(PelsPerMeterFromDpi(c.dpi), c.pelsPerMeter);
    }
    // Zero and negative densities both come back as 0, so 0 stands for an unknown resolution.
    EXPECT_EQ(DpiFromPelsPerMeter(0), 0);
    EXPECT_EQ(DpiFromPelsPerMeter(-5), 0);
    EXPECT_EQ(PelsPerMeterFromDpi(0), 0);
}

TEST(ImageRecordTest, FillImageRectClipsToThePicture)
{
    RecordPtr record(NewBilevelImage(5, 20));
    ASSERT_EQ(FillImageRect(record.get(), 0, 0, 20, 5, 0), kImageOk);
    // The arguments are x, y, width, height and the bit. Columns 3 to 11 and rows 1 to 2 are set,
    // and the earlier fill with 0 gives the rest a known value.
    ASSERT_EQ(FillImageRect(record.get(), 3, 1, 9, 2, 1), kImageOk);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(test::BitAt(record.get(), x, y), x >= 3 && x < 12 && y >= 1 && y < 3) << x << "," << y;
    }
    EXPECT_EQ(FillImageRect(record.get(), -100, -100, 1000, 1000, 1), kImageOk);
    EXPECT_DOUBLE_EQ(GetSetBitRatio(record.get()), 1.0);
    // A rectangle wholly outside the picture is a success that changes nothing, not an error.
    EXPECT_EQ(FillImageRect(record.get(), 30, 0, 5, 5, 0), kImageOk);
    ImageRecord grey{};
    ASSERT_EQ(CreateImage(&grey, 2, 2, kImageGrey), kImageOk);
    EXPECT_EQ(FillImageRect(&grey, 0, 0, 2, 2, 1), kImageNoMemory);
    FreeImageBlock(&grey);
}

TEST(ImageRecordTest, ComposedTransformFollowsTheFormula)
{
    ImageRecord a{};
    a.offsetX = 10.0;
    a.offsetY = 20.0;
    a.angle = 0.5;
    a.tag = 3;
    ImageRecord b{};
    const double phi = 0.3;
    // The old offset is turned by phi first and the shift is added afterwards; the angles simply
    // add, 0.5 + 0.3 = 0.8. Neither record has a block, so only the transform fields and the tag
    // take part.
    ComposeImageTransform(&a, &b, 4.0, -6.0, phi);
    EXPECT_DOUBLE_EQ(b.angle, 0.8);
    EXPECT_DOUBLE_EQ(b.offsetX, std::cos(phi) * 10.0 + std::sin(phi) * 20.0 + 4.0);
    EXPECT_DOUBLE_EQ(b.offsetY, std::cos(phi) * 20.0 - std::sin(phi) * 10.0 - 6.0);
    EXPECT_EQ(b.tag, 3);
    // Composing into the source itself reads the old values first.
    ComposeImageTransform(&a, &a, 4.0, -6.0, phi);
    EXPECT_DOUBLE_EQ(a.offsetX, b.offsetX);
    EXPECT_DOUBLE_EQ(a.offsetY, b.offsetY);
}

TEST(ImageRecordTest, ShellGrowsAndOwnsItsRecords)
{
    ImageShell* list = NewImageShell();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 130; ++i) {
        ImageRecord page{};
        ASSERT_EQ(CreateImage(&page, 1, i + 1, kImageBilevel), kImageOk);
        // The list takes over the block, which is why page goes out of scope without being freed.
        ASSERT_EQ(AddImage(list, &page), kImageOk);
    }
    EXPECT_EQ(GetShellCount(list), 130);
    // Room grows in larger steps than one page: 130 pages end in a capacity of 256.
    EXPECT_EQ(list->capacity, 256);
    EXPECT_EQ(GetImageWidth(GetShellImage(list, 129)), 130);
    FreeImageShell(list);
    FreeImageShell(nullptr);
}

// A record taken out of the list is the caller's: the list frees the
// others and leaves it alone.
TEST(ImageRecordTest, ARecordTakenOutOfTheShellIsNoLongerItsOwn)
{
    ImageShell* list = NewImageShell();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) {
        ImageRecord page{};
        ASSERT_EQ(CreateImage(&page, 1, i + 1, kImageBilevel), kImageOk);
        ASSERT_EQ(AddImage(list, &page), kImageOk);
    }
    ImageRecord* second = GetShellImage(list, 1);
    EXPECT_EQ(TakeShellImage(list, 1), second);
    // Taking a record leaves an empty slot at its index, so the later pages keep their numbers. A
    // second take of that slot gives null, as does an index outside the list.
    EXPECT_EQ(GetShellImage(list, 1), nullptr);
    EXPECT_EQ(TakeShellImage(list, 1), nullptr);
    EXPECT_EQ(TakeShellImage(list, 3), nullptr);
    EXPECT_EQ(TakeShellImage(list, -1), nullptr);
    EXPECT_EQ(TakeShellImage(nullptr, 0), nullptr);
    FreeImageShell(list);
    EXPECT_EQ(GetImageWidth(second), 2);
    // The record structure came from the list's own memory and not from the stack, so the whole
    // record is freed here and not just its block.
    FreeImageRecord(second);
}

TEST(ImageRecordTest, ShellRefusesPagesPastItsMemoryCap)
{
    ImageShell* list = NewImageShell();
    ImageRecord page{};
    ASSERT_EQ(CreateImage(&page, 1, 1, kImageBilevel), kImageOk);
    // A header claiming more rows than the list may hold in all; nothing of
    // that size is allocated.
    const std::int32_t stride = page.stride;
    page.stride = 1 << 30;
    // Byte 8 of the block is the lowest byte of biHeight, after the four-byte biSize and biWidth.
    page.block[8] = 3; // height 3: 3 GiB of rows
    EXPECT_EQ(AddImage(list, &page), kImageNoMemory);
    EXPECT_EQ(GetShellCount(list), 0);
    // A refused page stays with the caller. The true stride and height must be back before it is
    // added again, because the size is worked out from them.
    page.stride = stride;
    page.block[8] = 1;
    ASSERT_EQ(AddImage(list, &page), kImageOk);
    // 40 header bytes, 8 table bytes and one padded row of 4 make 52.
    EXPECT_EQ(GetImageBlockBytes(GetShellImage(list, 0)), 52);
    FreeImageShell(list);
}

} // namespace
} // namespace ov
