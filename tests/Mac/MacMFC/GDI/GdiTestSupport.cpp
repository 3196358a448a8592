/*
 * Paints on a white image through a device context and then answers questions about its pixels.
 * Ink means a dark pixel, while the box and the count take in any pixel that is not pure white, so
 * faint smoothed edges count there.
 */
#include "Mac/MacMFC/GDI/GdiTestSupport.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>

namespace ov::test {

const char* PinnedFontFamily()
{
    // The static registers the font once per process; addApplicationFont returns -1 on failure.
    static const bool registered = QFontDatabase::addApplicationFont(QStringLiteral(":/gdi-tests/OvTestSans.ttf")) >= 0;
    return registered ? "OV Test Sans" : "";
}

Canvas::Canvas(int width, int height) : m_image(width, height, QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(Qt::white);
}

void Canvas::Paint(const std::function<void(CDC&)>& draw, CWnd* window)
{
    CDC dc(window, new QPainter(&m_image));
    draw(dc);
}

bool Canvas::IsInk(int x, int y) const
{
    return qGray(Pixel(x, y)) < 128;
}

QRect Canvas::InkBoxIn(const QRect& area) const
{
    // Clipping keeps the pixel reads inside the image. QRect's bottom and right are inclusive,
    // hence <= in the loops.
    const QRect within = area & m_image.rect();
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (!IsWhite(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int Canvas::InkCount() const
{
    int count = 0;
    for (int y = 0; y < m_image.height(); ++y) {
        for (int x = 0; x < m_image.width(); ++x)
            count += IsWhite(x, y) ? 0 : 1;
    }
    return count;
}

} // namespace ov::test
