#pragma once

// Text pictures for the text-recognition tests and benchmarks, drawn with
// QPainter in free fonts at a resolution (no scanned page is kept in the
// repository): each piece of text at a given spot, as 8-bit grey (ink 0,
// paper 255) or as a bilevel CImage whose set bits are ink (grey below 128).

#include "ImageEditor/Records/Image.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace ov::test {

struct STextPiece {
    QString text;
    QString family = QStringLiteral("DejaVu Sans");
    double points = 14.0;
    // Pixels of the text's top left (the top of its line box).
    int x = 0;
    int y = 0;
    bool italic = false;
    bool bold = false;
};

// Pixels of a font size in points at the resolution.
int PixelsOfPoints(double points, int dpi);
QImage DrawTextGrey(int width, int height, const std::vector<STextPiece>& pieces, int dpi = 300);
std::unique_ptr<CImage> BilevelOf(const QImage& grey);
std::unique_ptr<CImage> DrawTextBilevel(int width, int height, const std::vector<STextPiece>& pieces,
                                        int dpi = 300);

// The grey picture as the page recogniser hands a page to the text
// engines: a packed one-bit bitmap (40-byte header, black and white colour
// table, rows bottom-up) whose set bits are paper; its resolution 300 dpi.
std::vector<std::uint8_t> PackedPageOf(const QImage& grey);

} // namespace ov::test
