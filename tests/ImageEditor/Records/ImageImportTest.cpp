/*
 * Checks how pictures from outside become image records: loose DIB headers with pixels, packed
 * DIBs in global memory, and QImages. The tests build tiny sources whose expected bytes can be
 * worked out by hand, convert them, and read the result back through the record getters.
 * GetImageRow counts from the top while a DIB stores its bottom row first, so row numbers in the
 * checks run against the order of the byte arrays. Refused input shows up as a null pointer, not
 * as a status code.
 */
#include "ImageEditor/Records/ImageImport.h"

#include "ImageEditor/Records/Image.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ov {
namespace {

using test::RecordPtr;

BITMAPINFOHEADER Header(int width, int height, int bits, std::uint32_t colours, std::int32_t pelsPerMeter)
{
    // The fields not set below stay zero, which for biCompression means BI_RGB, the uncompressed
    // form. A zero biSizeImage is allowed for that form.
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biXPelsPerMeter = pelsPerMeter;
    header.biYPelsPerMeter = pelsPerMeter;
    header.biClrUsed = colours;
    return header;
}

TEST(ImageImportTest, DibsFromHeaderAndPixels)
{
    const BITMAPINFOHEADER header = Header(8, 2, 1, 2, 11811);
    // Eight 1-bit pixels fill one byte, and DIB rows are padded to four, so these eight bytes are
    // two rows. 0x0F starts the bottom row, which is row 1 of the record.
    const std::uint8_t pixels[8] = { 0x0F, 0, 0, 0, 0xF0, 0, 0, 0 };
    const RGBQUAD blackFirst[2] = { { 0, 0, 0, 0 }, { 255, 255, 255, 0 } };
    RecordPtr plain(DibToImageRecord(&header, nullptr, pixels));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GetImageRow(plain.get(), 1)[0], 0x0F);
    // The header's fields are copied as they are.
    EXPECT_EQ(GetImageXPelsPerMeter(plain.get()), 11811);
    // Records use 0 for white. A table with black as entry 0 therefore flips the bits, 0x0F to
    // 0xF0, while the call without a table keeps them.
    RecordPtr inverted(DibToImageRecord(&header, blackFirst, pixels));
    ASSERT_NE(inverted, nullptr);
    EXPECT_EQ(GetImageRow(inverted.get(), 1)[0], 0xF0);
    EXPECT_EQ(DibToImageRecord(nullptr, nullptr, pixels), nullptr);
    EXPECT_EQ(DibToImageRecord(&header, nullptr, nullptr), nullptr);
    // Two bits per pixel match no record kind.
    const BITMAPINFOHEADER odd = Header(8, 2, 2, 0, 0);
    EXPECT_EQ(DibToImageRecord(&odd, nullptr, pixels), nullptr);
    // A negative height marks a top-down DIB, which this conversion refuses.
    const BITMAPINFOHEADER negative = Header(8, -2, 1, 0, 0);
    EXPECT_EQ(DibToImageRecord(&negative, nullptr, pixels), nullptr);

    // CImage's packed form: pixels after a two-entry table, no inversion.
    std::vector<std::uint8_t> packed(sizeof header + 8 + sizeof pixels);
    std::memcpy(packed.data(), &header, sizeof header);
    std::memcpy(packed.data() + sizeof header, blackFirst, 8);
    std::memcpy(packed.data() + sizeof header + 8, pixels, sizeof pixels);
    const CImage image(reinterpret_cast<const BITMAPINFOHEADER*>(packed.data()));
    ASSERT_FALSE(image.IsEmpty());
    // The last row stored is the top row.
    EXPECT_EQ(image.GetPixel(0, 0), 1);
    // The top row is the stored 0xF0, so pixels 0 to 3 are 1 and pixel 4 is 0. The row below it is
    // 0x0F, where pixel 4 is 1.
    EXPECT_EQ(image.GetPixel(4, 0), 0);
    EXPECT_EQ(image.GetPixel(4, 1), 1);
}

// Builds the header, colour table and pixels as one global block, with the table and pixels both
// passed in rest. A non-zero cut drops that many bytes from the end while the header still claims
// the full picture. The caller frees the handle.
HGLOBAL PackedDib(const BITMAPINFOHEADER& header, const std::vector<std::uint8_t>& rest, std::uint64_t cut = 0)
{
    const std::uint64_t size = sizeof header + rest.size() - cut;
    // A moveable block gives a handle, not an address, so it must be locked before the bytes are
    // written.
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(handle));
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + sizeof header, rest.data(), rest.size() - cut);
    GlobalUnlock(handle);
    return handle;
}

