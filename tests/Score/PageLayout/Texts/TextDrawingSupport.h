#pragma once

// Helpers of the text drawer's and editor's tests: an offscreen image with a
// device context over it and a drawer whose characters are all ten units
// wide.

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>

namespace ov::test {

// A white image with a device context drawing into it.
class TextImage {
public:
    TextImage(int width, int height) : m_image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(Qt::white);
        m_dc = std::make_unique<CDC>(nullptr, new QPainter(&m_image));
    }
    CDC& DC() { return *m_dc; }
    // Ends the painting; the image is final.
    const QImage& Finish()
    {
        m_dc.reset();
        return m_image;
    }
    // How many pixels of the area (left <= x < right, top <= y < bottom) are
    // dark, light grey or not white.
    static int Count(const QImage& image, int left, int top, int right, int bottom, bool (*test)(QRgb))
    {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
                count += test(image.pixel(x, y)) ? 1 : 0;
        }
        return count;
    }
    static bool IsDark(QRgb pixel) { return qGray(pixel) < 100; }
    static bool IsSelectionGrey(QRgb pixel) { return pixel == qRgb(0xAA, 0xAA, 0xAA); }
    static bool IsInk(QRgb pixel) { return pixel != qRgb(255, 255, 255); }

private:
    QImage m_image;
    std::unique_ptr<CDC> m_dc;
};

// Every code point is ten device units wide.
class FixedWidthDrawer : public CTextDataDrawer {
public:
    using CTextDataDrawer::CTextDataDrawer;
    int TextExtentUpTo(int line, int count) override
    {
        const int length = static_cast<int>(GetText()->GetLine(line).size());
        return 10 * std::max(0, std::min(count, length));
    }
};

} // namespace ov::test
