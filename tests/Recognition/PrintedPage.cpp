/*
 * Simulates printing and scanning by drawing a score page at a multiple of the scan resolution and
 * averaging square blocks of its dots into grey pixels. The caller may then threshold the result
 * in place.
 */
#include "Recognition/PrintedPage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"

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
    const int columns = grey.width();
    // Rounded up so that leftover dots get a pixel of their own: 6 x 5 dots at factor 4 give 2 x 2
    // pixels.
    const int width = (columns + factor - 1) / factor;
    const int height = (grey.height() + factor - 1) / factor;
    QImage reduced(width, height, QImage::Format_Grayscale8);
    // A printed page at 1200 dpi holds over a hundred million pixels: the
    // loops walk plain pointers, which cost no call per pixel (the file
    // compiles at -O1 under the sanitizers, tests/Recognition/CMakeLists.txt).
    std::vector<int> sums(static_cast<std::size_t>(width));
    // One running total for each output column, gathered over a band of `factor` rows and cleared
    // for the next band.
    int* const sum = sums.data();
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int firstRow = y * factor;
        const int lastRow = firstRow + factor < grey.height() ? firstRow + factor : grey.height();
        for (int row = firstRow; row < lastRow; ++row) {
            const uchar* pixel = grey.constScanLine(row);
            // Ends at the last real pixel, leaving out any padding bytes of the scan line.
            const uchar* const end = pixel + columns;
            for (int* cell = sum; pixel < end; ++cell) {
                // Compares the distance left, so no pointer is formed beyond the row's end when
                // the last block is narrow.
                const uchar* const stop = end - pixel > factor ? pixel + factor : end;
                int total = 0;
                for (; pixel < stop; ++pixel)
                    total += *pixel;
                *cell += total;
            }
        }
        uchar* out = reduced.scanLine(y);
        const int rows = lastRow - firstRow;
        for (int x = 0; x < width; ++x) {
            // Edge blocks divide by the dots they really hold: in the 6 x 5 case the corner has 1
            // row x (6 - 4) columns, so 2.
            const int count = rows * (x + 1 < width ? factor : columns - x * factor);
            // Adding half the count rounds to nearest: one black and one white dot give (255 + 1)
            // / 2 = 128.
            out[x] = static_cast<uchar>((sum[x] + count / 2) / count);
        }
    }
    reduced.setDotsPerMeterX(image.dotsPerMeterX() / factor);
    reduced.setDotsPerMeterY(image.dotsPerMeterY() / factor);
    return reduced;
}

QImage PrintedAndScannedPage(CScore& score, int pageIndex, int scanDpi)
{
    CScoreDrawContext dc(&score.GetTextStyles());
    return PrintedAndScannedPage(score, dc, pageIndex, scanDpi);
}

QImage PrintedAndScannedPage(CScore& score, CScoreDrawContext& dc, int pageIndex, int scanDpi)
{
    // An A4 page at 1200 dpi is over half a gigabyte in colour: it becomes
    // grey at once and leaves before the reduction's copy is made.
    QImage printed = RenderScorePageImage(score, dc, pageIndex, scanDpi * kPrintDotsPerScanPixel);
    if (printed.isNull())
        return {};
    printed = std::move(printed).convertToFormat(QImage::Format_Grayscale8);
    QImage scanned = AverageDown(printed, kPrintDotsPerScanPixel);
    // Stated afresh from the scan's dpi, since the reduction's integer division may have dropped a
    // remainder.
    scanned.setDotsPerMeterX(PelsPerMeterFromDpi(scanDpi));
    scanned.setDotsPerMeterY(PelsPerMeterFromDpi(scanDpi));
    return scanned;
}

void MakeBlackAndWhite(QImage& page)
{
    // Needs one byte per pixel, as it writes the rows directly; 127 turns black and 128 white.
    for (int y = 0; y < page.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            row[x] = row[x] < 128 ? 0 : 255;
    }
}

} // namespace ov::test
