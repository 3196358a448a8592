// Page items loaded for recognition: a grey or colour page stays grey for
// the networks while its black-and-white copy is made at the threshold its
// levels suggest, and the text engine's picture holds its levels; a
// black-and-white page gets a grey copy; a page turned by
// 2 degrees is loaded straight; pages whose staves are too small to read,
// pages of 2 to 7 bits and header entries load nothing; a later page loads
// whatever the pages before it hold.

#include "Recognition/RecogItem.h"

#include "../ImageEditor/TestPages.h"
#include "../ImageEditor/TestTiffFiles.h"

#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/SkewMeasurement.h"
#include "Recognition/PageFileSupport.h"
#include "Recognition/PrintedPage.h"
#include "Recognition/RecogList.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace ov {
namespace {

constexpr int kPageWidth = 400;
constexpr int kPageHeight = 300;

// Paper with a black block (ink) and a grey band of the level.
QImage GreyPage(int bandLevel)
{
    QImage page(kPageWidth, kPageHeight, QImage::Format_Grayscale8);
    page.fill(255);
    for (int y = 40; y < 80; ++y) {
        for (int x = 40; x < 200; ++x)
            page.scanLine(y)[x] = 0;
        for (int x = 220; x < 360; ++x)
            page.scanLine(y)[x] = static_cast<uchar>(bandLevel);
    }
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    return page;
}

// A 4-bit bitmap file of the page's levels (16 grey entries).
QByteArray FourBitBitmap(const QImage& grey)
{
    const int rowBytes = ((grey.width() * 4 + 31) / 32) * 4;
    const int offset = 14 + 40 + 16 * 4;
    QByteArray file(offset + rowBytes * grey.height(), '\0');
    auto put16 = [&file](int at, int value) { qToLittleEndian<quint16>(quint16(value), file.data() + at); };
    auto put32 = [&file](int at, int value) { qToLittleEndian<quint32>(quint32(value), file.data() + at); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, file.size());
    put32(10, offset);
    put32(14, 40);
    put32(18, grey.width());
    put32(22, grey.height());
    put16(26, 1);
    put16(28, 4);
    put32(34, rowBytes * grey.height());
    put32(38, 11811);
    put32(42, 11811);
    put32(46, 16);
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 3; ++c)
            file[54 + 4 * i + c] = char(i * 17);
    }
    for (int y = 0; y < grey.height(); ++y) {
        char* row = file.data() + offset + (grey.height() - 1 - y) * rowBytes;
        for (int x = 0; x < grey.width(); ++x) {
            const int level = grey.scanLine(y)[x] / 17;
            row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? level << 4 : level));
        }
    }
    return file;
}

class RecogItemTest : public testing::Test {
protected:
    QString Path(const char* name) const { return m_folder.filePath(name); }
    static std::unique_ptr<CRecogItem> Item(const QString& path, int page = 1)
    {
        return std::make_unique<CRecogItem>(CString(path.toUtf8().constData()), page);
    }

    QTemporaryDir m_folder;
};

TEST_F(RecogItemTest, AGreyOrColourPageStaysGreyAndItsBlackAndWhiteCopyTakesTheComputedThreshold)
{
    struct SCase {
        const char* name;
        QImage::Format format;
    };
    const std::vector<SCase> cases = {{"grey.tif", QImage::Format_Grayscale8},
                                      {"colour.tif", QImage::Format_RGB888},
                                      {"grey.bmp", QImage::Format_Grayscale8}};
    for (const SCase& c : cases) {
        const QImage page = GreyPage(128).convertToFormat(c.format);
        ASSERT_TRUE(page.save(Path(c.name))) << c.name;
        const auto item = Item(Path(c.name));
        ASSERT_TRUE(item->LoadPage(true)) << c.name;
        const ImageRecord* grey = *item->GetGreyHolder().GetPageAddress();
        const ImageRecord* bilevel = *item->GetBilevelHolder().GetPageAddress();
        ASSERT_NE(grey, nullptr) << c.name;
        ASSERT_NE(bilevel, nullptr) << c.name;
        EXPECT_EQ(*item->GetSourceHolder().GetPageAddress(), nullptr) << c.name;
        EXPECT_EQ(GetImageBitCount(grey), 8) << c.name;
        EXPECT_EQ(GetImageBitCount(bilevel), 1) << c.name;
        EXPECT_TRUE(item->GetOcrPicture().IsValid()) << c.name;
        // The grey levels are kept, the band's as well.
        const QImage levels = test::GreyImageOf(grey);
        EXPECT_EQ(levels.pixelColor(300, 60).red(), 128) << c.name;
        EXPECT_EQ(levels.pixelColor(100, 60).red(), 0) << c.name;
        EXPECT_EQ(levels.pixelColor(10, 10).red(), 255) << c.name;
        // Paper in set bits; the band is ink when darker than the threshold.
        const int threshold = ComputeGreyThreshold(grey);
        ASSERT_GT(threshold, 0) << c.name;
        EXPECT_TRUE(test::BitAt(bilevel, 10, 10)) << c.name;
        EXPECT_FALSE(test::BitAt(bilevel, 100, 60)) << c.name;
        EXPECT_EQ(test::BitAt(bilevel, 300, 60), 128 >= threshold) << c.name;
    }
}

