#include "ImageEditor/Files/Gear.h"

#include "ImageEditor/Files/BmpPageFile.h"
#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageRotation.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/Records/ImageShift.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/FileException.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace ov {
namespace {

using test::RecordPtr;
using test::ShellPtr;

class GearTest : public testing::Test {
protected:
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    // A one-page TIFF file holding the record as it is (ink in set bits).
    std::string Save(const char* name, const ImageRecord* record)
    {
        const std::string path = Path(name).toStdString();
        EXPECT_EQ(SaveImageTiff(path.c_str(), record, kSaveTiffNoneFlagged), 0);
        return path;
    }

    QTemporaryDir m_folder;
};

// Rows of `width` pixels whose first `setBytes` bytes are all set.
RecordPtr PageWithSetBytes(int width, int height, int setBytes)
{
    RecordPtr page = test::NewClearBilevel(width, height);
    for (int y = 0; y < height; ++y)
        std::memset(GetImageRow(page.get(), y), 0xFF, static_cast<std::size_t>(setBytes));
    return page;
}

TEST_F(GearTest, LoadingNormalisesToPaperInSetBits)
{
    struct Case {
        int width;
        int setBytes; // or, for pages narrower than a byte, set pixels
        double ratioAfter;
    } cases[] = {
        { 80, 3, 0.7 },   // 30% set: inverted
        { 80, 5, 0.5 },   // exactly half: kept
        { 80, 8, 0.8 },   // majority set: kept
    };
    for (const Case& c : cases) {
        RecordPtr page = PageWithSetBytes(c.width, 20, c.setBytes);
        const std::string path = Save("page.tif", page.get());
        CGear holder;
        EXPECT_EQ(holder.LoadPage(path.c_str(), 1, false), 0);
        ASSERT_NE(holder.m_pPage, nullptr);
        EXPECT_DOUBLE_EQ(GetSetBitRatio(holder.m_pPage), c.ratioAfter) << c.setBytes;
        const std::uint8_t* colours = GetImageColorTable(holder.m_pPage);
        EXPECT_EQ(colours[0], 255);
        EXPECT_EQ(colours[4], 0);
        EXPECT_EQ(holder.m_imageRect, CRect(0, 0, c.width, 20));
        EXPECT_NE(holder.GetDisplayCopy(), nullptr);
    }
    // Five pixels wide: the whole first byte counts, padding included, so
    // three set pixels of five (3 of 8 bits) are a minority and inverted.
    RecordPtr narrow = test::NewClearBilevel(5, 4);
    for (int y = 0; y < 4; ++y)
        GetImageRow(narrow.get(), y)[0] = 0xE0;
    const std::string path = Save("narrow.tif", narrow.get());
    CGear holder;
    EXPECT_EQ(holder.LoadPage(path.c_str(), 1, false), 0);
    ASSERT_NE(holder.m_pPage, nullptr);
    EXPECT_EQ(GetImageRow(holder.m_pPage, 0)[0], 0x1F);
}

TEST_F(GearTest, PagesOutsideTheFileLeaveTheHolderEmpty)
{
    RecordPtr page = PageWithSetBytes(64, 8, 2);
    const std::string path = Save("one.tif", page.get());
    for (int number : { 0, 2 }) {
        CGear holder;
        EXPECT_EQ(holder.LoadPage(path.c_str(), number, false), kGearNoSuchPage);
        EXPECT_EQ(holder.m_pPage, nullptr);
        EXPECT_EQ(holder.m_nStatus, kGearNoSuchPage);
    }
    QFile junk(Path("junk.tif"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    CGear holder;
    EXPECT_EQ(holder.LoadPage(Path("junk.tif").toUtf8().constData(), 1, false), kGearNoPages);
    EXPECT_EQ(holder.LoadPage(nullptr, 1, false), -1);
    // An unopenable file raises its exception to the caller.
    bool raised = false;
    try {
        holder.LoadPage(Path("missing.tif").toUtf8().constData(), 1, false);
    } catch (CException* error) {
        raised = error->IsKindOf(RUNTIME_CLASS(CFileException));
        error->Delete();
    }
    EXPECT_TRUE(raised);
}

TEST_F(GearTest, FitToWindowCentresAndRoundsTheZoom)
{
    struct Case {
        int pageWidth, pageHeight, clientWidth, clientHeight;
        CRect display;
        int zoom;
    } cases[] = {
        { 1000, 2000, 300, 300, CRect(75, 0, 225, 300), 15 },
        { 1000, 1000, 157, 157, CRect(0, 0, 157, 157), 16 },
        { 400, 200, 200, 100, CRect(0, 0, 200, 100), 50 },
    };
    for (const Case& c : cases) {
        CGear holder;
        holder.m_pPage = test::NewClearBilevel(c.pageWidth, c.pageHeight).release();
        QWidget window;
        window.resize(c.clientWidth, c.clientHeight);
        CRect display;
        int zoom = 0;
        EXPECT_EQ(holder.FitToWindow(&window, &display, &zoom), 0);
        EXPECT_EQ(display, c.display);
        EXPECT_EQ(zoom, c.zoom);
        ASSERT_NE(holder.GetDisplayCopy(), nullptr);
        EXPECT_EQ(GetImageWidth(holder.GetDisplayCopy()), c.display.Width());
    }
    CGear empty;
    QWidget window;
    window.resize(100, 100);
    EXPECT_EQ(empty.FitToWindow(&window), -1);
}

TEST_F(GearTest, AThinLineSurvivesAnEighthSizeDisplayCopy)
{
    CGear holder;
    RecordPtr page = test::NewClearBilevel(800, 800);
    FillImageRect(page.get(), 0, 0, 800, 800, 1); // paper
    FillImageRect(page.get(), 0, 400, 800, 1, 0); // a one-pixel ink line
    holder.m_pPage = page.release();
    holder.m_nZoom = 100 / 8;
    holder.m_displayRect = CRect(0, 0, 100, 100);
    holder.MakeDisplayCopy();
    const ImageRecord* copy = holder.GetDisplayCopy();
    ASSERT_NE(copy, nullptr);
    // Rows are top-down in memory: row 50 (from the top of the picture)
    // is memory row 50.
    const std::uint8_t* line = copy->pixels + 50 * copy->stride;
    EXPECT_EQ(line[0], 0xFF);
    EXPECT_EQ(line[12], 0xFF); // the padding is complemented with the row
    EXPECT_EQ((copy->pixels + 10 * copy->stride)[0], 0x00);
}

TEST_F(GearTest, TheDisplayCopyShowsThePageAsHeldWhenAskedFor)
{
    RecordPtr page = PageWithSetBytes(64, 8, 8); // set bits, kept as paper
    const std::string path = Save("paper.tif", page.get());
    CGear holder;
    ASSERT_EQ(holder.LoadPage(path.c_str(), 1, false), 0);
    // Inked after the load, as an editing caller does, before anything
    // draws the page: the copy drawn is the page now held.
    FillImageRect(holder.m_pPage, 0, 0, 64, 8, 0);
    const ImageRecord* copy = holder.GetDisplayCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GetImageWidth(copy), 64);
    EXPECT_EQ(copy->pixels[0], 0xFF);
    EXPECT_EQ((copy->pixels + 7 * copy->stride)[7], 0xFF);
    // Paper again and turned: the turn renews the copy from the turned page.
    FillImageRect(holder.m_pPage, 0, 0, 64, 8, 1);
    ASSERT_EQ(holder.RotatePage(1.0, false), 0);
    copy = holder.GetDisplayCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ((copy->pixels + 4 * copy->stride)[4], 0x00);
    // Freed with the page, and none from an empty holder.
    holder.FreeImages();
    EXPECT_EQ(holder.GetDisplayCopy(), nullptr);
}

TEST_F(GearTest, SavePageWritesInkAsSetBitsAndAppends)
{
    CGear holder;
    RecordPtr page = PageWithSetBytes(64, 10, 6); // paper set, ink in the last 2 bytes
    holder.m_pPage = page.release();
    const std::string path = Path("saved.tif").toStdString();
    EXPECT_EQ(holder.SavePage(path.c_str(), kSaveTiffGroup4, 0), 0);
    EXPECT_EQ(GetImageRow(holder.m_pPage, 0)[0], 0xFF);
    std::uint16_t compression = 0;
    ShellPtr written(LoadImagePages(path.c_str(), &compression));
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(GetShellCount(written.get()), 1);
    EXPECT_EQ(GetImageRow(GetShellImage(written.get(), 0), 0)[0], 0x00);
    EXPECT_EQ(GetImageRow(GetShellImage(written.get(), 0), 0)[7], 0xFF);
    EXPECT_EQ(holder.SavePage(path.c_str(), kSaveTiffGroup4, 1), 0);
    int count = 0;
    EXPECT_EQ(GetPageCount(path.c_str(), &count), 0);
    EXPECT_EQ(count, 2);
    // A write that fails leaves the held page as it was.
    const std::string nowhere = Path("no/such/folder/page.tif").toStdString();
    EXPECT_EQ(holder.SavePage(nowhere.c_str(), kSaveTiffNoneFlagged, 0), -1);
    EXPECT_EQ(GetImageRow(holder.m_pPage, 0)[0], 0xFF);
    EXPECT_EQ(GetImageRow(holder.m_pPage, 0)[7], 0x00);
}

TEST_F(GearTest, GetPageCountOfACompressedBitmap)
{
    // A 4-bit run-length bitmap (compression 2), which the reader refuses.
    const unsigned char bmp[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 118, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 0, 2, 0, 0, 0,
    };
    QFile file(Path("rle.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    file.write(QByteArray(200, '\0'));
    file.close();
    int count = 7;
    EXPECT_EQ(GetPageCount(Path("rle.bmp").toUtf8().constData(), &count), kPageCountCompressedBitmap);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GetPageCount(Path("rle.bmp").toUtf8().constData(), nullptr), -1);
}

TEST_F(GearTest, HolderBasics)
{
    CGear holder;
    EXPECT_EQ(holder.SetColours(0, -1, -1), -1);
    EXPECT_EQ(holder.GetResolutionDpi(), 0.0);
    EXPECT_EQ(holder.GetPageSize(), CSize(0, 0));
    RecordPtr page = test::NewClearBilevel(30, 20);
    SetImageXDpi(page.get(), 300);
    EXPECT_EQ(holder.SetImage(page.get()), 0);
    EXPECT_EQ(holder.GetResolutionDpi(), 300.0);
    EXPECT_EQ(holder.GetPageSize(), CSize(30, 20));
    EXPECT_EQ(holder.SetColours(3, -1, 0x12345678), 0);
    EXPECT_EQ(holder.m_background, 0xFFFFFFu);
    EXPECT_EQ(holder.m_foreground, 0x345678u);
    CGear other;
    other.m_nZoom = 50;
    EXPECT_EQ(holder.CopyFrom(other), -1);
    EXPECT_EQ(holder.m_nZoom, 50);
    EXPECT_EQ(holder.GetPageSize(), CSize(30, 20)); // an empty source keeps the page
    EXPECT_EQ(other.CopyFrom(holder), 0);
    EXPECT_EQ(other.GetPageSize(), CSize(30, 20));
    EXPECT_EQ(DpiToPixelsPerMetre(300), 11811);
    int pair[2] = { -1, -1 };
    EXPECT_EQ(GetHeldImageInfo(other, pair), 1);
    EXPECT_EQ(pair[1], 20);
    EXPECT_EQ(IsPlainBilevel(other), 1);
}

// A record taken over is held itself, its block freed with the holder's.
TEST_F(GearTest, ATakenRecordIsHeldItself)
{
    CGear holder;
    ImageRecord* page = NewBilevelImage(20, 30);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(holder.TakeImage(page), 0);
    EXPECT_EQ(holder.m_pPage, page);
    EXPECT_EQ(holder.GetPageSize(), CSize(30, 20));
    EXPECT_EQ(holder.TakeImage(nullptr), -1);
    EXPECT_EQ(holder.m_pPage, nullptr);
}

TEST_F(GearTest, MakePageFromDibNormalises)
{
    // A 16 x 2 one-bit DIB whose pixels are mostly ink (set bits, entry 1
    // black).
    struct {
        BITMAPINFOHEADER header;
        std::uint8_t colours[8];
        std::uint8_t rows[8];
    } dib = {};
    dib.header.biSize = 40;
    dib.header.biWidth = 16;
    dib.header.biHeight = 2;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 1;
    const std::uint8_t colours[8] = { 255, 255, 255, 0, 0, 0, 0, 0 };
    std::memcpy(dib.colours, colours, 8);
    const std::uint8_t rows[8] = { 0xFF, 0x0F, 0, 0, 0xFF, 0x0F, 0, 0 };
    std::memcpy(dib.rows, rows, 8);
    ImageRecord* page = nullptr;
    ASSERT_EQ(MakePageFromDib(0, 0, &dib.header, &page), 0);
    RecordPtr owned(page);
    EXPECT_EQ(GetImageRow(page, 0)[0], 0xFF);
    EXPECT_EQ(MakePageFromDib(5, 9, nullptr, &page), 0);
    RecordPtr blank(page);
    EXPECT_EQ(GetImageWidth(page), 9);
    EXPECT_EQ(MakePageFromDib(5, 9, nullptr, nullptr), -1);
    dib.header.biWidth = 40000;
    EXPECT_EQ(MakePageFromDib(0, 0, &dib.header, &page), -1);
}

// One row or column of each depth, shifted both ways.
TEST_F(GearTest, ShiftImageRowAndColumnAtEachDepth)
{
    for (int bits : { 1, 4, 8, 24 }) {
        const int width = 10;
        const int stride = static_cast<int>(((width * bits + 31) / 32) * 4);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
        const int bytesPerPixel = bits / 8;
        auto pixel = [&](int x) -> unsigned {
            if (bits < 8)
                return (row[static_cast<std::size_t>(x * bits / 8)] >> (8 - bits - (x * bits) % 8)) & ((1u << bits) - 1);
            return row[static_cast<std::size_t>(x * bytesPerPixel)];
        };
        auto setPixel = [&](int x, unsigned v) {
            if (bits < 8) {
                const int shift = 8 - bits - (x * bits) % 8;
                auto& byte = row[static_cast<std::size_t>(x * bits / 8)];
                byte = static_cast<std::uint8_t>((byte & ~(((1u << bits) - 1) << shift)) | (v << shift));
            } else {
                std::memset(&row[static_cast<std::size_t>(x * bytesPerPixel)], static_cast<int>(v), bytesPerPixel);
            }
        };
        const unsigned mark = bits == 1 ? 0 : 5;
        const unsigned ground = bits == 1 ? 1 : 2;
        for (int x = 0; x < width; ++x)
            setPixel(x, x == 2 ? mark : ground);
        const std::uint32_t padding = RowPaddingMask(width, bits);
        ShiftImageRow(row.data(), width, bits, 3, padding);
        EXPECT_EQ(pixel(5), mark) << bits;
        const unsigned vacated = bits < 8 ? (1u << bits) - 1 : 0;
        EXPECT_EQ(pixel(0), vacated) << bits;
        std::uint32_t last = 0;
        std::memcpy(&last, &row[static_cast<std::size_t>(stride - 4)], 4);
        EXPECT_EQ(last & padding, bits < 8 ? padding : 0u) << bits;
        ShiftImageRow(row.data(), width, bits, -4, padding);
        EXPECT_EQ(pixel(1), mark) << bits;
        EXPECT_EQ(pixel(9), vacated) << bits;
        ShiftImageRow(row.data(), width, bits, -100, padding);
        EXPECT_EQ(pixel(1), vacated) << bits;

        // A column of 6 rows, pixel 2 of each row marked in row 1.
        const int rows = 6;
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(stride * rows), 0);
        auto at = [&](int y) { return picture.data() + y * stride; };
        std::vector<std::uint8_t> saved = row;
        for (int y = 0; y < rows; ++y) {
            row.assign(static_cast<std::size_t>(stride), 0);
            for (int x = 0; x < width; ++x)
                setPixel(x, y == 1 ? mark + 1 : ground);
            std::memcpy(at(y), row.data(), static_cast<std::size_t>(stride));
        }
        ShiftImageColumn(picture.data(), 2, bits, rows, stride, 2);
        auto columnPixel = [&](int y, int x) {
            std::memcpy(row.data(), at(y), static_cast<std::size_t>(stride));
            return pixel(x);
        };
        EXPECT_EQ(columnPixel(3, 2), mark + 1) << bits;
        EXPECT_EQ(columnPixel(1, 3), mark + 1) << bits; // other columns stay
        EXPECT_EQ(columnPixel(0, 2), vacated) << bits;
        ShiftImageColumn(picture.data(), 2, bits, rows, stride, -3);
        EXPECT_EQ(columnPixel(0, 2), mark + 1) << bits;
        EXPECT_EQ(columnPixel(5, 2), vacated) << bits;
    }
}

// Random rows and columns of every depth: a shifted row holds each pixel
// where a pixel-by-pixel move puts it (vacated pixels set below 8 bits, 0
// above), and a run of columns moved together ends as each column moved
// alone.
TEST_F(GearTest, ShiftedRowsAndRunsOfColumnsMoveEveryPixelAsOneByOne)
{
    std::mt19937 random(5);
    for (int bits : { 1, 2, 4, 8, 24 }) {
        for (int width : { 9, 37, 64, 101 }) {
            const int stride = static_cast<int>(((width * bits + 31) / 32) * 4);
            const unsigned vacated = bits < 8 ? (1u << bits) - 1 : 0;
            const auto pixel = [bits](const std::uint8_t* row, int x) -> unsigned {
                if (bits < 8)
                    return (row[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1u << bits) - 1);
                return row[x * (bits / 8)];
            };
            const std::uint32_t padding = RowPaddingMask(width, bits);
            for (int shift : { 1, -1, 3, -7, 8, -9, 17, -width + 1, width - 1, width, -width - 5 }) {
                SCOPED_TRACE(testing::Message() << bits << " bits, width " << width << ", shift " << shift);
                std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
                for (std::uint8_t& byte : row)
                    byte = static_cast<std::uint8_t>(random());
                const std::vector<std::uint8_t> before = row;
                ShiftImageRow(row.data(), width, bits, shift, padding);
                for (int x = 0; x < width; ++x) {
                    const int from = x - shift;
                    EXPECT_EQ(pixel(row.data(), x), from >= 0 && from < width ? pixel(before.data(), from) : vacated) << x;
                }
                std::uint32_t last = 0;
                std::memcpy(&last, row.data() + stride - 4, 4);
                EXPECT_EQ(last & padding, bits < 8 ? padding : 0u);

                const int rows = 23;
                std::vector<std::uint8_t> picture(static_cast<std::size_t>(stride * rows));
                for (std::uint8_t& byte : picture)
                    byte = static_cast<std::uint8_t>(random());
                std::vector<std::uint8_t> alone = picture;
                const int first = width / 5;
                const int count = width - first - width / 7;
                const int columnShift = shift % rows;
                ShiftImageColumns(picture.data(), first, count, bits, rows, stride, columnShift);
                for (int column = first; column < first + count; ++column)
                    ShiftImageColumn(alone.data(), column, bits, rows, stride, columnShift);
                EXPECT_EQ(picture, alone);
            }
        }
    }
}

// The row of the first staff line's top in the strip of 64 pixels at x,
// from row 250 on (the first staff of the rendered page lies at row 299 from
// x = 600 to 1400): the first row that is ink over 95% of the strip.
int FirstLineRow(const ImageRecord* held, int x)
{
    for (int y = 250; y < GetImageHeight(held); ++y) {
        int ink = 0;
        for (int i = 0; i < 64; ++i)
            ink += test::BitAt(held, x + i, y) ? 0 : 1;
        if (ink >= 61)
            return y;
    }
    return -1;
}

TEST_F(GearTest, ClipRotationTurnsASkewedRenderedPageLevel)
{
    RecordPtr page(test::NewRenderedPageBilevel(300));
    ImageRecord skewed = {};
    ASSERT_EQ(Rotate(&skewed, page.get(), 2.0), 0);
    CGear holder;
    holder.m_pPage = PutInShell(&skewed);
    NormaliseBilevel(holder.GetPageAddress());
    const int left = 600;
    const int right = 1400;
    EXPECT_GT(std::abs(FirstLineRow(holder.m_pPage, left) - FirstLineRow(holder.m_pPage, right)), 5);
    const CSize size = holder.GetPageSize();
    EXPECT_EQ(holder.RotatePage(2.0, false), 0);
    EXPECT_EQ(holder.GetPageSize(), size);
    const int leftRow = FirstLineRow(holder.m_pPage, left);
    const int rightRow = FirstLineRow(holder.m_pPage, right);
    ASSERT_GT(leftRow, 0);
    EXPECT_LE(std::abs(leftRow - rightRow), 2);
}

TEST_F(GearTest, ClipRotationTurnedBackGivesEveryInnerPixelBack)
{
    // Each shear moves whole rows or columns by a rounded amount; rounded to
    // the nearest pixel on both sides of the centre, turning back undoes
    // every shear exactly, so lines keep straight and unbroken through the
    // page centre (rounding toward zero tore them there by a pixel).
    CGear original;
    original.m_pPage = test::NewRenderedPageBilevel(300);
    NormaliseBilevel(original.GetPageAddress());
    const ImageRecord* straight = original.m_pPage;
    for (const double degrees : {0.6, -1.4}) {
        SCOPED_TRACE(degrees);
        CGear holder;
        holder.m_pPage = test::NewRenderedPageBilevel(300);
        NormaliseBilevel(holder.GetPageAddress());
        EXPECT_EQ(holder.RotatePage(degrees, false), 0);
        EXPECT_EQ(holder.RotatePage(-degrees, false), 0);
        // Away from the edges, where the turn pushed pixels out: bytes of
        // eight pixels from 104 on.
        const int margin = 104;
        const std::size_t bytes = std::size_t(GetImageWidth(straight) - 2 * margin) / 8;
        int differing = 0;
        for (int y = margin; y < GetImageHeight(straight) - margin; ++y) {
            differing += std::memcmp(GetImageRow(holder.m_pPage, y) + margin / 8, GetImageRow(straight, y) + margin / 8,
                                     bytes) != 0 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "rows differing";
    }
}

TEST_F(GearTest, ExpandRotationDropsTheFractionAndAddsPaper)
{
    CGear holder;
    RecordPtr page = test::NewClearBilevel(100, 50);
    FillImageRect(page.get(), 0, 0, 100, 50, 1);
    holder.m_pPage = page.release();
    EXPECT_EQ(holder.RotatePage(90.7, true), 0);
    EXPECT_EQ(holder.GetPageSize(), CSize(50, 100));
    EXPECT_DOUBLE_EQ(GetSetBitRatio(holder.m_pPage), 1.0);
    EXPECT_EQ(holder.RotatePage(10.0, true), 0);
    EXPECT_GT(holder.GetPageSize().cx, 50);
    // The corners the turn added are paper.
    EXPECT_TRUE(test::BitAt(holder.m_pPage, 0, 0));
}

} // namespace
} // namespace ov
