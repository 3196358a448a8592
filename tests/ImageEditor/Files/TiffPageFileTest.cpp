/*
 * Saves page records as TIFF files and loads them back, and feeds the loader files written with
 * libtiff, built by hand or damaged on purpose. A typical check lays out rows of known bytes,
 * writes them with WriteTiff, loads them with Load and compares kind, size, resolution and pixels
 * with the layout. The read cases share one test body and differ only in their table entry. The
 * fixture gives each test its own temporary folder, so file names may repeat between tests, but
 * within a test one path is often written several times and the order of the steps matters.
 */
#include "ImageEditor/Files/TiffPageFile.h"

#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/TestPages.h"
#include "ImageEditor/TestTiffFiles.h"
#include "LargestAllocation.h"
#include "UnprivilegedScope.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace ov {
namespace {

using test::RecordPtr;
using test::ShellPtr;

using test::LineBytes;
using test::PatternRows;
using test::STiffPageLayout;
using test::HandMadeTiff;
using test::WriteTiff;

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// with known bytes fails either way.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly cuts an existing file to nothing first, so the file holds these bytes alone
// afterwards. A write that takes fewer bytes than given counts as a failure.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Two records match when kind, size and the bytes that hold pixels agree; resolution is left to
// the caller. The bytes of a row are rounded up: 9 bilevel pixels give (9 + 7) / 8 = 2 bytes, so
// the 7 unused bits of the second byte are compared too, while padding bytes after it are not.
bool SamePixels(const ImageRecord* a, const ImageRecord* b)
{
    if (GetImageKind(a) != GetImageKind(b) || GetImageWidth(a) != GetImageWidth(b)
        || GetImageHeight(a) != GetImageHeight(b))
        return false;
    const int bytes = (GetImageWidth(a) * GetImageBitCount(a) + 7) / 8;
    for (int y = 0; y < GetImageHeight(a); ++y) {
        if (std::memcmp(GetImageRow(a, y), GetImageRow(b, y), static_cast<std::size_t>(bytes)) != 0)
            return false;
    }
    return true;
}

class TiffPageFileTest : public testing::Test {
protected:
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    // The pointer from constData() lives only as long as this array. As a temporary among a call's
    // arguments it lasts until the call is done; a pointer used over several statements needs the
    // array kept in a variable.
    static QByteArray Name(const QString& path) { return path.toUtf8(); }

    // A null result means that the file did not load. When the caller does not ask for the
    // compression a local variable takes it, so LoadImagePages is handed a real address either
    // way.
    ShellPtr Load(const QString& path, std::uint16_t* compression = nullptr)
    {
        std::uint16_t value = 0;
        return ShellPtr(LoadImagePages(Name(path).constData(), compression != nullptr ? compression : &value));
    }

    // Made anew for each test, since googletest builds a fresh fixture object every time, and
    // removed with its contents when the test ends.
    QTemporaryDir m_folder;
};

TEST_F(TiffPageFileTest, PagesRoundTripInEverySaveType)
{
    RecordPtr bilevel(test::NewTestPageBilevel({ 300, 203, 97, 12.0, 2, 0.0, 0.05, 3 }));
    RecordPtr grey(test::NewTestPageGrey({ 300, 203, 97, 12.0, 2, 0.0, 0.05, 4 }));
    struct Case {
        int saveType;
        std::uint16_t compression;
    };
    // Each compression comes up under two save type numbers, and the file must carry the same
    // compression tag for both.
    const Case cases[] = { { 1, COMPRESSION_NONE },         { 40, COMPRESSION_NONE },
                           { 4, COMPRESSION_CCITTFAX4 },    { 262184, COMPRESSION_CCITTFAX4 },
                           { 5, COMPRESSION_LZW },          { 524328, COMPRESSION_LZW },
                           { 32773, COMPRESSION_PACKBITS }, { 65576, COMPRESSION_PACKBITS } };
    // The form TIFF prescribes for a date: colons between year, month and day, one space, then the
    // time.
    const QRegularExpression dateTime(QStringLiteral("^\\d{4}:\\d\\d:\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveType);
        const bool group4 = c.compression == COMPRESSION_CCITTFAX4;
        const QString path = Path("round.tif");
        // The path still holds the file of the previous case. Without this the check that a
        // refused save leaves no file would fail on that older one.
        QFile::remove(path);
        ImageRecord* both[] = { bilevel.get(), grey.get() };
        if (group4) {
            // Group 4 codes black and white only, so one grey page makes the whole save fail and
            // not even the bilevel page is written. The bilevel page alone is then accepted.
            EXPECT_EQ(SaveImagePages(Name(path).constData(), both, 2, c.saveType), kImageBadArgument);
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_EQ(SaveImagePages(Name(path).constData(), both, 1, c.saveType), kImageOk);
        } else {
            ASSERT_EQ(SaveImagePages(Name(path).constData(), both, 2, c.saveType), kImageOk);
        }
        std::uint16_t compression = 0;
        ShellPtr pages = Load(path, &compression);
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(compression, c.compression);
        ASSERT_EQ(GetShellCount(pages.get()), group4 ? 1 : 2);
        EXPECT_TRUE(SamePixels(GetShellImage(pages.get(), 0), bilevel.get()));
        EXPECT_EQ(GetImageXDpi(GetShellImage(pages.get(), 0)), 300);
        EXPECT_EQ(GetImageYDpi(GetShellImage(pages.get(), 0)), 300);
        if (!group4) {
            EXPECT_TRUE(SamePixels(GetShellImage(pages.get(), 1), grey.get()));
        }

        // Opened with libtiff itself, so the tags are checked as they stand in the file and not as
        // the loader reports them.
        TIFF* tiff = TIFFOpen(Name(path).constData(), "r");
        ASSERT_NE(tiff, nullptr);
        for (int page = 0; page < (group4 ? 1 : 2); ++page) {
            // The starting values are ones no page here may have. TIFFGetField leaves its target
            // alone when a tag is absent, so a missing tag fails the comparisons below.
            std::uint16_t photometric = 9;
            std::uint16_t tagCompression = 0;
            float resolution = 0.0F;
            char* software = nullptr;
            char* stamp = nullptr;
            TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
            TIFFGetField(tiff, TIFFTAG_COMPRESSION, &tagCompression);
            TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &resolution);
            // libtiff owns the two strings and they are good only while this directory is current,
            // so they are compared before TIFFReadDirectory moves on.
            ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_SOFTWARE, &software), 1);
            ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_DATETIME, &stamp), 1);
            EXPECT_EQ(photometric, page == 0 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
            EXPECT_EQ(tagCompression, c.compression);
            EXPECT_EQ(resolution, 300.0F);
            EXPECT_STREQ(software, "TALVE");
            EXPECT_TRUE(dateTime.match(QString::fromLatin1(stamp)).hasMatch()) << stamp;
            EXPECT_EQ(TIFFIsTiled(tiff), 0);
            // Moves to the next page. After the last one there is nothing to move to, and the
            // result does not matter because the loop ends.
            TIFFReadDirectory(tiff);
        }
        TIFFClose(tiff);
    }
}

