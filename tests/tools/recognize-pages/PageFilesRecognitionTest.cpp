// The page files recognize-pages takes: every bitmap page the image
// document opens is listed, and a file or page that cannot be recognised
// is refused with a message naming the file and why (not an image, too
// large, cut short, more pages than an image document holds).

#include "recognize-pages/PageFilesRecognition.h"

#include "ImageEditor/TestBitmapKinds.h"
#include "ImageEditor/TestTiffFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

namespace ov {
namespace {

class PageFilesRecognitionTest : public testing::Test {
protected:
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    QString Write(const char* name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name;
        return Path(name);
    }
    QString WriteBlankPages(const char* name, std::uint32_t width, std::uint32_t height, int count) const
    {
        EXPECT_TRUE(test::WriteBlankPages(Path(name), width, height, count)) << name;
        return Path(name);
    }

    QTemporaryDir m_folder;
};

TEST_F(PageFilesRecognitionTest, AFileThatCannotBeRecognisedIsRefusedWithItsReason)
{
    const QByteArray whole = test::HandMadeTiff(64, 64, COMPRESSION_NONE, 8 * 64);
    // Its grey copy would pass the largest page an image holds.
    constexpr std::uint32_t kWideSide = 23200;
    const struct {
        QString path;
        const char* name;
        const char* message;
    } cases[] = {
        { Write("junk.tif", "no image"), "junk.tif", "no page image in junk.tif: it is not a TIFF or BMP image" },
        { Write("big.tif", test::HandMadeTiff(100000, 100000, COMPRESSION_CCITTFAX4, 16)), "big.tif",
          "no page image in big.tif: it is too large: page 1 is 100000 x 100000 pixels, more than 32767 a side" },
        { Write("cut.tif", whole.left(whole.size() - 100)), "cut.tif",
          "no page image in cut.tif: it is cut short: the pixels of page 1 lie past its end" },
        { WriteBlankPages("long.tif", 8, 8, 129), "long.tif",
          "no page image in long.tif: it holds more than the 128 pages an image document holds" },
        { WriteBlankPages("wide.tif", kWideSide, kWideSide, 1), "wide.tif",
          "page 1 of wide.tif cannot be recognised: it is too large: the grey copy of page 1 (23200 x 23200 pixels) "
          "would take more than 512 MB" },
    };
    for (const auto& c : cases) {
        CPageFilesRecognition recognition;
        QString error;
        EXPECT_FALSE(recognition.AddFile(c.path, QLatin1String(c.name), error)) << c.name;
        EXPECT_EQ(error.toStdString(), c.message);
        EXPECT_EQ(recognition.GetPageCount(), 0) << c.name;
    }
}

TEST_F(PageFilesRecognitionTest, BitmapPagesOfEveryKindTheImageDocumentOpensAreListed)
{
    for (const test::STestBitmapKind& kind : test::BitmapPagesOfEveryKind(200, 100)) {
        ASSERT_TRUE(kind.image.save(Path("page.bmp"), "BMP")) << kind.name;
        CPageFilesRecognition recognition;
        QString error;
        EXPECT_TRUE(recognition.AddFile(Path("page.bmp"), QStringLiteral("page.bmp"), error))
            << kind.name << ": " << error.toStdString();
        EXPECT_EQ(recognition.GetPageCount(), 1) << kind.name;
    }
}

} // namespace
} // namespace ov
