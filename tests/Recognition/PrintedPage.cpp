#include "Recognition/PrintedPage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ov::test {

QImage AverageDown(const QImage& image, int factor)
{
    if (image.isNull() || factor < 1)
        return {};
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    const int width = (grey.width() + factor - 1) / factor;
    const int height = (grey.height() + factor - 1) / factor;
    QImage reduced(width, height, QImage::Format_Grayscale8);
    std::vector<int> sums(static_cast<std::size_t>(width));
    std::vector<int> counts(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        const int lastRow = std::min(grey.height(), (y + 1) * factor);
        for (int row = y * factor; row < lastRow; ++row) {
            const uchar* pixels = grey.constScanLine(row);
            for (int x = 0; x < grey.width(); ++x) {
                sums[static_cast<std::size_t>(x / factor)] += pixels[x];
                ++counts[static_cast<std::size_t>(x / factor)];
            }
        }
        uchar* out = reduced.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int count = counts[static_cast<std::size_t>(x)];
            out[x] = static_cast<uchar>((sums[static_cast<std::size_t>(x)] + count / 2) / count);
        }
    }
    reduced.setDotsPerMeterX(image.dotsPerMeterX() / factor);
    reduced.setDotsPerMeterY(image.dotsPerMeterY() / factor);
    return reduced;
}

QImage PrintedAndScannedPage(CScore& score, int pageIndex, int scanDpi)
{
    // An A4 page at 1200 dpi is over half a gigabyte in colour: it becomes
    // grey at once and leaves before the reduction's copy is made.
    QImage printed = RenderScorePageImage(score, pageIndex, scanDpi * kPrintDotsPerScanPixel);
    if (printed.isNull())
        return {};
    printed = std::move(printed).convertToFormat(QImage::Format_Grayscale8);
    QImage scanned = AverageDown(printed, kPrintDotsPerScanPixel);
    scanned.setDotsPerMeterX(PelsPerMeterFromDpi(scanDpi));
    scanned.setDotsPerMeterY(PelsPerMeterFromDpi(scanDpi));
    return scanned;
}

void MakeBlackAndWhite(QImage& page)
{
    for (int y = 0; y < page.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            row[x] = row[x] < 128 ? 0 : 255;
    }
}

} // namespace ov::test
