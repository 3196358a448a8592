#include "net-samples/DegradePage.h"

#include "net-samples/TrainingPage.h"

#include <QImage>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ov::samples {
namespace {

// The centre row of the dark pixels of a column within rows top..bottom.
double DarkCentre(const QImage& image, int x, int top, int bottom)
{
    double sum = 0, count = 0;
    for (int y = top; y <= bottom; ++y) {
        if (image.constScanLine(y)[x] < 128) {
            sum += y;
            count += 1;
        }
    }
    return count > 0 ? sum / count : -1;
}

// The slope in degrees of a least-squares line through the centres of the
// columns.
double MeasuredAngle(const QImage& image, int left, int right, int top, int bottom)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
    for (int x = left; x <= right; ++x) {
        const double y = DarkCentre(image, x, top, bottom);
        if (y < 0)
            continue;
        sx += x;
        sy += y;
        sxx += static_cast<double>(x) * x;
        sxy += x * y;
        n += 1;
    }
    return std::atan((n * sxy - sx * sy) / (n * sxx - sx * sx)) * 180.0 / M_PI;
}

TEST(DegradePageTest, EveryDegradationStaysInItsBounds)
{
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        QImage page(120, 90, QImage::Format_Grayscale8);
        page.fill(255);
        const PageDegradation done = DegradePage(page, seed);
        EXPECT_LE(std::abs(done.rotation), kDegradeMaxRotation) << seed;
        EXPECT_GE(done.blur, kDegradeMinBlur) << seed;
        EXPECT_LE(done.blur, kDegradeMaxBlur) << seed;
        EXPECT_LE(done.warp, kDegradeMaxWarp) << seed;
        EXPECT_GE(done.morphology, -1);
        EXPECT_LE(done.morphology, 1);
        EXPECT_TRUE(done.threshold == -1 || (done.threshold >= kDegradeMinThreshold && done.threshold <= kDegradeMaxThreshold)) << seed;
        EXPECT_GE(done.breaks, 0) << seed;
        EXPECT_LE(done.breaks, 120 * 90 * kDegradeMaxBreaksPerPixel) << seed;
        EXPECT_EQ(page.format(), QImage::Format_Grayscale8);
        EXPECT_EQ(page.size(), QSize(120, 90));
    }
}

// A scan binarised at 65 % grey thickens thin strokes more than one at half
// grey: the thresholds reach that high, and a good share of the pages is
// binarised and has gaps cut into its ink.
TEST(DegradePageTest, ThresholdsReachThoseOfAScanAndPagesAreBroken)
{
    int binarised = 0, dark = 0, broken = 0;
    const int seeds = 400;
    for (std::uint32_t seed = 0; seed < seeds; ++seed) {
        QImage page(300, 200, QImage::Format_Grayscale8);
        page.fill(255);
        const PageDegradation done = DegradePage(page, seed);
        binarised += done.threshold >= 0 ? 1 : 0;
        dark += done.threshold >= 166 ? 1 : 0;
        broken += done.breaks > 0 ? 1 : 0;
    }
    EXPECT_GT(binarised, seeds * 0.35);
    EXPECT_GT(dark, seeds * 0.05);
    EXPECT_GT(broken, seeds * 0.15);
}

TEST(DegradePageTest, ALineTurnsByTheStatedRotationAndItsBoxFollows)
{
    for (std::uint32_t seed : { 3u, 11u, 29u }) {
        CTrainingPage page(600, 300);
        QPainterPath line;
        line.addRect(QRectF(100, 148, 400, 4));
        const QRect box = page.FillPath(line);
        const PageDegradation done = DegradePage(page.Image(), seed);
        // Qt's y axis points down: a positive (clockwise) turn lowers the
        // right end. The warp bends the line by up to a pixel.
        EXPECT_NEAR(MeasuredAngle(page.Image(), 120, 480, 130, 170), done.rotation, 0.3) << seed;
        // The rotated box still holds the line's ink.
        const QRect mapped = done.ApplyToBox(box).adjusted(-2, -2, 2, 2);
        EXPECT_GT(page.DarkShare(mapped), 0.02) << seed;
        EXPECT_LE(std::abs(page.InkBox(mapped).center().y() - 150), 8) << seed;
    }
}