// The refused calls come first, while the path is still free, so that the check for a missing file
// covers them. The later saves that succeed go to the same path and replace one another.
TEST_F(TiffPageFileTest, SaveTypesOutsideTheTableWriteNothing)
{
    RecordPtr page(test::NewClearBilevel(10, 10));
    ImageRecord* pages[] = { page.get() };
    const QString path = Path("none.tif");
    EXPECT_EQ(SaveImagePages(Name(path).constData(), pages, 1, 2), kImageBadArgument);
    EXPECT_EQ(SaveImagePages(nullptr, pages, 1, 1), kImageBadArgument);
    EXPECT_EQ(SaveImagePages(Name(path).constData(), nullptr, 1, 1), kImageBadArgument);
    EXPECT_FALSE(QFile::exists(path));
    // The bitmap save type writes the first page as a bitmap.
    ASSERT_EQ(SaveImagePages(Name(path).constData(), pages, 1, kSaveBitmap), kImageOk);
    // BM opens every Windows bitmap. The path ends in .tif, so the save type and not the name
    // decides the format.
    EXPECT_TRUE(ReadFile(path).startsWith("BM"));
    // Colour pages are left out of a multi-page file.
    ImageRecord colour{};
    ASSERT_EQ(CreateImage(&colour, 2, 2, kImageRgb), kImageOk);
    // The colour page stands first, so a single loaded page shows that it was passed over and the
    // page behind it still written.
    ImageRecord* mixed[] = { &colour, page.get() };
    ASSERT_EQ(SaveImagePages(Name(path).constData(), mixed, 2, kSaveTiffPackBits), kImageOk);
    ShellPtr loaded = Load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetShellCount(loaded.get()), 1);
    // With a single page there is nothing left to write once colour is ruled out, so here it is an
    // error and not an omission.
    EXPECT_EQ(SaveImageTiff(Name(path).constData(), &colour, kSaveTiffNoneFlagged), kImageBadArgument);
    FreeImageBlock(&colour);
    // One page: 40 uncompressed, anything else CCITT group 4.
    ASSERT_EQ(SaveImageTiff(Name(path).constData(), page.get(), 7), kImageOk);
    // Starts at 0, which is no TIFF compression, so a load that leaves it untouched fails the
    // check.
    std::uint16_t compression = 0;
    loaded = Load(path, &compression);
    EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
}

// One file to write and what its first page must load as. Resolutions and check count only when
// the load should succeed, and an empty check leaves the pixels uncompared.
struct SReadCase {
    const char* name;
    std::vector<STiffPageLayout> pages;
    int kind; // -1: the file does not load
    int xDpi;
    int yDpi;
    std::function<void(const ImageRecord*)> check;
};

class TiffPageReadTest : public TiffPageFileTest, public testing::WithParamInterface<SReadCase> {};

// Byte i holds i x 37 + 1 cut to eight bits. The default layout has two bytes a row and four rows,
// so the bytes run 1, 38, 75, 112, 149, 186, 223, 4: all differ, and a swapped row or byte shows.
STiffPageLayout Bilevel(std::uint16_t photometric)
{
    STiffPageLayout page;
    page.photometric = photometric;
    page.rows = PatternRows(page, [](std::size_t i) { return static_cast<std::uint8_t>(i * 37 + 1); });
    return page;
}