// The text engine reads the grey page itself: its picture holds every
// level of the page, on a width that ends inside a word of the picture too.
TEST_F(RecogItemTest, TheTextEnginesPictureOfAGreyPageHoldsItsLevels)
{
    QImage page(kPageWidth + 3, kPageHeight, QImage::Format_Grayscale8);
    page.fill(255);
    for (int y = 40; y < 80; ++y) {
        for (int x = 40; x < page.width(); ++x)
            page.scanLine(y)[x] = static_cast<uchar>((x * 7 + y * 3) % 256);
    }
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    ASSERT_TRUE(page.save(Path("levels.tif")));
    const auto item = Item(Path("levels.tif"));
    ASSERT_TRUE(item->LoadPage(true));
    Pix* picture = item->GetOcrPicture().Get();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(pixGetWidth(picture), page.width());
    ASSERT_EQ(pixGetHeight(picture), page.height());
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            l_uint32 level = 0;
            ASSERT_EQ(pixGetPixel(picture, x, y, &level), 0);
            ASSERT_EQ(level, page.scanLine(y)[x]) << x << ", " << y;
        }
    }
}

TEST_F(RecogItemTest, ABlackAndWhitePageGetsAGreyCopy)
{
    const QImage page = GreyPage(0).convertToFormat(QImage::Format_Mono);
    ASSERT_TRUE(page.save(Path("page.tif")));
    const auto item = Item(Path("page.tif"));
    ASSERT_TRUE(item->LoadPage(true));
    const ImageRecord* grey = *item->GetGreyHolder().GetPageAddress();
    const ImageRecord* bilevel = *item->GetBilevelHolder().GetPageAddress();
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(bilevel, nullptr);
    EXPECT_EQ(GetImageBitCount(grey), 8);
    EXPECT_EQ(GetImageBitCount(bilevel), 1);
    EXPECT_TRUE(test::BitAt(bilevel, 10, 10));
    EXPECT_FALSE(test::BitAt(bilevel, 300, 60));
    const QImage levels = test::GreyImageOf(grey);
    // Bright paper and dark ink, as on a grey page.
    EXPECT_EQ(levels.pixelColor(10, 10).red(), 255);
    EXPECT_EQ(levels.pixelColor(300, 60).red(), 0);
    // Loaded once: a second load keeps the split copies.
    EXPECT_TRUE(item->LoadPage(true));
    EXPECT_EQ(*item->GetGreyHolder().GetPageAddress(), grey);
}

// The rendered page turned by 2 degrees, grey and made black and white:
// loaded, it is turned back smoothly, so that its staves lie straight (whole
// pixel shears broke its staff lines into waves), and its grey copy and
// text picture are turned with it.
TEST_F(RecogItemTest, APageTurnedByTwoDegreesIsLoadedStraight)
{
    const QImage turned = test::TurnedOnPaper(test::RenderedScorePage(300), 2.0);
    QImage blackAndWhite = turned;
    test::MakeBlackAndWhite(blackAndWhite);
    for (const auto& [name, page] : {std::pair<const char*, QImage>{"grey.tif", turned},
                                     std::pair<const char*, QImage>{"bilevel.tif", blackAndWhite.convertToFormat(QImage::Format_Mono)}}) {
        SCOPED_TRACE(name);
        QImage stated = page;
        stated.setDotsPerMeterX(11811);
        stated.setDotsPerMeterY(11811);
        ASSERT_TRUE(stated.save(Path(name)));
        const auto item = Item(Path(name));
        ASSERT_TRUE(item->LoadPage(true));
        const ImageRecord* bilevel = *item->GetBilevelHolder().GetPageAddress();
        const ImageRecord* grey = *item->GetGreyHolder().GetPageAddress();
        ASSERT_NE(bilevel, nullptr);
        ASSERT_NE(grey, nullptr);
        EXPECT_LT(std::abs(MeasureSkewAndSpacing(bilevel, false, nullptr)), 0.2);
        EXPECT_EQ(GetImageWidth(grey), GetImageWidth(bilevel));
        EXPECT_EQ(pixGetWidth(item->GetOcrPicture().Get()), GetImageWidth(bilevel));
    }
}