TEST(DegradePageTest, BlurSpreadsAnEdgeByItsSigma)
{
    // A step edge blurred by sigma spreads from 16 % to 84 % over 2 sigma.
    for (double sigma : { kDegradeMinBlur * 2, 1.0, kDegradeMaxBlur * 2 }) {
        QImage page(64, 4, QImage::Format_Grayscale8);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 64; ++x)
                page.scanLine(y)[x] = x < 32 ? 0 : 255;
        BlurPage(page, sigma);
        const uchar* row = page.constScanLine(1);
        auto crossing = [row](double level) {
            for (int x = 1; x < 64; ++x)
                if (row[x] >= level)
                    return x - 1 + (level - row[x - 1]) / std::max(1, row[x] - row[x - 1]);
            return 64.0;
        };
        EXPECT_NEAR(crossing(255 * 0.84) - crossing(255 * 0.16), 2 * sigma, 0.5) << sigma;
    }
}

// The darkness of the page: the sum over its pixels of how far each is
// below white.
double Darkness(const QImage& page)
{
    double sum = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            sum += 255 - page.constScanLine(y)[x];
    return sum;
}

// A page with a bar of ink four pixels wide.
QImage BarPage()
{
    QImage page(60, 60, QImage::Format_Grayscale8);
    page.fill(255);
    for (int y = 10; y < 50; ++y)
        for (int x = 28; x < 32; ++x)
            page.scanLine(y)[x] = 0;
    return page;
}

TEST(DegradePageTest, SmallLettersLoseOrGainAShareOfAPixelAndAreBlurredLess)
{
    for (double letter : { 8.0, 12.0, 30.0, 59.0 }) {
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            QImage page = BarPage();
            const PageDegradation done = DegradePage(page, seed, letter);
            EXPECT_DOUBLE_EQ(done.morphologyShare, letter / kDegradeFullPixelLetter) << letter << " " << seed;
            EXPECT_GE(done.blur, kDegradeMinBlur);
            EXPECT_LE(done.blur, std::max(kDegradeMinBlur, kDegradeBlurPerLetter * letter) + 1e-9) << letter << " " << seed;
        }
    }
}

TEST(DegradePageTest, TheGaussianOfTextPagesAddsOnlyTheBlurTheResamplingLeaves)
{
    for (double letter : { 0.0, 8.0, 20.0, 40.0 }) {
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            QImage page = BarPage();
            const PageDegradation done = DegradePage(page, seed, letter);
            if (letter == 0.0) {
                EXPECT_EQ(done.gaussianBlur, done.blur) << seed;
                continue;
            }
            const double resampled = kDegradeResamplingVariance * (done.warp > 0 ? 2.0 : 1.0);
            EXPECT_NEAR(done.gaussianBlur * done.gaussianBlur, std::max(0.0, done.blur * done.blur - resampled), 1e-9)
                << letter << " " << seed;
            EXPECT_LT(done.gaussianBlur, done.blur) << letter << " " << seed;
        }
    }
}

TEST(DegradePageTest, ErosionAndDilationOfSmallLettersChangeTheInkLessThanAWholePixel)
{
    // The same seed draws the same degradation with and without a letter
    // height; without re-binarisation the page's darkness shows how much of
    // the stroke went or came (the noise is the same on both).
    int eroded = 0, dilated = 0;
    for (std::uint32_t seed = 0; seed < 200 && (eroded < 3 || dilated < 3); ++seed) {
        QImage whole = BarPage(), share = BarPage(), none = BarPage();
        const PageDegradation done = DegradePage(whole, seed);
        if (done.morphology == 0 || done.threshold >= 0)
            continue;
        DegradePage(share, seed, 20.0);
        // Bars of the same blur (the large letters' bound does not bind) and
        // a whole pixel of erosion or dilation.
        EXPECT_EQ(DegradePage(none, seed, kDegradeFullPixelLetter).morphologyShare, 1.0) << seed;
        if (done.morphology < 0) {
            ++eroded;
            EXPECT_LT(Darkness(none), Darkness(share)) << seed;
        } else {
            ++dilated;
            EXPECT_GT(Darkness(none), Darkness(share)) << seed;
        }
    }
    EXPECT_GE(eroded, 3);
    EXPECT_GE(dilated, 3);
}

TEST(DegradePageTest, OneSeedGivesOnePage)
{
    QImage first(80, 60, QImage::Format_Grayscale8), second(80, 60, QImage::Format_Grayscale8), other(80, 60, QImage::Format_Grayscale8);
    for (QImage* image : { &first, &second, &other })
        image->fill(200);
    DegradePage(first, 5);
    DegradePage(second, 5);
    DegradePage(other, 6);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

} // namespace
} // namespace ov::samples