// The sizes are set before PatternRows because it lays out the rows from the page it is given. The
// factor 7 is odd, so the at most 60 bytes of such a page all differ even after wrapping at 256.
STiffPageLayout Eight(std::uint16_t samples, std::uint16_t photometric, std::uint16_t planar = PLANARCONFIG_CONTIG)
{
    STiffPageLayout page;
    page.width = 5;
    page.height = 3;
    page.bits = 8;
    page.samples = samples;
    page.photometric = photometric;
    page.planar = planar;
    page.rows = PatternRows(page, [](std::size_t i) { return static_cast<std::uint8_t>(i * 7 + 2); });
    return page;
}

// A single blank row, as only the resolution is of interest. The width can be chosen because it
// takes part in the result when the unit is RESUNIT_NONE.
STiffPageLayout WithResolution(std::uint16_t unit, float x, float y, std::uint32_t width = 16)
{
    STiffPageLayout page;
    page.width = width;
    page.height = 1;
    page.unit = unit;
    page.xResolution = x;
    page.yResolution = y;
    page.rows = PatternRows(page, [](std::size_t) { return 0; });
    return page;
}

STiffPageLayout Sixteen()
{
    STiffPageLayout page = Eight(1, PHOTOMETRIC_MINISBLACK);
    page.bits = 16;
    // Sixteen-bit samples need twice the bytes: the 15 of the 5 by 3 page grow to 30, the added
    // ones zero. Only the size has to be right, since the page is to be refused.
    page.rows.resize(page.rows.size() * 2);
    return page;
}

// White-is-zero pages keep their bytes; black-is-zero pages have them inverted, so byte 2, which
// is 2 x 37 + 1 = 75, comes back as 180. Values per centimetre are multiplied by 2.54: 300 gives
// 762. Without an absolute unit the two values give a ratio: 2 to 1 on a width of 2400 becomes
// 1200 by 600, and a Y of 0 gives 600 both ways. Values such as 1e30 or 0.25 per inch give way to
// 200. The 16-bit page stands second, so one unreadable page fails the whole file.
const SReadCase kReadCases[] = {
    { "WhiteIsZero", { Bilevel(PHOTOMETRIC_MINISWHITE) }, kImageBilevel, 200, 200,
      [](const ImageRecord* page) { EXPECT_EQ(GetImageRow(page, 1)[0], static_cast<std::uint8_t>(2 * 37 + 1)); } },
    { "BlackIsZero", { Bilevel(PHOTOMETRIC_MINISBLACK) }, kImageBilevel, 200, 200,
      [](const ImageRecord* page) { EXPECT_EQ(GetImageRow(page, 1)[0], static_cast<std::uint8_t>(~(2 * 37 + 1))); } },
    { "Orientation4",
      { [] {
          STiffPageLayout page = Bilevel(PHOTOMETRIC_MINISWHITE);
          page.orientation = ORIENTATION_BOTLEFT;
          return page;
      }() },
      kImageBilevel, 200, 200,
      [](const ImageRecord* page) {
          // The last scanline is the top row.
          EXPECT_EQ(GetImageRow(page, 0)[0], static_cast<std::uint8_t>(6 * 37 + 1));
          // Row 3 comes from scanline 0, whose second byte is 38. The byte keeps its place in the
          // row, so the page is turned top to bottom and not mirrored.
          EXPECT_EQ(GetImageRow(page, 3)[1], static_cast<std::uint8_t>(1 * 37 + 1));
      } },
    { "Centimetres", { WithResolution(RESUNIT_CENTIMETER, 300.0F, 300.0F) }, kImageBilevel, 762, 762, nullptr },
    { "NoAbsoluteUnit", { WithResolution(RESUNIT_NONE, 2.0F, 1.0F, 2400) }, kImageBilevel, 1200, 600, nullptr },
    { "NoAbsoluteUnitWithoutY", { WithResolution(RESUNIT_NONE, 2.0F, 0.0F, 2400) }, kImageBilevel, 600, 600, nullptr },
    { "Inches", { WithResolution(RESUNIT_INCH, 300.0F, 150.0F) }, kImageBilevel, 300, 150, nullptr },
    { "AbsurdResolution", { WithResolution(RESUNIT_INCH, 1e30F, 0.25F) }, kImageBilevel, 200, 200, nullptr },
    { "Grey", { Eight(1, PHOTOMETRIC_MINISBLACK) }, kImageGrey, 200, 200,
      [](const ImageRecord* page) { EXPECT_EQ(GetImageRow(page, 2)[4], static_cast<std::uint8_t>(14 * 7 + 2)); } },
    { "PaletteIndexes", { Eight(1, PHOTOMETRIC_PALETTE) }, kImageGrey, 200, 200,
      [](const ImageRecord* page) { EXPECT_EQ(GetImageRow(page, 0)[1], 9); } },
    { "GreyAlpha", { Eight(2, PHOTOMETRIC_MINISBLACK) }, kImageGreyAlpha, 200, 200,
      [](const ImageRecord* page) { EXPECT_EQ(GetImageRow(page, 1)[3], static_cast<std::uint8_t>(13 * 7 + 2)); } },
    { "Rgb", { Eight(3, PHOTOMETRIC_RGB) }, kImageRgb, 200, 200,
      [](const ImageRecord* page) {
          // Samples stay in the file's order: red first.
          EXPECT_EQ(GetImageRow(page, 0)[0], 2);
          // Byte 2 was written as 2 x 7 + 2 = 16 and is the blue sample of the first pixel.
          EXPECT_EQ(GetImageRow(page, 0)[2], 16);
      } },
    { "RgbSeparatePlanes", { Eight(3, PHOTOMETRIC_RGB, PLANARCONFIG_SEPARATE) }, kImageRgb, 200, 200,
      [](const ImageRecord* page) {
          // Plane s, scanline y, byte k was written at (s x 3 + y) x 5 + k.
          EXPECT_EQ(GetImageRow(page, 1)[3 * 2 + 1], static_cast<std::uint8_t>(((1 * 3 + 1) * 5 + 2) * 7 + 2));
          // The last byte of the last plane: index (2 x 3 + 2) x 5 + 4 = 44, level 44 x 7 + 2 =
          // 310, cut to 54. It must land as the third sample of the last pixel.
          EXPECT_EQ(GetImageRow(page, 2)[3 * 4 + 2], static_cast<std::uint8_t>(((2 * 3 + 2) * 5 + 4) * 7 + 2));
      } },
    { "Rgba", { Eight(4, PHOTOMETRIC_RGB) }, kImageRgb32, 200, 200, nullptr },
    { "SixteenBitsFailTheFile", { Bilevel(PHOTOMETRIC_MINISWHITE), Sixteen() }, -1, 0, 0, nullptr },
    { "OneBitThreeSamples",
      { [] {
          // Three samples make a row longer than the one Bilevel filled, so the rows are built
          // again once samples is set.
          STiffPageLayout page = Bilevel(PHOTOMETRIC_RGB);
          page.samples = 3;
          page.rows = PatternRows(page, [](std::size_t) { return 0x55; });
          return page;
      }() },
      -1, 0, 0, nullptr },
};

