/*
 * Tests reading and writing of bitmap files against bytes laid out by hand. A test fills an
 * SBmpLayout, Bmp turns it into a complete file image, and that goes either to the parser in
 * memory or through a temporary file to the loaders. The checks cover pixel kind, inversion, row
 * order, resolution and the compression value reported next to the pages. Writing is tested the
 * other way round, with Qt's own reader as an independent judge. In the records row 0 is the top
 * of the picture, while a bitmap with a positive height stores its bottom row first.
 */
#include "ImageEditor/Files/BmpPageFile.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/TestPages.h"
#include "UnprivilegedScope.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

namespace ov {
namespace {

using test::RecordPtr;
using test::ShellPtr;

void Put32(QByteArray& bytes, std::int32_t value)
{
    // Low byte first, as bitmap headers require. The cast to unsigned lets negative values pass
    // through as their two's complement: -3 becomes FD FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
}

void Put16(QByteArray& bytes, std::uint16_t value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

// Describes one bitmap file; the defaults give a small one-bit page. Nothing ties the pixel bytes
// to width, height and depth, so a test can describe a file that contradicts itself.
struct SBmpLayout {
    int width = 8;
    // A negative height marks a file whose top row is stored first.
    int height = 2;
    int bits = 1;
    std::vector<std::uint32_t> table; // 0x00RRGGBB entries
    // Rows must already be padded to multiples of four bytes, as Bmp appends them unchanged.
    QByteArray pixels; // as stored
    std::int32_t compression = 0;
    // 300 dpi: 300 / 0.0254 = 11811 pixels per metre.
    std::int32_t pelsPerMeter = 11811;
};

QByteArray Bmp(const SBmpLayout& layout)
{
    const int tableBytes = 4 * static_cast<int>(layout.table.size());
    QByteArray bytes("BM");
    // 54 is the file header of 14 bytes plus the info header of 40. The total size lands at byte 2
    // and the pixel offset at byte 10, two places the tests patch or check later. With two table
    // entries the pixels start at 54 + 8 = 62.
    Put32(bytes, 54 + tableBytes + layout.pixels.size());
    Put32(bytes, 0);
    Put32(bytes, 54 + tableBytes);
    Put32(bytes, 40);
    Put32(bytes, layout.width);
    Put32(bytes, layout.height);
    Put16(bytes, 1);
    Put16(bytes, static_cast<std::uint16_t>(layout.bits));
    Put32(bytes, layout.compression);
    Put32(bytes, layout.pixels.size());
    Put32(bytes, layout.pelsPerMeter);
    Put32(bytes, layout.pelsPerMeter);
    // The number of table entries in use; it is 0 for a layout without a table, even at 8 bits.
    Put32(bytes, static_cast<std::int32_t>(layout.table.size()));
    Put32(bytes, 0);
    // Written low byte first, 0x00RRGGBB comes out as blue, green, red, zero, the order of a
    // bitmap's colour table.
    for (std::uint32_t entry : layout.table)
        Put32(bytes, static_cast<std::int32_t>(entry));
    return bytes + layout.pixels;
}

// Rows of `stride` bytes, bottom row first, byte i = i x 11 + 3.
QByteArray Rows(int stride, int height)
{
    QByteArray rows(stride * height, '\0');
    // As 11 is odd, the values do not repeat within 256 bytes, so a byte taken from a wrong row or
    // column shows up. With a stride of 4 the rows begin with 3, 47 and 91.
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<char>(i * 11 + 3);
    return rows;
}

std::vector<std::uint32_t> GreyRamp(bool rising)
{
    std::vector<std::uint32_t> table(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t level = rising ? i : 255 - i;
        // Copies the level into red, green and blue: 255 becomes 0xFFFFFF.
        table[i] = level * 0x010101;
    }
    return table;
}

// Supplies a temporary folder, removed with the fixture, and a parse call that wraps the result in
// an owning pointer.
class BmpPageTest : public testing::Test {
protected:
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

    ShellPtr Parse(const QByteArray& bytes, std::uint16_t& compression)
    {
        // Cleared first, so a value from an earlier parse cannot pass for this one's.
        compression = 0;
        return ShellPtr(ParseBmpPages(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size()), &compression));
    }

    QTemporaryDir m_folder;
};

TEST_F(BmpPageTest, ColourTablesDecideTheBits)
{
    struct Case {
        const char* name;
        int bits;
        std::vector<std::uint32_t> table;
        int kind;
        bool inverted;
    };
    // Records hold ink as set bits, so a one-bit table with black first needs its pixels
    // complemented and one with white first does not. A falling grey table is handled the same
    // way: index 3 means level 252, which is also the complement of 3. Eight bits without a table
    // are expected to come out like the falling ramp.
    const Case cases[] = {
        { "black, white", 1, { 0x000000, 0xFFFFFF }, kImageBilevel, true },
        { "white, black", 1, { 0xFFFFFF, 0x000000 }, kImageBilevel, false },
        { "rising grey", 8, GreyRamp(true), kImageGrey, false },
        { "falling grey", 8, GreyRamp(false), kImageGrey, true },
        { "no table", 8, {}, kImageGrey, true },
        { "colour", 24, {}, kImageRgb, false },
        { "colour with alpha", 32, {}, kImageRgb32, false },
        { "sixteen levels", 4, std::vector<std::uint32_t>(16, 0), kImageGrey16Levels, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SBmpLayout layout;
        layout.width = 9;
        layout.height = 3;
        layout.bits = c.bits;
        layout.table = c.table;
        // Row bits rounded up to whole 32-bit words. Nine pixels take 4 bytes at 1 bit, 8 at 4
        // bits, 12 at 8 bits, 28 at 24 bits and 36 at 32 bits, so all but the last include
        // padding.
        const int stride = ((9 * c.bits + 31) / 32) * 4;
        layout.pixels = Rows(stride, 3);
        std::uint16_t compression = 0;
        ShellPtr pages = Parse(Bmp(layout), compression);
        EXPECT_EQ(compression, kBmpLooked);
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(GetShellCount(pages.get()), 1);
        const ImageRecord* page = GetShellImage(pages.get(), 0);
        EXPECT_EQ(GetImageKind(page), c.kind);
        EXPECT_EQ(GetImageXDpi(page), 300);
        // The bottom row is stored first.
        const auto stored = static_cast<std::uint8_t>(0 * 11 + 3);
        const std::uint8_t expected = c.inverted ? static_cast<std::uint8_t>(~stored) : stored;
        // Row 2 is the lowest of three and so holds the first stored byte: 0x03 as it is, or 0xFC
        // when inverted.
        EXPECT_EQ(GetImageRow(page, 2)[0], expected);
    }
}

TEST_F(BmpPageTest, ColourPagesWithoutTableStartAfterTheHeaders)
{
    SBmpLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.bits = 24;
    // Two pixels of three bytes and two bytes of padding. The explicit length keeps the zero
    // bytes, at which a plain C string would end.
    layout.pixels = QByteArray("\x01\x02\x03\x04\x05\x06\0\0", 8);
    const QByteArray bytes = Bmp(layout);
    ASSERT_EQ(bytes[10], 54);
    std::uint16_t compression = 0;
    ShellPtr pages = Parse(bytes, compression);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(GetImageKind(GetShellImage(pages.get(), 0)), kImageRgb);
    // The last colour byte of the row; a reader that skipped a table here would find something
    // else in its place.
    EXPECT_EQ(GetImageRow(GetShellImage(pages.get(), 0), 0)[5], 6);
}

TEST_F(BmpPageTest, RefusedFilesAndTheirCompressionValues)
{
    SBmpLayout good;
    good.table = { 0xFFFFFF, 0 };
    good.pixels = Rows(4, 2);
    // The base for the damaged files: 54 bytes of headers, 8 of table and two rows of 4, 70 bytes
    // in all.
    const QByteArray valid = Bmp(good);
    struct Case {
        const char* name;
        QByteArray bytes;
        std::uint16_t compression;
    };
    SBmpLayout rle = good;
    rle.bits = 8;
    rle.compression = 1;
    SBmpLayout huge = good;
    // At one bit a row takes 12500 bytes, so these dimensions claim 1.25 GB of pixels where the
    // file has 8 bytes.
    huge.width = 100000;
    huge.height = 100000;
    SBmpLayout fifteen = good;
    fifteen.bits = 15;
    QByteArray badOffset = valid;
    // Byte 10 is the low byte of the pixel offset, 62 in the valid file; 20 points into the info
    // header.
    badOffset[10] = 20;
    QByteArray tooLong = valid;
    // Byte 2 is the low byte of the file size, so the header now claims 100 bytes where there are
    // 70.
    tooLong[2] = 100;
    const Case cases[] = {
        { "run-length", Bmp(rle), kBmpCompressed },
        { "short rows", valid.left(valid.size() - 3), kBmpLooked },
        { "headers only", valid.left(54), kBmpLooked },
        { "cut header", valid.left(30), kBmpLooked },
        { "huge", Bmp(huge), kBmpLooked },
        { "fifteen bits", Bmp(fifteen), kBmpLooked },
        { "pixels inside the header", badOffset, kBmpLooked },
        { "file size past the end", tooLong, kBmpLooked },
        { "not a bitmap", QByteArray("II*\0\x08\0\0\0", 8), kBmpLooked },
        { "empty", QByteArray(), kBmpLooked },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint16_t compression = 0;
        EXPECT_EQ(Parse(c.bytes, compression), nullptr);
        // A compressed bitmap is refused with a value of its own, which lets a caller name the
        // reason; the other refusals share kBmpLooked with files that load.
        EXPECT_EQ(compression, c.compression);
    }
    std::uint16_t compression = 0;
    // The undamaged file loads, so each refusal above comes from the change made to it.
    EXPECT_NE(Parse(valid, compression), nullptr);
}

TEST_F(BmpPageTest, FilesOnDiskAndTheLoaders)
{
    SBmpLayout rle;
    rle.bits = 8;
    rle.compression = 1;
    rle.pixels = Rows(8, 2);
    QFile file(Path("rle.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bmp(rle));
    file.close();
    // 7 is just a marker that shows whether the loader wrote to the variable at all.
    std::uint16_t compression = 7;
    EXPECT_EQ(LoadBmpPages(Path("rle.bmp").toUtf8().constData(), &compression), nullptr);
    EXPECT_EQ(compression, kBmpCompressed);
    compression = 7;
    EXPECT_EQ(LoadImagePages(Path("rle.bmp").toUtf8().constData(), &compression), nullptr);
    EXPECT_EQ(compression, kBmpCompressed);
    compression = 7;
    EXPECT_EQ(LoadBmpPages(Path("missing.bmp").toUtf8().constData(), &compression), nullptr);
    // A file that cannot be opened leaves the caller's value untouched, unlike one that was read
    // and refused.
    EXPECT_EQ(compression, 7);
    // A TIFF file is looked at and refused by the bitmap reader.
    const QString tiff = test::RenderedPageTiff(100, true);
    EXPECT_EQ(LoadBmpPages(tiff.toUtf8().constData(), &compression), nullptr);
    EXPECT_EQ(compression, kBmpLooked);

    SBmpLayout grey;
    grey.bits = 8;
    grey.table = GreyRamp(true);
    // Stored bottom row first: level 16 below, level 240 above, each row 16 bytes and so without
    // padding.
    grey.pixels = QByteArray(16, '\x10') + QByteArray(16, '\xF0');
    grey.width = 16;
    file.setFileName(Path("grey.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bmp(grey));
    file.close();
    ShellPtr bilevel(LoadBmpPagesBilevel(Path("grey.bmp").toUtf8().constData(), &compression));
    ASSERT_NE(bilevel, nullptr);
    const ImageRecord* page = GetShellImage(bilevel.get(), 0);
    EXPECT_EQ(GetImageKind(page), kImageBilevel);
    // The bottom row is dark.
    EXPECT_EQ(GetImageRow(page, 1)[0], 0xFF);
    EXPECT_EQ(GetImageRow(page, 0)[0], 0x00);
    ShellPtr same(LoadImagePagesBilevel(Path("grey.bmp").toUtf8().constData(), false, &compression));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(compression, kBmpLooked);
}

TEST_F(BmpPageTest, TopDownFilesAreTurnedBottomUp)
{
    SBmpLayout layout;
    // White first, so the pixels are not complemented and can be compared as stored.
    layout.table = { 0xFFFFFF, 0 };
    layout.height = -3;
    layout.pixels = Rows(4, 3);
    std::uint16_t compression = 0;
    ShellPtr pages = Parse(Bmp(layout), compression);
    ASSERT_NE(pages, nullptr);
    const ImageRecord* page = GetShellImage(pages.get(), 0);
    // The sign of the height only gives the row order; the record holds the plain count.
    EXPECT_EQ(GetImageHeight(page), 3);
    // Here the first stored row is the top one, so row 0 starts with byte 0 and row 2 with byte 8,
    // which is 91.
    EXPECT_EQ(GetImageRow(page, 0)[0], 3);
    EXPECT_EQ(GetImageRow(page, 2)[0], static_cast<std::uint8_t>(8 * 11 + 3));
}

TEST_F(BmpPageTest, WrittenFilesHaveTheLayoutAndReadBackInQt)
{
    RecordPtr bilevel(test::NewRandomBilevel(100, 10, 4));
    SetImageXDpi(bilevel.get(), 300);
    SetImageYDpi(bilevel.get(), 300);
    ImageRecord* pages[] = { bilevel.get() };
    const QString path = Path("page.bmp");
    ASSERT_EQ(SaveImagePages(path.toUtf8().constData(), pages, 1, kSaveBitmap), kImageOk);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // 100 one-bit pixels pad to 16 bytes a row; ten rows and the 62 bytes before them make 222.
    EXPECT_EQ(bytes.size(), 222);
    EXPECT_EQ(bytes[10], 62);

    RecordPtr grey(test::NewTestPageGrey({ 300, 41, 17, 6.0, 1, 0.0, 0.1, 2 }));
    ImageRecord rgb{};
    // Height comes before width: three rows of five pixels, 15 colour bytes padded to 16.
    ASSERT_EQ(CreateImage(&rgb, 3, 5, kImageRgb), kImageOk);
    for (int y = 0; y < 3; ++y) {
        for (int i = 0; i < rgb.stride; ++i)
            GetImageRow(&rgb, y)[i] = static_cast<std::uint8_t>(y * 40 + i * 3);
    }
    SetImageXDpi(&rgb, 150);
    SetImageYDpi(&rgb, 150);
    // One record of each kind goes through the same path, so each save also replaces the file
    // before it.
    const ImageRecord* records[] = { bilevel.get(), grey.get(), &rgb };
    for (const ImageRecord* record : records) {
        SCOPED_TRACE(GetImageKind(record));
        ImageRecord* one[] = { const_cast<ImageRecord*>(record) };
        ASSERT_EQ(SaveImagePages(path.toUtf8().constData(), one, 1, kSaveBitmap), kImageOk);
        QImageReader reader(path);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(image.width(), GetImageWidth(record));
        ASSERT_EQ(image.height(), GetImageHeight(record));
        EXPECT_EQ(image.dotsPerMeterX(), PelsPerMeterFromDpi(GetImageXDpi(record)));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const std::uint8_t* row = GetImageRow(record, y);
                QRgb expected = 0;
                switch (GetImageKind(record)) {
                // A set bit is ink and must appear black in Qt's picture.
                case kImageBilevel: expected = test::BitAt(record, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255); break;
                case kImageGrey: expected = qRgb(row[x], row[x], row[x]); break;
                // Colour pixels lie in memory as blue, green, red, hence the reversed indexes.
                default: expected = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
                }
                // The mask leaves out alpha, which the records do not carry.
                ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << "," << y;
            }
        }
        // And the program reads back what it wrote, with the resolution.
        std::uint16_t compression = 0;
        ShellPtr again(LoadBmpPages(path.toUtf8().constData(), &compression));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(GetImageXDpi(GetShellImage(again.get(), 0)), GetImageXDpi(record));
        // Compares just the bytes that hold pixels, 13 of the 16 in a bilevel row, since padding
        // need not survive the round trip.
        EXPECT_EQ(std::memcmp(GetImageRow(GetShellImage(again.get(), 0), 1), GetImageRow(record, 1),
                              static_cast<std::size_t>((GetImageWidth(record) * GetImageBitCount(record) + 7) / 8)),
                  0);
    }
    // This record is a local variable without an owning pointer, so its pixel block has to be
    // released by hand.
    FreeImageBlock(&rgb);
}

TEST_F(BmpPageTest, AFailedSaveKeepsTheOldFile)
{
    RecordPtr page(test::NewRandomBilevel(64, 64, 2));
    ImageShell* list = NewImageShell();
    ImageRecord copy{};
    // The list gets a copy, because the page itself is still freed by its RecordPtr.
    ASSERT_EQ(CopyImage(&copy, page.get()), kImageOk);
    ASSERT_EQ(AddImage(list, &copy), kImageOk);
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/kept.bmp");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    ::chmod(m_folder.path().toUtf8().constData(), 0755);
    ::chmod(folder.toUtf8().constData(), 0555);
    {
        // Mode 0555 forbids creating files in the folder, but permission bits do not hold back a
        // superuser, so the save runs inside this scope. The parent folder was opened to 0755
        // before, as a temporary folder is otherwise closed to other users.
        test::UnprivilegedScope user;
        EXPECT_EQ(SaveBmpFile(path.toUtf8().constData(), list), -2);
    }
    ::chmod(folder.toUtf8().constData(), 0755);
    // The folder is writable again by now, which the temporary folder's removal also needs.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
    old.close();
    ImageShell empty{};
    // An empty list is turned down as a bad argument, a different result from the -2 of the failed
    // write.
    EXPECT_EQ(SaveBmpFile(path.toUtf8().constData(), &empty), kImageBadArgument);
    FreeImageShell(list);
}

} // namespace
} // namespace ov
