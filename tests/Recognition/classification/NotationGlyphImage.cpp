/*
 * Draws one glyph of the notation font as antialiased grey and thresholds it into a bilevel image
 * cut to the outline's bounds, recording a test failure if the font resource or the glyph is not
 * found.
 */
#include "NotationGlyphImage.h"

#include "Resources/NotationGlyphCode.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QVector>

#include <gtest/gtest.h>

namespace ov::test {

CImage NotationGlyphImage(int id, double pixels)
{
    QFile file(QStringLiteral(":/fonts/Belmor12.ttf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QRawFont font(file.readAll(), pixels, QFont::PreferNoHinting);
    const char32_t code = static_cast<char32_t>(NotationGlyphCode(id));
    QVector<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&code, 1));
    // Index 0 is the font's missing glyph. Symbol fonts keep their characters from 0xF000 up, so
    // code 0x41 is asked for again as 0xF041.
    if (glyphs.size() != 1 || glyphs.front() == 0) {
        const char32_t symbol = 0xF000 + code;
        glyphs = font.glyphIndexesForString(QString::fromUcs4(&symbol, 1));
    }
    EXPECT_EQ(glyphs.size(), 1);
    QPainterPath path = font.pathForGlyph(glyphs.value(0));
    const QRectF box = path.boundingRect();
    // The outline's corner goes to (4, 4), which leaves paper around it for the antialiased edge:
    // a box 10.6 wide gets 18 columns.
    path.translate(4 - box.left(), 4 - box.top());
    QImage grey(static_cast<int>(box.width()) + 8, static_cast<int>(box.height()) + 8, QImage::Format_Grayscale8);
    grey.fill(255);
    {
        QPainter painter(&grey);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::black);
    }
    const QRect ink = path.boundingRect().toAlignedRect().intersected(grey.rect());
    CImage image(ink.width(), ink.height());
    image.Fill(0);
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (qGray(grey.pixel(ink.left() + x, ink.top() + y)) < 128)
                image.SetPixel(x, y, 1);
        }
    }
    return image;
}

} // namespace ov::test