TEST_P(TiffPageReadTest, ReadsPagesWrittenWithLibtiff)
{
    const SReadCase& c = GetParam();
    const QString path = Path("case.tif");
    ASSERT_TRUE(WriteTiff(path, c.pages));
    ShellPtr pages = Load(path);
    // A refusal gives no pages at all, even when an earlier page of the file is readable.
    if (c.kind < 0) {
        EXPECT_EQ(pages, nullptr);
        return;
    }
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(GetShellCount(pages.get()), static_cast<int>(c.pages.size()));
    // Only the first page is examined; of later pages the count alone is checked.
    const ImageRecord* page = GetShellImage(pages.get(), 0);
    EXPECT_EQ(GetImageKind(page), c.kind);
    EXPECT_EQ(GetImageWidth(page), static_cast<int>(c.pages[0].width));
    EXPECT_EQ(GetImageXDpi(page), c.xDpi);
    EXPECT_EQ(GetImageYDpi(page), c.yDpi);
    if (c.check)
        c.check(page);
}

// The entry's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores, as googletest demands.
INSTANTIATE_TEST_SUITE_P(Cases, TiffPageReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<SReadCase>& info) { return std::string(info.param.name); });

// Rows stored as horizontal differences (the predictor scanners use under
// LZW and Deflate) read back as the samples written, on every page of a
// file: one grey sample a pixel, three samples side by side or in planes.
TEST_F(TiffPageFileTest, DifferencedRowsReadBackSampleForSample)
{
    struct SCase {
        const char* name;
        std::uint16_t samples;
        std::uint16_t planar;
        std::uint16_t compression;
    };
    const SCase cases[] = {
        { "grey, LZW", 1, PLANARCONFIG_CONTIG, COMPRESSION_LZW },
        { "grey, Deflate", 1, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE },
        { "colour, LZW", 3, PLANARCONFIG_CONTIG, COMPRESSION_LZW },
        { "colour in planes, LZW", 3, PLANARCONFIG_SEPARATE, COMPRESSION_LZW },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<STiffPageLayout> pages(2);
        // The page index n is added to each level, so the two pages differ by one throughout and a
        // page returned twice would fail.
        for (std::size_t n = 0; n < pages.size(); ++n) {
            STiffPageLayout& page = pages[n];
            page.width = 37;
            page.height = 5;
            page.bits = 8;
            page.samples = c.samples;
            page.photometric = c.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
            page.planar = c.planar;
            page.compression = c.compression;
            // Each sample is stored as its difference from the same channel one pixel to the left.
            // The first grey levels 0, 38, 138, 44 are kept as 0, 38, 100, 162, and 138 + 162 =
            // 300 wraps back to 44. A loader that skipped the summing would return the
            // differences.
            page.predictor = PREDICTOR_HORIZONTAL;
            // Levels that jump about, so that the sums wrap past 255.
            page.rows = PatternRows(page, [n](std::size_t i) { return static_cast<std::uint8_t>(i * i * 31 + i * 7 + n); });
        }
        const QString path = Path("differenced.tif");
        ASSERT_TRUE(WriteTiff(path, pages));
        ShellPtr loaded = Load(path);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(GetShellCount(loaded.get()), 2);
        for (int n = 0; n < 2; ++n) {
            const STiffPageLayout& page = pages[std::size_t(n)];
            const ImageRecord* record = GetShellImage(loaded.get(), n);
            const std::uint32_t lineBytes = LineBytes(page);
            for (std::uint32_t y = 0; y < page.height; ++y) {
                const std::uint8_t* row = GetImageRow(record, static_cast<int>(y));
                for (std::uint32_t k = 0; k < page.width * page.samples; ++k) {
                    // A loaded row holds its samples side by side, so k splits into channel k %
                    // samples and pixel k / samples. In planes with 37 bytes a line, row 1 and k =
                    // 4 mean channel 1, pixel 1, which was written at (1 x 5 + 1) x 37 + 1 = 223.
                    const std::uint32_t plane = k % page.samples;
                    const std::size_t at = c.planar == PLANARCONFIG_SEPARATE
                                               ? (plane * page.height + y) * lineBytes + k / page.samples
                                               : y * lineBytes + k;
                    // An ASSERT, so that the first wrong sample ends the test instead of reporting
                    // every sample after it.
                    ASSERT_EQ(row[k], page.rows[at]) << "page " << n + 1 << ", row " << y << ", sample " << k;
                }
            }
        }
    }
}

