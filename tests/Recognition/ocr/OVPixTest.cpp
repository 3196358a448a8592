/*
 * The tests cover the holder of a Leptonica picture and the free functions that crop and paste
 * such pictures. Files are written to a temporary folder and loaded back, with page widths chosen
 * so that the width alone tells which page was read. Other tests check that oversized or broken
 * files are refused without a large allocation, that crops and pastes behave at the borders, and
 * that ownership passes on when holders are moved, swapped or reset.
 */
#include "Recognition/ocr/OVPix.h"

#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"

#include "ImageEditor/TestTiffFiles.h"
#include "LargestAllocation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

namespace ov {
namespace {

// A 1-bit picture of the size, clear, with its top-left pixel set.
OVPix Marked(int width, int height)
{
    // The holder owns the new picture. pixCreate clears the pixels, so the one set below is the
    // only ink.
    OVPix pix(pixCreate(width, height, 1));
    pixSetPixel(pix.Get(), 0, 0, 1);
    pixSetResolution(pix.Get(), 300, 300);
    return pix;
}

class OVPixTest : public testing::Test {
protected:
    // A TIFF file of three pages of different widths (30, 40, 50).
    QString WriteThreePages(const char* name)
    {
        const QString path = m_folder.filePath(name);
        for (int page = 0; page < 3; ++page) {
            OVPix pix = Marked(30 + 10 * page, 20);
            // Mode "w" starts the file and "a" appends a page to it; with "w" throughout only the
            // last page would be left.
            pixWriteTiff(path.toUtf8().constData(), pix.Get(), IFF_TIFF_G4, page == 0 ? "w" : "a");
        }
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(OVPixTest, LoadsATiffPageABitmapOrNothing)
{
    const QString tiff = WriteThreePages("pages.tiff");
    OVPix pix;
    ASSERT_TRUE(pix.Load(tiff.toUtf8().constData(), 2));
    EXPECT_EQ(pixGetWidth(pix.Get()), 40);
    EXPECT_TRUE(pix.Load(tiff.toUtf8().constData()));
    EXPECT_EQ(pixGetWidth(pix.Get()), 30);
    // Pages count from 1 and a call without a number reads the first. Page 4 of 3 fails and also
    // empties the holder, which held page 1 until then.
    EXPECT_FALSE(pix.Load(tiff.toUtf8().constData(), 4));
    EXPECT_FALSE(pix.IsValid());

    const QString bmp = m_folder.filePath("page.bmp");
    OVPix source = Marked(33, 17);
    pixWrite(bmp.toUtf8().constData(), source.Get(), IFF_BMP);
    ASSERT_TRUE(pix.Load(bmp.toUtf8().constData()));
    EXPECT_EQ(pixGetWidth(pix.Get()), 33);
    EXPECT_EQ(pixGetHeight(pix.Get()), 17);

    EXPECT_FALSE(pix.Load(m_folder.filePath("missing.tif").toUtf8().constData()));
    EXPECT_FALSE(pix.IsValid());
    QFile garbage(m_folder.filePath("garbage.tif"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. The first four bytes are a little-endian TIFF signature with no valid directory behind
    // it.
    garbage.write("II*\0garbage that is no TIFF", 27);
    garbage.close();
    EXPECT_FALSE(pix.Load(garbage.fileName().toUtf8().constData(), 1));
    EXPECT_FALSE(pix.Load(garbage.fileName().toUtf8().constData()));
}

// Pictures past the page images' caps, or TIFF pages that cannot give a
// row, are refused before Leptonica allocates their claimed pixels; a
// picture within them still loads.
TEST_F(OVPixTest, PicturesPastThePageCapsAreRefusedBeforeTheyAreAllocated)
{
    struct SCase {
        const char* name;
        QByteArray bytes;
        bool loads;
    };
    const SCase cases[] = {
        { "a Group 4 TIFF of 100,000 pixels a side", test::HandMadeTiff(100000, 100000, COMPRESSION_CCITTFAX4, 16),
          false },
        { "a Group 4 TIFF of 32,767 pixels a side whose strip lies past the end",
          test::HandMadeTiff(32767, 32767, COMPRESSION_CCITTFAX4, 16, nullptr, 0x7FFFFF00), false },
        { "a TIFF of an unknown compression", test::HandMadeTiff(30000, 30000, 54321, 16), false },
        { "a PBM of 100,000 pixels a side", QByteArray("P4\n100000 100000\n") + QByteArray(64, '\0'), false },
        { "a grey PGM of 30,000 by 20,000 pixels", QByteArray("P5\n30000 20000\n255\n") + QByteArray(64, '\0'),
          false },
        { "a PBM of 16 by 2 pixels", QByteArray("P4\n16 2\n") + QByteArray(4, '\0'), true },
    };
    // Without working measurement the size check in the loop would prove nothing.
    ASSERT_TRUE(test::CLargestAllocation::IsMeasured());
    const QString path = m_folder.filePath("claim");
    for (const SCase& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        OVPix pix;
        test::CLargestAllocation largest;
        EXPECT_EQ(pix.Load(path.toUtf8().constData()), c.loads) << c.name;
        // A page number applies to TIFF files only: the small PBM loads without one and fails when
        // page 1 is asked for.
        EXPECT_EQ(pix.Load(path.toUtf8().constData(), 1), c.loads && c.bytes.startsWith("II")) << c.name;
        // The limit is 1 MiB, while 100,000 by 100,000 pixels at one bit each would need about
        // 1.25 GB.
        EXPECT_LT(largest.Get(), std::size_t(1) << 20) << c.name;
    }
}

TEST_F(OVPixTest, EveryTiffNameReadsItsOwnPage)
{
    for (const char* name : {"pages.tif", "pages.TIFF"}) {
        SCOPED_TRACE(name);
        const QString path = WriteThreePages(name);
        CRecogItem item(path.toUtf8().constData(), 3);
        ASSERT_TRUE(item.LoadPage(true));
        ASSERT_TRUE(item.GetOcrPicture().IsValid());
        EXPECT_EQ(pixGetWidth(item.GetOcrPicture().Get()), 50);
    }
}

TEST_F(OVPixTest, CropPadsWhiteAboveAndLeftOfThePage)
{
    OVPix page(pixCreate(20, 20, 8));
    // Zero is black at 8 bits, so the white padding of 255 stands out from the page.
    pixSetAllArbitrary(page.Get(), 0);
    pixSetResolution(page.Get(), 300, 300);
    // The crop starts 3 columns left of the page and 2 rows above it, so its pixel (3, 2) is the
    // page's (0, 0). Columns 0 to 2 and rows 0 and 1 are padding.
    OVPix crop = CropPix(page.Get(), -3, -2, 10, 10);
    ASSERT_TRUE(crop.IsValid());
    EXPECT_EQ(pixGetWidth(crop.Get()), 10);
    EXPECT_EQ(pixGetHeight(crop.Get()), 10);
    EXPECT_EQ(pixGetXRes(crop.Get()), 300);
    l_uint32 value = 0;
    pixGetPixel(crop.Get(), 2, 5, &value);
    EXPECT_EQ(value, 255u);
    pixGetPixel(crop.Get(), 5, 1, &value);
    EXPECT_EQ(value, 255u);
    pixGetPixel(crop.Get(), 3, 2, &value);
    EXPECT_EQ(value, 0u);
    // Cut at the right and bottom edges.
    crop = CropPix(page.Get(), 15, 15, 10, 10);
    ASSERT_TRUE(crop.IsValid());
    EXPECT_EQ(pixGetWidth(crop.Get()), 5);
    // Columns -10 to -1 miss the page altogether, which gives an empty holder, as do a width of
    // zero and a null source.
    EXPECT_FALSE(CropPix(page.Get(), -10, 0, 10, 10).IsValid());
    EXPECT_FALSE(CropPix(page.Get(), 0, 0, 0, 10).IsValid());
    EXPECT_FALSE(CropPix(nullptr, 0, 0, 10, 10).IsValid());
}

TEST_F(OVPixTest, OneBitPastesAreClippedToTheDestination)
{
    OVPix destination(pixCreate(10, 10, 1));
    OVPix source(pixCreate(5, 5, 1));
    pixSetAll(source.Get());
    // Of the 5 by 5 source only columns 8 and 9 and rows 0 and 1 fall inside the destination,
    // which makes 4 pixels.
    PastePix(destination.Get(), source.Get(), 8, -3);
    l_int32 count = 0;
    pixCountPixels(destination.Get(), &count, nullptr);
    EXPECT_EQ(count, 4);
    l_uint32 value = 0;
    pixGetPixel(destination.Get(), 9, 1, &value);
    EXPECT_EQ(value, 1u);
    pixGetPixel(destination.Get(), 9, 2, &value);
    EXPECT_EQ(value, 0u);
}

TEST_F(OVPixTest, HoldersMoveAndSwap)
{
    OVPix first = Marked(5, 5);
    OVPix second;
    second.Swap(first);
    EXPECT_FALSE(first.IsValid());
    EXPECT_TRUE(second.IsValid());
    OVPix third(std::move(second));
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(pixGetWidth(third.Get()), 5);
    third.Reset(pixCreate(7, 7, 8));
    EXPECT_EQ(pixGetWidth(third.Get()), 7);
    // This constructor makes a picture of the given size after a model: the depth comes from the
    // model, and without one the holder stays empty.
    EXPECT_FALSE(OVPix(3, 3, nullptr).IsValid());
    EXPECT_EQ(pixGetDepth(OVPix(3, 3, third.Get()).Get()), 8);
}

} // namespace
} // namespace ov