TEST(ImageImportTest, PackedDibsInGlobalMemory)
{
    // 32 bits, no colours: the first pixel is the first byte after the header.
    std::vector<std::uint8_t> pixels(2 * 2 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i + 1);
    HGLOBAL colour = PackedDib(Header(2, 2, 32, 0, 11811), pixels);
    RecordPtr record(PackedDibToImageRecord(colour));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetImageKind(record.get()), kImageRgb32);
    EXPECT_EQ(GetImageBits(record.get())[0], 1);
    EXPECT_EQ(GetImageXDpi(record.get()), 300);
    GlobalFree(colour);

    // 1 bit with black first is inverted; 8 bits keep their bytes.
    std::vector<std::uint8_t> bilevel = { 0, 0, 0, 0, 255, 255, 255, 0, 0x81, 0, 0, 0 };
    // A biClrUsed of 0 at 1 bit means a full table of two entries, so the pixel byte comes 8 bytes
    // after the header. Inverted, 0x81 becomes 0x7E.
    HGLOBAL blackFirst = PackedDib(Header(8, 1, 1, 0, 3937), bilevel);
    record.reset(PackedDibToImageRecord(blackFirst));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetImageBits(record.get())[0], 0x7E);
    EXPECT_EQ(GetImageXDpi(record.get()), 100);
    GlobalFree(blackFirst);
    // At 8 bits a zero biClrUsed stands for 256 entries of four bytes, which puts the only pixel
    // at offset 1024.
    std::vector<std::uint8_t> grey(1024 + 4, 0);
    grey[1024] = 0x42;
    HGLOBAL eight = PackedDib(Header(1, 1, 8, 0, 0), grey);
    record.reset(PackedDibToImageRecord(eight));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetImageBits(record.get())[0], 0x42);
    GlobalFree(eight);

    // A block shorter than its header says, a 16-bit picture, no block.
    HGLOBAL cut = PackedDib(Header(2, 2, 32, 0, 0), pixels, 1);
    // The header asks for 16 pixel bytes and the block holds 15.
    EXPECT_EQ(PackedDibToImageRecord(cut), nullptr);
    GlobalFree(cut);
    // The block is large enough here, 8 bytes needed and 16 present, so the depth alone causes the
    // refusal.
    HGLOBAL sixteen = PackedDib(Header(2, 2, 16, 0, 0), pixels);
    EXPECT_EQ(PackedDibToImageRecord(sixteen), nullptr);
    GlobalFree(sixteen);
    // 0x40000000 entries of four bytes are 2^32 bytes, which would wrap to 0 in 32-bit arithmetic
    // and make the table look empty.
    HGLOBAL many = PackedDib(Header(2, 2, 32, 0x40000000, 0), pixels);
    EXPECT_EQ(PackedDibToImageRecord(many), nullptr);
    GlobalFree(many);
    EXPECT_EQ(PackedDibToImageRecord(nullptr), nullptr);
}

TEST(ImageImportTest, QtImagesBecomeBottomUpRecords)
{
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(200);
    grey.setPixel(0, 0, qRgb(10, 10, 10));
    grey.setDotsPerMeterX(11811);
    grey.setDotsPerMeterY(23622);
    RecordPtr record(ImageFromQImage(grey));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetImageKind(record.get()), kImageGrey);
    EXPECT_EQ(GetImageRow(record.get(), 0)[0], 10);
    EXPECT_EQ(GetImageRow(record.get(), 1)[0], 200);
    EXPECT_EQ(GetImageXDpi(record.get()), 300);
    EXPECT_EQ(GetImageYDpi(record.get()), 600);

    // Qt's bilevel images: Qt's white-first table keeps the bits, a
    // black-first table inverts them, and the LSB-first layout is turned.
    QImage mono(10, 1, QImage::Format_Mono);
    mono.setColorTable({ qRgb(255, 255, 255), qRgb(0, 0, 0) });
    mono.fill(0);
    mono.setPixel(1, 0, 1);
    record.reset(ImageFromQImage(mono));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetImageRow(record.get(), 0)[0], 0x40);
    mono.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    record.reset(ImageFromQImage(mono));
    EXPECT_EQ(GetImageRow(record.get(), 0)[0], 0xBF);
    // The LSB-first copy holds pixel 1 in bit 1 rather than bit 6. Turning the bit order and
    // inverting for the black-first table must both happen to reach 0xBF.
    const QImage lsb = mono.convertToFormat(QImage::Format_MonoLSB);
    record.reset(ImageFromQImage(lsb));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetImageRow(record.get(), 0)[0], 0xBF);

    QImage colour(2, 1, QImage::Format_RGB32);
    colour.setPixel(0, 0, qRgb(1, 2, 3));
    record.reset(ImageFromQImage(colour));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetImageKind(record.get()), kImageRgb32);
    // The record stores blue first, so the byte is 3 and not the red value 1.
    EXPECT_EQ(GetImageRow(record.get(), 0)[0], 3);
    EXPECT_EQ(ImageFromQImage(QImage(2, 2, QImage::Format_RGBA64)), nullptr);
    EXPECT_EQ(ImageFromQImage(QImage()), nullptr);
}

} // namespace
} // namespace ov
