// The print-and-scan pages of the recognition tests and the accuracy
// benchmark: a stroke seven printer dots wide is a grey stroke of 1.75
// scanner pixels wherever it falls on the scanner's grid, the edges average
// what they cover, and the piano score's page printed and scanned keeps the
// size and resolution of its page drawn at the scan's resolution.

#include "Recognition/PrintedPage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Resources/NotationFont.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

namespace ov {
namespace {

// The ink of a scanned row or column, in whole pixels: each pixel's
// darkness as a share of black, summed.
double InkAcross(const QImage& grey, bool alongRow, int index)
{
    double ink = 0.0;
    const int length = alongRow ? grey.width() : grey.height();
    for (int i = 0; i < length; ++i) {
        const int value = alongRow ? grey.pixelColor(i, index).red() : grey.pixelColor(index, i).red();
        ink += (255 - value) / 255.0;
    }
    return ink;
}

TEST(PrintedPageTest, ASevenDotStrokeIsScannedAsAGreyStrokeOfOneAndThreeQuarterPixels)
{
    constexpr int kSide = 96;
    constexpr int kStroke = 7;
    for (const bool horizontal : {true, false}) {
        for (int start = 40; start < 44; ++start) {
            SCOPED_TRACE(testing::Message() << (horizontal ? "staff line" : "stem") << " from dot " << start);
            QImage printed(kSide, kSide, QImage::Format_Grayscale8);
            printed.fill(255);
            printed.setDotsPerMeterX(PelsPerMeterFromDpi(1200));
            printed.setDotsPerMeterY(PelsPerMeterFromDpi(1200));
            for (int i = start; i < start + kStroke; ++i) {
                for (int j = 0; j < kSide; ++j) {
                    if (horizontal)
                        printed.scanLine(i)[j] = 0;
                    else
                        printed.scanLine(j)[i] = 0;
                }
            }

            const QImage scanned = test::AverageDown(printed, test::kPrintDotsPerScanPixel);

            ASSERT_EQ(scanned.format(), QImage::Format_Grayscale8);
            ASSERT_EQ(scanned.size(), QSize(kSide / 4, kSide / 4));
            EXPECT_NEAR(scanned.dotsPerMeterX(), PelsPerMeterFromDpi(300), 1);
            // Across the stroke (a column through a staff line, a row
            // through a stem): 1.75 pixels of ink in two or three pixels.
            const double ink = InkAcross(scanned, !horizontal, 5);
            EXPECT_NEAR(ink, 1.75, 0.01);
            int inked = 0;
            for (int i = 0; i < kSide / 4; ++i) {
                const QColor pixel = horizontal ? scanned.pixelColor(5, i) : scanned.pixelColor(i, 5);
                inked += pixel.red() < 255 ? 1 : 0;
            }
            EXPECT_GE(inked, 2);
            EXPECT_LE(inked, 3);
        }
    }
}

TEST(PrintedPageTest, ThePartialPixelsAtTheEdgesAverageWhatTheyCover)
{
    QImage printed(6, 5, QImage::Format_Grayscale8);
    printed.fill(255);
    printed.scanLine(4)[5] = 0;
    printed.scanLine(0)[0] = 0;

    const QImage scanned = test::AverageDown(printed, 4);

    ASSERT_EQ(scanned.size(), QSize(2, 2));
    // Sixteen dots, one black; two dots, one black; four dots, one black.
    EXPECT_EQ(scanned.pixelColor(0, 0).red(), (15 * 255 + 8) / 16);
    EXPECT_EQ(scanned.pixelColor(1, 0).red(), 255);
    EXPECT_EQ(scanned.pixelColor(0, 1).red(), 255);
    EXPECT_EQ(scanned.pixelColor(1, 1).red(), (255 + 1) / 2);
    EXPECT_TRUE(test::AverageDown(printed, 0).isNull());
    EXPECT_TRUE(test::AverageDown(QImage(), 4).isNull());
}

TEST(PrintedPageTest, APrintedAndScannedScorePageKeepsItsPageAtTheScanResolution)
{
    ASSERT_TRUE(RegisterNotationFont());
    CScore score;
    ASSERT_NE(sample::BuildPianoPart(score, 30), nullptr);
    const QImage direct = RenderScorePageImage(score, 0, 300);

    const QImage scanned = test::PrintedAndScannedPage(score, 0, 300);

    ASSERT_FALSE(scanned.isNull());
    EXPECT_EQ(scanned.format(), QImage::Format_Grayscale8);
    EXPECT_LE(std::abs(scanned.width() - direct.width()), 1);
    EXPECT_LE(std::abs(scanned.height() - direct.height()), 1);
    EXPECT_EQ(scanned.dotsPerMeterX(), PelsPerMeterFromDpi(300));
    EXPECT_EQ(scanned.dotsPerMeterY(), PelsPerMeterFromDpi(300));
    EXPECT_TRUE(test::PrintedAndScannedPage(score, 5, 300).isNull());
}

} // namespace
} // namespace ov
