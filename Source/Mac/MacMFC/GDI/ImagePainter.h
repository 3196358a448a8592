#pragma once

// ImagePainter: a painter drawing into a caller's pixel buffer through an
// image it owns. The buffer holds width x height 32-bit premultiplied ARGB
// pixels, rows of width x 4 bytes top-down; it is not copied, not owned, and
// must outlive the painter. Used by bitmaps and by device contexts that
// paint into a bitmap. GUI thread only.
//
// QPainter's destructor is not virtual: delete an image painter as an
// ImagePainter (EndImagePainter), never through a QPainter pointer.

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace ov {

class ImagePainter : public QPainter {
public:
    // Begins painting on the buffer; a missing buffer or a size below 1 x 1
    // leaves the painter inactive (isActive() is false).
    ImagePainter(uchar* pixels, int width, int height);
    ImagePainter(const ImagePainter&) = delete;
    ImagePainter& operator=(const ImagePainter&) = delete;
    // Ends painting; the buffer keeps what was drawn.
    ~ImagePainter();

private:
    QImage m_image;
};

// Ends the painting and deletes the painter with its image (never the
// buffer). None is ignored.
void EndImagePainter(ImagePainter* painter);

} // namespace ov
