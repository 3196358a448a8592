#pragma once

// Pages as a printer and a scanner leave them: the score drawn by the
// printing path at four times the scan's resolution (the strokes a printer
// makes, several of its dots wide) and read back by a scanner whose sensor
// integrates the light over each of its pixels, the mean of the printer
// pixels it covers. The result is grey; the tests and the accuracy
// benchmark make it black and white or spoil it further as they need.

#include <QImage>

namespace ov {

class CScore;
class CScoreDrawContext;

namespace test {

// The printer's dots per scanner pixel along each side.
constexpr int kPrintDotsPerScanPixel = 4;

// The grey image (any format; read as grey) reduced by `factor` along each
// side: every pixel is the mean of the factor x factor pixels it covers,
// rounded; the partial pixels at the right and bottom edges average what
// they cover. The resolution is divided too. Null for a null image or a
// factor below 1.
QImage AverageDown(const QImage& image, int factor);

// Page `pageIndex` (from 0, across the parts) of the score printed at
// kPrintDotsPerScanPixel times `scanDpi` and scanned at `scanDpi`: an 8-bit
// grey page (ink dark, paper 255) with its resolution; null when the score
// has no such page.
QImage PrintedAndScannedPage(CScore& score, int pageIndex, int scanDpi);
// The same printed through the caller's drawing context.
QImage PrintedAndScannedPage(CScore& score, CScoreDrawContext& dc, int pageIndex, int scanDpi);

// The 8-bit grey page made black and white in place: black below 128 (half
// grey), white from it.
void MakeBlackAndWhite(QImage& page);

} // namespace test
} // namespace ov
