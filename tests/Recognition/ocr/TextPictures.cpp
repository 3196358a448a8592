#include "Recognition/ocr/TextPictures.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace ov::test {

int PixelsOfPoints(double points, int dpi)
{
    return static_cast<int>(std::lround(points * dpi / 72.0));
}

QImage DrawTextGrey(int width, int height, const std::vector<STextPiece>& pieces, int dpi)
{
    QImage grey(width, height, QImage::Format_Grayscale8);
    grey.fill(255);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    grey.setDotsPerMeterX(dotsPerMeter);
    grey.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&grey);
    painter.setPen(Qt::black);
    for (const STextPiece& piece : pieces) {
        QFont font(piece.family);
        font.setPixelSize(PixelsOfPoints(piece.points, dpi));
        font.setItalic(piece.italic);
        font.setBold(piece.bold);
        painter.setFont(font);
        painter.drawText(QPoint(piece.x, piece.y + painter.fontMetrics().ascent()), piece.text);
    }
    return grey;
}

std::unique_ptr<CImage> BilevelOf(const QImage& grey)
{
    auto image = std::make_unique<CImage>(grey.width(), grey.height());
    image->Fill(0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] < 128)
                image->SetPixel(x, y, 1);
        }
    }
    return image;
}

std::unique_ptr<CImage> DrawTextBilevel(int width, int height, const std::vector<STextPiece>& pieces, int dpi)
{
    return BilevelOf(DrawTextGrey(width, height, pieces, dpi));
}

} // namespace ov::test