TEST_F(TiffPageFileTest, RenderedScorePagesReadBackBitForBit)
{
    for (bool bilevel : { true, false }) {
        SCOPED_TRACE(bilevel);
        RecordPtr page(bilevel ? test::NewRenderedPageBilevel(100) : test::NewRenderedPageGrey(100));
        STiffPageLayout layout;
        layout.width = static_cast<std::uint32_t>(GetImageWidth(page.get()));
        layout.height = static_cast<std::uint32_t>(GetImageHeight(page.get()));
        layout.bits = bilevel ? 1 : 8;
        layout.photometric = bilevel ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
        // Group 4 takes only bilevel rows, so the grey page goes through LZW.
        layout.compression = bilevel ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW;
        layout.unit = RESUNIT_INCH;
        layout.xResolution = 100.0F;
        layout.yResolution = 100.0F;
        const std::uint32_t lineBytes = LineBytes(layout);
        // Copied row by row, because a record's rows may carry padding that the file's rows do not
        // have.
        for (std::uint32_t y = 0; y < layout.height; ++y) {
            const std::uint8_t* row = GetImageRow(page.get(), static_cast<int>(y));
            layout.rows.insert(layout.rows.end(), row, row + lineBytes);
        }
        const QString path = Path("rendered.tif");
        ASSERT_TRUE(WriteTiff(path, { layout }));
        ShellPtr pages = Load(path);
        ASSERT_NE(pages, nullptr);
        EXPECT_TRUE(SamePixels(GetShellImage(pages.get(), 0), page.get()));
        EXPECT_EQ(GetImageXDpi(GetShellImage(pages.get(), 0)), 100);
    }
    // The shared page files of the other suites read back as drawn.
    ShellPtr grey = Load(test::RenderedPageTiff(100, false));
    // Drawn again here, so the comparison relies on the drawing giving the same pixels each time
    // for the same argument.
    RecordPtr drawn(test::NewRenderedPageGrey(100));
    ASSERT_NE(grey, nullptr);
    EXPECT_TRUE(SamePixels(GetShellImage(grey.get(), 0), drawn.get()));
}

TEST_F(TiffPageFileTest, BilevelLoadsBinariseGreyAndColourPages)
{
    STiffPageLayout grey = Eight(1, PHOTOMETRIC_MINISBLACK);
    grey.rows = PatternRows(grey, [](std::size_t i) { return static_cast<std::uint8_t>(i % 2 == 0 ? 10 : 240); });
    STiffPageLayout rgb = Eight(3, PHOTOMETRIC_RGB);
    // i / 3 is the pixel number, so the three samples of a pixel are equal and the pixels
    // alternate between black and white.
    rgb.rows = PatternRows(rgb, [](std::size_t i) { return static_cast<std::uint8_t>((i / 3) % 2 == 0 ? 0 : 255); });
    const QString path = Path("mixed.tif");
    ASSERT_TRUE(WriteTiff(path, { Bilevel(PHOTOMETRIC_MINISWHITE), grey, rgb }));
    std::uint16_t compression = 0;
    ShellPtr pages(LoadImagePagesBilevel(Name(path).constData(), false, &compression));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(GetShellCount(pages.get()), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GetImageKind(GetShellImage(pages.get(), i)), kImageBilevel);
    // Dark pixels are set: 10 in grey, black in colour.
    EXPECT_EQ(GetImageRow(GetShellImage(pages.get(), 1), 0)[0] & 0xF8, 0xA8);
    // Pixels 0, 2 and 4 of the five are dark, which gives the bits 10101, or 0xA8 with the first
    // pixel in the highest bit. The mask 0xF8 drops the three bits past the width.
    EXPECT_EQ(GetImageRow(GetShellImage(pages.get(), 2), 0)[0] & 0xF8, 0xA8);
    ShellPtr tiffOnly(LoadTiffPagesBilevel(Name(path).constData(), false));
    ASSERT_NE(tiffOnly, nullptr);
    EXPECT_EQ(GetShellCount(tiffOnly.get()), 3);
}

