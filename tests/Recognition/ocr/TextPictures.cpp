/*
 * Draws text pieces onto white paper and converts the grey picture to the two one-bit forms the
 * recognition code takes. Both conversions split at 128 but with opposite polarity: CImage sets a
 * bit for ink, the packed page sets it for paper. Drawing text with Qt needs a running
 * QGuiApplication.
 */
#include "Recognition/ocr/TextPictures.h"

#include <QFont>
#include <QPainter>

#include "Mac/MacMFC/GDI/GdiTypes.h"

#include <cmath>
#include <cstring>

namespace ov::test {

int PixelsOfPoints(double points, int dpi)
{
    // A point is 1/72 inch, so 14 points at 300 dpi are 58.33, rounded to 58 pixels.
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
        // A size in pixels keeps the glyphs independent of the screen's resolution.
        font.setPixelSize(PixelsOfPoints(piece.points, dpi));
        font.setItalic(piece.italic);
        font.setBold(piece.bold);
        painter.setFont(font);
        // drawText places the baseline, so the ascent is added to make y the top of the line box.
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

std::vector<std::uint8_t> PackedPageOf(const QImage& grey)
{
    // Rows are padded to whole 32-bit words: 1400 pixels need 175 bytes and take 176.
    const int stride = (grey.width() + 31) / 32 * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = grey.width();
    header.biHeight = grey.height();
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biSizeImage = static_cast<DWORD>(stride * grey.height());
    // 300 dpi in dots per metre: 300 / 0.0254 is about 11811.
    header.biXPelsPerMeter = 11811;
    header.biYPelsPerMeter = 11811;
    header.biClrUsed = 2;
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::vector<std::uint8_t> packed(sizeof header + sizeof colours + header.biSizeImage, 0);
    std::memcpy(packed.data(), &header, sizeof header);
    std::memcpy(packed.data() + sizeof header, colours, sizeof colours);
    std::uint8_t* bits = packed.data() + sizeof header + sizeof colours;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        // Row 0 of the picture goes last, since the bitmap is stored bottom-up.
        std::uint8_t* out = bits + static_cast<std::size_t>(grey.height() - 1 - y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < grey.width(); ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Ink and row
            // padding keep the initial 0.
            if (row[x] >= 128)
                out[x / 8] = static_cast<std::uint8_t>(out[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return packed;
}

} // namespace ov::test
