/*
 * Wraps a pixel buffer in a QImage and paints on it until destroyed.
 */
#include "Mac/MacMFC/GDI/ImagePainter.h"

#include <limits>

namespace ov {

ImagePainter::ImagePainter(uchar* pixels, int width, int height)
{
    // The upper limit keeps width * 4 within int.
    if (!pixels || width < 1 || height < 1 || width > std::numeric_limits<int>::max() / 4)
        return;
    m_image = QImage(pixels, width, height, width * 4, QImage::Format_ARGB32_Premultiplied);
    begin(&m_image);
}

ImagePainter::~ImagePainter()
{
    // Painting ends while m_image still exists; members are destroyed before the QPainter base.
    if (isActive())
        end();
}

void EndImagePainter(ImagePainter* painter)
{
    delete painter;
}

} // namespace ov