// Reading and moving on are separate steps: ReadTiffPage takes the current page, NextTIFFImage
// goes to the next, and ReadTiffPages takes everything from the current page to the end.
TEST_F(TiffPageFileTest, HandlesReadInOrderAndRefuseTheOtherMode)
{
    const QString path = Path("two.tif");
    ASSERT_TRUE(WriteTiff(path, { Bilevel(PHOTOMETRIC_MINISWHITE), Eight(1, PHOTOMETRIC_MINISBLACK) }));
    STiffHandle* reader = OpenTiffRead(Name(path).constData());
    ASSERT_NE(reader, nullptr);
    // COMPRESSION_NONE is 1, so a call that sets nothing is caught.
    std::uint16_t compression = 9;
    GetTiffCompression(reader, &compression);
    EXPECT_EQ(compression, COMPRESSION_NONE);
    ImageRecord page{};
    ASSERT_EQ(ReadTiffPage(reader, &page), kImageOk);
    EXPECT_EQ(GetImageKind(&page), kImageBilevel);
    // The record itself is on the stack, so only its pixel block is released.
    FreeImageBlock(&page);
    // 1 means that there was another page and it is now the current one. Reading the first page
    // did not move the handle, or this call would find nothing left.
    EXPECT_EQ(NextTIFFImage(reader), 1);
    // One page and not two: the first was read before and does not come back.
    ShellPtr rest(ReadTiffPages(reader));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(GetShellCount(rest.get()), 1);
    EXPECT_EQ(GetImageKind(GetShellImage(rest.get(), 0)), kImageGrey);
    EXPECT_EQ(NextTIFFImage(reader), 0);
    EXPECT_EQ(CloseTiff(reader), kImageOk);

    STiffHandle* writer = OpenTiffWrite(Name(Path("new.tif")).constData());
    ASSERT_NE(writer, nullptr);
    // A handle opened for writing answers with an error code, which callers must tell apart from 1
    // for moved and 0 for no more pages.
    EXPECT_EQ(NextTIFFImage(writer), kImageBadArgument);
    RecordPtr bilevel(test::NewRandomBilevel(9, 9, 1));
    ASSERT_EQ(CompressTIFF(GetTiffFile(writer), bilevel.get(), COMPRESSION_PACKBITS), kImageOk);
    // Closing completes the file, so it has to come before the load below.
    EXPECT_EQ(CloseTiff(writer), kImageOk);
    ShellPtr written = Load(Path("new.tif"));
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(SamePixels(GetShellImage(written.get(), 0), bilevel.get()));
    // Names are UTF-8.
    const QString accented = m_folder.filePath(QStringLiteral("Partitur \u00e9t\u00e9 \u266b.tif"));
    // Path() reads its argument as Latin-1, which has no musical note, so the accented name above
    // is built from the folder directly.
    ImageRecord* one[] = { bilevel.get() };
    ASSERT_EQ(SaveImagePages(Name(accented).constData(), one, 1, kSaveTiffLzw), kImageOk);
    EXPECT_TRUE(QFile::exists(accented));
    EXPECT_NE(Load(accented), nullptr);
    EXPECT_EQ(OpenTiffRead(Name(Path("missing.tif")).constData()), nullptr);
    EXPECT_EQ(Load(Path("missing.tif")), nullptr);
}

TEST_F(TiffPageFileTest, HostileFilesFailCleanly)
{
    // Half of a real file.
    RecordPtr page(test::NewRandomBilevel(300, 200, 9));
    ImageRecord* pages[] = { page.get() };
    const QString whole = Path("whole.tif");
    ASSERT_EQ(SaveImagePages(Name(whole).constData(), pages, 1, kSaveTiffNone), kImageOk);
    const QByteArray bytes = ReadFile(whole);
    const QString half = Path("half.tif");
    ASSERT_TRUE(WriteFile(half, bytes.left(bytes.size() / 2)));
    EXPECT_EQ(Load(half), nullptr);
    // Uncompressed, a row of 300 pixels takes 38 bytes, so 200 bytes do not hold even six of the
    // 200 rows.
    ASSERT_TRUE(WriteFile(half, bytes.left(200)));
    EXPECT_EQ(Load(half), nullptr);

    // Sizes past the caps, and rows the file does not hold.
    const QString claim = Path("claim.tif");
    ASSERT_TRUE(WriteFile(claim, HandMadeTiff(100000, 100000, COMPRESSION_CCITTFAX4, 16)));
    EXPECT_EQ(Load(claim), nullptr);
    ASSERT_TRUE(WriteFile(claim, HandMadeTiff(30000, 30000, COMPRESSION_NONE, 16)));
    EXPECT_EQ(Load(claim), nullptr);
    // The counterpart to the refusals: 16 by 2 pixels at one bit need 2 x 2 = 4 bytes, just what
    // the file holds. That it loads shows the hand-made form is readable and the sizes caused the
    // failures above.
    ASSERT_TRUE(WriteFile(claim, HandMadeTiff(16, 2, COMPRESSION_NONE, 4)));
    EXPECT_NE(Load(claim), nullptr);

    // Resolutions that are no numbers.
    for (float resolution : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.0F }) {
        ASSERT_TRUE(WriteFile(claim, HandMadeTiff(16, 2, COMPRESSION_NONE, 4, &resolution)));
        ShellPtr odd = Load(claim);
        ASSERT_NE(odd, nullptr);
        // The resolution falls back to 200 and the page still loads.
        EXPECT_EQ(GetImageXDpi(GetShellImage(odd.get(), 0)), 200);
    }

    // A directory whose next directory is itself.
    ASSERT_TRUE(WriteFile(claim, HandMadeTiff(16, 2, COMPRESSION_NONE, 4)));
    QByteArray loop = ReadFile(claim);
    // Where the offset of the next directory stands: 8 bytes of file header, 2 for the entry count
    // and nine entries of 12 bytes make 118.
    const int next = 8 + 2 + 9 * 12;
    // The directory starts at 8, right behind the header. The offset is little-endian and was 0
    // for no more pages, so changing its lowest byte is enough to point the directory at itself.
    loop[next] = 8;
    const QString looped = Path("loop.tif");
    ASSERT_TRUE(WriteFile(looped, loop));
    ShellPtr loaded = Load(looped);
    ASSERT_NE(loaded, nullptr);
    // The page is delivered once, and the load ends instead of going round.
    EXPECT_EQ(GetShellCount(loaded.get()), 1);
}

