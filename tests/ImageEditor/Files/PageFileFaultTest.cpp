// Why a page file is refused: the page count and the loaders keep a reason
// naming what is wrong with the file (too large, cut short, not an image,
// more pages than an image document holds), a file of too many pages is
// refused before any page is decoded, and a bitmap page of every kind the
// image document opens is counted.

#include "ImageEditor/Files/PageFileFault.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/TestBitmapKinds.h"
#include "ImageEditor/TestPages.h"
#include "ImageEditor/TestTiffFiles.h"
#include "LargestAllocation.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace ov {
namespace {

// Blank Group 4 pages small enough to write quickly, large enough that a
// decoded one is the largest block a count could ask for.
constexpr std::uint32_t kBlankPageSide = 1000;

// The fixture gives a test its own temporary folder, which goes away with the fixture, so a file
// name used in one test cannot meet a file left by another.
class PageFileFaultTest : public testing::Test {
protected:
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    // True means the file opened and took the full byte count. Truncating matters because the
    // refusal cases write one after another to the same name, and a shorter case must not keep the
    // tail of a longer one.
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    // A file that cannot be opened gives the same empty array as an empty file, so callers check
    // the contents they get.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool WriteBlankPages(const QString& path, int count, bool bigTiff = false)
    {
        return test::WriteBlankPages(path, kBlankPageSide, kBlankPageSide, count, bigTiff);
    }

    QTemporaryDir m_folder;
};

TEST_F(PageFileFaultTest, AFileOfMorePagesThanADocumentHoldsIsRefusedBeforeAPageIsDecoded)
{
    const QString longer = Path("129.tif");
    const QString longerBig = Path("129-big.tif");
    const QString longest = Path("128.tif");
    ASSERT_TRUE(WriteBlankPages(longer, kImageMaxPages + 1));
    ASSERT_TRUE(WriteBlankPages(longerBig, kImageMaxPages + 1, true));
    ASSERT_TRUE(WriteBlankPages(longest, kImageMaxPages));
    // Without a working measurement the size bound below would hold whatever was allocated, so the
    // test stops here if it is off.
    ASSERT_TRUE(test::CLargestAllocation::IsMeasured());
    // Starting at -1 lets the later check for 0 show that a refusal writes the count too.
    int count = -1;
    for (const QString& path : { longer, longerBig }) {
        {
            // The inner block keeps the measurement to the counting call and its path conversion,
            // apart from the checks after it.
            test::CLargestAllocation largest;
            EXPECT_EQ(GetPageCount(path.toUtf8().constData(), &count), kPageCountTooManyPages);
            // No page's pixel block was asked for.
            EXPECT_LT(largest.Get(), std::size_t(kBlankPageSide / 8 * kBlankPageSide));
        }
        EXPECT_EQ(count, 0);
        EXPECT_EQ(GetPageFileFault(), QStringLiteral("it holds more than the 128 pages an image document holds"));
    }
    // A file of exactly 128 pages is still accepted, and the reason left by the refusals before it
    // is cleared.
    EXPECT_EQ(GetPageCount(longest.toUtf8().constData(), &count), 0);
    EXPECT_EQ(count, kImageMaxPages);
    EXPECT_TRUE(GetPageFileFault().isEmpty());
    // The second argument caps the count: 129 pages with a cap of 5 give 5, while 128 pages with a
    // cap of 129 give the true 128.
    EXPECT_EQ(CountTiffPages(longer.toUtf8().constData(), 5), 5);
    EXPECT_EQ(CountTiffPages(longest.toUtf8().constData(), kImageMaxPages + 1), kImageMaxPages);
}

TEST_F(PageFileFaultTest, ARefusedFileHasItsReason)
{
    const QByteArray claim = test::HandMadeTiff(100000, 100000, COMPRESSION_CCITTFAX4, 16);
    // A row of 64 one-bit pixels takes 8 bytes, so 64 uncompressed rows need 8 * 64 = 512 bytes.
    const QByteArray whole = test::HandMadeTiff(64, 64, COMPRESSION_NONE, 8 * 64);
    QImage colour(64, 48, QImage::Format_RGB32);
    colour.fill(Qt::white);
    ASSERT_TRUE(colour.save(Path("whole.bmp"), "BMP"));
    // The bitmap is stored at 24 bits: 64 * 3 = 192 bytes a row, times 48 rows, plus 54 bytes of
    // headers is 9270. Cutting 100 bytes leaves the 9170 named in the expected reason.
    const QByteArray bitmap = Read(Path("whole.bmp"));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        { "bytes of no image", QByteArray("just some text, no image at all"), "it is not a TIFF or BMP image" },
        { "an empty file", QByteArray(), "it is empty" },
        { "a TIFF claiming 100000 x 100000 pixels", claim,
          "it is too large: page 1 is 100000 x 100000 pixels, more than 32767 a side" },
        { "a TIFF cut in its rows", whole.left(whole.size() - 100),
          "it is cut short: the pixels of page 1 lie past its end" },
        { "a TIFF cut in its directory", whole.left(20), "it is cut short or damaged before its first page" },
        { "a bitmap cut in its rows", bitmap.left(bitmap.size() - 100),
          "it is cut short: a bitmap of 9170 bytes that says it holds 9270" },
        { "a bitmap whose header is cut", bitmap.left(20), "it is cut short: a bitmap whose headers break off" },
    };
    for (const auto& c : cases) {
        // The bitmap cases are written under a .tif name as well, so the format has to be told
        // from the bytes, not from the extension.
        const QString path = Path("page.tif");
        ASSERT_TRUE(Write(path, c.bytes)) << c.name;
        int count = -1;
        EXPECT_EQ(GetPageCount(path.toUtf8().constData(), &count), -1) << c.name;
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(GetPageFileFault(), QLatin1String(c.reason)) << c.name;
        std::uint16_t compression = 0;
        // The loader must refuse what the count refused, and the reason read after it must be the
        // same text.
        EXPECT_EQ(LoadImagePages(path.toUtf8().constData(), &compression), nullptr) << c.name;
        EXPECT_EQ(GetPageFileFault(), QLatin1String(c.reason)) << c.name;
    }
}

TEST_F(PageFileFaultTest, BitmapPagesOfEveryKindTheDocumentOpensAreCounted)
{
    for (const test::STestBitmapKind& kind : test::BitmapPagesOfEveryKind(64, 48)) {
        const QString path = Path("page.bmp");
        ASSERT_TRUE(kind.image.save(path, "BMP")) << kind.name;
        // Byte 28 of a bitmap file is the low byte of its bits per pixel. The check makes sure
        // that saving kept the depth this case is meant to cover.
        ASSERT_EQ(Read(path).at(28), kind.bits) << kind.name;
        std::uint16_t compression = 0;
        const test::ShellPtr stored(LoadImagePages(path.toUtf8().constData(), &compression));
        // The page must load first, because the test ties the two together: what the loader opens,
        // the count has to accept with result 0 and one page.
        ASSERT_NE(stored, nullptr) << kind.name;
        int count = -1;
        EXPECT_EQ(GetPageCount(path.toUtf8().constData(), &count), 0)
            << kind.name << ": " << GetPageFileFault().toStdString();
        EXPECT_EQ(count, 1) << kind.name;
    }
}

} // namespace
} // namespace ov
