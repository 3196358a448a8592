#pragma once

// Blank pages of every kind that Qt writes into a bitmap file and the image
// document opens, each with the bits a pixel of its file: 24-bit colour,
// 8-bit palette (a table of more than 16 colours keeps it at 8 bits), 8-bit
// grey and 1-bit.

#include <QColor>
#include <QImage>
#include <QVector>

#include <vector>

namespace ov::test {

struct STestBitmapKind {
    const char* name;
    QImage image;
    int bits;
};

inline std::vector<STestBitmapKind> BitmapPagesOfEveryKind(int width, int height)
{
    QImage colour(width, height, QImage::Format_RGB32);
    colour.fill(QColor(250, 245, 240));
    QImage indexed(width, height, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 255 - i, i / 2));
    indexed.setColorTable(table);
    indexed.fill(255);
    QImage grey(width, height, QImage::Format_Grayscale8);
    grey.fill(255);
    QImage mono(width, height, QImage::Format_Mono);
    mono.fill(0);
    return { { "24-bit colour", colour, 24 }, { "8-bit palette", indexed, 8 }, { "8-bit grey", grey, 8 },
             { "1-bit", mono, 1 } };
}

} // namespace ov::test