// A page asked for alone is reached through the directories: a first page
// that cannot be read keeps its own reason and does not stop the intact
// second one from loading, and a page past the last is named.
TEST_F(TiffPageFileTest, APageAskedForAloneLoadsWhateverThePagesBeforeItHold)
{
    STiffPageLayout intact{};
    intact.width = 24;
    intact.height = 6;
    intact.bits = 8;
    intact.photometric = PHOTOMETRIC_MINISBLACK;
    intact.compression = COMPRESSION_LZW;
    intact.rows = PatternRows(intact, [](std::size_t i) { return static_cast<std::uint8_t>(i * 7); });
    // Four-bit samples halve the row, 24 pixels in 12 bytes, so the rows are built again. The
    // deflated copy below keeps the rows of the intact page, since only the way they are stored
    // changes.
    STiffPageLayout fourBits = intact;
    fourBits.bits = 4;
    fourBits.compression = COMPRESSION_NONE;
    fourBits.rows = PatternRows(fourBits, [](std::size_t i) { return static_cast<std::uint8_t>(i); });
    STiffPageLayout deflated = intact;
    deflated.compression = COMPRESSION_ADOBE_DEFLATE;
    struct SCase {
        const char* name;
        STiffPageLayout first;
        bool spoilStrip;
        const char* reason;
    };
    const SCase cases[] = {
        { "a first page of 4-bit samples", fourBits, false,
          "page 1 is not black and white, grey or colour as this program reads them (4-bit samples, 1 a pixel)" },
        { "a first page whose compressed strip is broken", deflated, true,
          "it is cut short or damaged: row 1 of page 1 cannot be read" },
    };
    const QString path = Path("pages.tif");
    // Kept in a variable because its pointer is used by many calls.
    const QByteArray name = Name(path);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTiff(path, { c.first, intact }));
        if (c.spoilStrip) {
            TIFF* tiff = TIFFOpen(name.constData(), "r");
            ASSERT_NE(tiff, nullptr);
            // TIFFOpen stands at the first directory, so strip 0 is the one of page 1. Place and
            // length are read before closing, and the file is changed only afterwards.
            const auto offset = static_cast<int>(TIFFGetStrileOffset(tiff, 0));
            const auto bytes = static_cast<int>(TIFFGetStrileByteCount(tiff, 0));
            TIFFClose(tiff);
            QByteArray file = ReadFile(path);
            // The same number of bytes goes back in, so the second page and both directories stay
            // where their offsets say. 0xFF cannot begin a zlib stream, so decoding fails at the
            // first row.
            file.replace(offset, bytes, QByteArray(bytes, '\xFF'));
            ASSERT_TRUE(WriteFile(path, file));
        }
        std::uint16_t compression = 0;
        // Pages are counted from 1 here, unlike the indexes of GetShellImage.
        EXPECT_EQ(ShellPtr(LoadImagePage(name.constData(), &compression, 1)), nullptr);
        EXPECT_EQ(GetPageFileFault(), QLatin1String(c.reason));
        EXPECT_EQ(Load(path), nullptr);
        EXPECT_EQ(GetPageFileFault(), QLatin1String(c.reason));

        // Page 2 is the intact one in both cases. The load must also wipe the reason left by the
        // failed calls before it, as the empty fault text shows.
        ShellPtr second(LoadImagePage(name.constData(), &compression, 2));
        ASSERT_NE(second, nullptr) << GetPageFileFault().toStdString();
        EXPECT_TRUE(GetPageFileFault().isEmpty());
        ASSERT_EQ(GetShellCount(second.get()), 1);
        // The compression reported belongs to the page asked for: the first page is uncompressed
        // or deflated, never LZW.
        EXPECT_EQ(compression, COMPRESSION_LZW);
        const ImageRecord* page = GetShellImage(second.get(), 0);
        ASSERT_EQ(GetImageKind(page), kImageGrey);
        ASSERT_EQ(GetImageWidth(page), 24);
        ASSERT_EQ(GetImageHeight(page), 6);
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(std::memcmp(GetImageRow(page, y), intact.rows.data() + 24 * y, 24), 0) << "row " << y;

        EXPECT_EQ(ShellPtr(LoadImagePage(name.constData(), &compression, 3)), nullptr);
        EXPECT_EQ(GetPageFileFault(), QLatin1String("it has no page 3"));
    }
}