// The rendered page at 60 dpi, its staff lines four or five pixels apart:
// read, it gave one staff per system with every voice's notes on it. It is
// refused, and the reason says why.
TEST_F(RecogItemTest, APageWhoseStavesAreTooSmallToReadIsRefusedWithItsReason)
{
    QImage page = test::RenderedScorePage(60).convertToFormat(QImage::Format_Grayscale8);
    page.setDotsPerMeterX(2362);
    page.setDotsPerMeterY(2362);
    ASSERT_TRUE(page.save(Path("small.tif")));
    const auto item = Item(Path("small.tif"));
    EXPECT_FALSE(item->LoadPage(true));
    EXPECT_TRUE(GetPageFileFault().contains("staves are too small to read")) << GetPageFileFault().toStdString();
}

TEST_F(RecogItemTest, PagesOfTwoToSevenBitsHeadersAndMissingPagesLoadNothing)
{
    QFile file(Path("page.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FourBitBitmap(GreyPage(128)));
    file.close();
    const auto fourBits = Item(Path("page.bmp"));
    EXPECT_FALSE(fourBits->LoadPage(true));
    EXPECT_EQ(*fourBits->GetBilevelHolder().GetPageAddress(), nullptr);
    EXPECT_EQ(*fourBits->GetGreyHolder().GetPageAddress(), nullptr);
    // Without the split the page as stored is there.
    EXPECT_TRUE(fourBits->LoadPage(false));
    ASSERT_NE(fourBits->GetLoadedPage(), nullptr);
    EXPECT_EQ(GetImageBitCount(fourBits->GetLoadedPage()), 4);

    ASSERT_TRUE(GreyPage(128).save(Path("one.tif")));
    EXPECT_FALSE(Item(Path("one.tif"), 2)->LoadPage(true));
    EXPECT_FALSE(Item(Path("none.tif"))->LoadPage(true));
    CRecogItem header(CString("Piano"), 0, std::make_unique<CRecogList>());
    EXPECT_FALSE(header.LoadPage(true));
}

// A later page loads without the pages before it being read: a first page
// of 4-bit samples, which cannot be read, leaves the grey second page
// recognisable.
TEST_F(RecogItemTest, ALaterPageLoadsWhateverThePagesBeforeItHold)
{
    const QImage grey = GreyPage(128);
    test::STiffPageLayout second{};
    second.width = kPageWidth;
    second.height = kPageHeight;
    second.bits = 8;
    second.photometric = PHOTOMETRIC_MINISBLACK;
    second.unit = RESUNIT_INCH;
    second.xResolution = 300.0F;
    second.yResolution = 300.0F;
    second.rows = test::PatternRows(second, [&grey](std::size_t i) {
        return grey.constScanLine(static_cast<int>(i / kPageWidth))[i % kPageWidth];
    });
    test::STiffPageLayout first = second;
    first.bits = 4;
    first.rows = test::PatternRows(first, [](std::size_t) { return std::uint8_t(0xFF); });
    ASSERT_TRUE(test::WriteTiff(Path("two.tif"), { first, second }));

    EXPECT_FALSE(Item(Path("two.tif"), 1)->LoadPage(true));
    const auto later = Item(Path("two.tif"), 2);
    ASSERT_TRUE(later->LoadPage(true)) << GetPageFileFault().toStdString();
    ASSERT_NE(*later->GetGreyHolder().GetPageAddress(), nullptr);
    EXPECT_EQ(GetImageWidth(*later->GetGreyHolder().GetPageAddress()), kPageWidth);
    EXPECT_EQ(GetImageHeight(*later->GetGreyHolder().GetPageAddress()), kPageHeight);
}

} // namespace
} // namespace ov
