#pragma once

// Helpers of the drawing tests: a white canvas that a device context paints
// into, pixel queries, and the pinned test font.

#include "Mac/MacMFC/GDI/DC.h"

#include <QtGui/QImage>

#include <functional>

namespace ov::test {

// The family of the font shipped with the tests (a renamed DejaVu Sans
// subset), registered on first use so that text metrics are the same on
// every machine. Its private-use character U+F041 is a full block.
const char* PinnedFontFamily();

// An opaque white image of the size that contexts paint into.
class Canvas {
public:
    Canvas(int width, int height);

    // Paints through a context over a new painter on the image (for the
    // window, none by default); the context ends (and with it the painter)
    // before Paint returns.
    void Paint(const std::function<void(CDC&)>& draw, CWnd* window = nullptr);

    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    QRgb Pixel(int x, int y) const { return m_image.pixel(x, y); }
    bool IsInk(int x, int y) const;        // darker than mid grey
    bool IsWhite(int x, int y) const { return Pixel(x, y) == 0xFFFFFFFFU; }
    // The smallest rectangle holding every pixel that is not white; empty
    // when all are white. Right and bottom are exclusive.
    QRect InkBox() const { return InkBoxIn(m_image.rect()); }
    // The same within an area of the image.
    QRect InkBoxIn(const QRect& area) const;
    // The number of pixels that are not white.
    int InkCount() const;

private:
    QImage m_image;
};

} // namespace ov::test