// A page that cannot give a row is refused before its claimed pixels are
// allocated: a compression libtiff has no codec for, a strip past the end
// of the file.
TEST_F(TiffPageFileTest, PagesThatCannotGiveARowAreRefusedBeforeTheyAreAllocated)
{
    constexpr std::uint16_t kUnknownCompression = 54321;
    constexpr std::uint32_t kFarPastTheEnd = 0x7FFFFF00;
    struct SCase {
        const char* name;
        std::uint16_t compression;
        std::uint32_t stripAt;
    };
    const SCase cases[] = {
        { "an unknown compression", kUnknownCompression, 0 },
        { "a PackBits strip past the end", COMPRESSION_PACKBITS, kFarPastTheEnd },
        { "a Group 4 strip past the end", COMPRESSION_CCITTFAX4, kFarPastTheEnd },
        { "both", kUnknownCompression, kFarPastTheEnd },
    };
    // Without a working measurement the limit below would hold for any loader, so the test stops
    // here instead of passing for nothing.
    ASSERT_TRUE(test::CLargestAllocation::IsMeasured());
    const QString path = Path("claim.tif");
    for (const SCase& c : cases) {
        // At one bit a pixel the page claims 3750 x 30000 = 112,500,000 bytes, while the file
        // holds 16 bytes of data.
        ASSERT_TRUE(WriteFile(path, HandMadeTiff(30000, 30000, c.compression, 16, nullptr, c.stripAt))) << c.name;
        STiffHandle* handle = OpenTiffRead(Name(path).constData());
        ASSERT_NE(handle, nullptr) << c.name;
        RecordPtr page(NewImageRecord());
        // Begun after the file is opened and the record made, so that it covers the check and the
        // read. Both must stay below 1 << 20, or 1,048,576 bytes, far under the claimed size.
        test::CLargestAllocation largest;
        EXPECT_EQ(CheckTiffPage(handle), kImageBadArgument) << c.name;
        EXPECT_EQ(ReadTiffPage(handle, page.get()), kImageBadArgument) << c.name;
        EXPECT_LT(largest.Get(), std::size_t(1) << 20) << c.name;
        CloseTiff(handle);
        EXPECT_EQ(Load(path), nullptr) << c.name;
    }
}

TEST_F(TiffPageFileTest, FailedSavesKeepTheOldFile)
{
    // Large enough to pass the size limit set further down: 2000 by 400 pixels are 100,000 bytes
    // uncompressed against 20,000 allowed.
    RecordPtr page(test::NewRandomBilevel(2000, 400, 5));
    ImageRecord* pages[] = { page.get() };
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/kept.tif");
    const QByteArray old("an old file that must stay as it is");
    ASSERT_TRUE(WriteFile(path, old));
    // A folder that takes no new file.
    ::chmod(m_folder.path().toUtf8().constData(), 0755);
    ::chmod(folder.toUtf8().constData(), 0555);
    {
        // Root may write to a folder whatever its mode, so the saves run without that right. The
        // outer folder was opened to 0755 because QTemporaryDir makes it for its owner alone.
        test::UnprivilegedScope user;
        EXPECT_EQ(SaveImagePages(Name(path).constData(), pages, 1, kSaveTiffLzw), kTiffWriteFailed);
        // The same failure has another code here: Group 4 saves report kImageNoMemory where the
        // others report kTiffWriteFailed, so callers cannot expect one code for all types.
        EXPECT_EQ(SaveImagePages(Name(path).constData(), pages, 1, kSaveTiffGroup4), kImageNoMemory);
        EXPECT_EQ(SaveImageTiff(Name(path).constData(), page.get(), kSaveTiffNoneFlagged), kTiffWriteFailed);
    }
    EXPECT_EQ(ReadFile(path), old);
    ::chmod(folder.toUtf8().constData(), 0755);

    // A disk that fills half-way: the file size limit stops the writes.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the save can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // without special rights.
    small.rlim_cur = 20000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The status is kept and checked later, so that limit and signal handler are back in place
    // before googletest writes any output of its own.
    const int status = SaveImagePages(Name(path).constData(), pages, 1, kSaveTiffNone);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(status, kTiffWriteFailed);
    EXPECT_EQ(ReadFile(path), old);
    // The old file is alone in the folder, so the broken save left no partial file beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{ QStringLiteral("kept.tif") });
    // And a save that succeeds replaces it.
    ASSERT_EQ(SaveImagePages(Name(path).constData(), pages, 1, kSaveTiffNone), kImageOk);
    EXPECT_NE(ReadFile(path), old);
}

} // namespace
} // namespace ov
