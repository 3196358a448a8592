/*
 * Holds a picture as a QPixmap and, when it was built from pixel data, also as the 32-bit buffer
 * behind that pixmap. SetPixels takes in a finished buffer and derives the pixmap from it, whereas
 * LoadBitmap and AttachPixmap set a pixmap alone. Code that changes the pixels here calls
 * RebuildPixmap afterwards, or the two would differ.
 */
#include "Mac/MacMFC/GDI/Bitmap.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiLog.h"

#include <QtGui/QImage>

#include <utility>

namespace ov {

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

CBitmap::CBitmap() = default;

CBitmap::CBitmap(UINT id, int kind)
{
    LoadBitmap(id, kind);
}

CBitmap::~CBitmap()
{
    // Runs before the members are destroyed, while the buffer a device context may be painting
    // into still exists.
    CDC::EndPaintingInto(this);
}

CSize CBitmap::GetSize() const
{
    return m_pixmap ? CSize(m_pixmap->size()) : CSize();
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    if (!m_pixmap || !bitmap)
        return 0;
    bitmap->bmType = 0;
    bitmap->bmWidth = m_pixmap->width();
    bitmap->bmHeight = m_pixmap->height();
    // Rows of whole 16-bit words, as Win32 reports them.
    bitmap->bmWidthBytes = (m_pixmap->width() * m_pixmap->depth() + 15) / 16 * 2;
    bitmap->bmPlanes = 1;
    bitmap->bmBitsPixel = static_cast<WORD>(m_pixmap->depth());
    bitmap->bmBits = nullptr;
    return 1;
}

BOOL CBitmap::LoadBitmap(UINT id, int kind)
{
    const char* path = FindBitmapResourcePath(id, kind);
    if (!path) {
        qCWarning(lcGdi).nospace() << "Bitmap resource " << id << " doesn't exist";
        return 0;
    }
    // An unknown id has returned above, so the old picture survives it. A file that cannot be read
    // loses the old picture and leaves a null QPixmap, for which HasPixmap is still true.
    DropPicture();
    m_pixmap = std::make_unique<QPixmap>(QString::fromUtf8(path));
    if (m_pixmap->isNull()) {
        qCWarning(lcGdi).nospace().noquote() << "Bitmap " << QString::fromUtf8(path) << " was not loaded.";
        return 0;
    }
    SetCreated();
    return TRUE;
}

void CBitmap::AttachPixmap(const QPixmap& pixmap)
{
    DropPicture();
    m_pixmap = std::make_unique<QPixmap>(pixmap);
}

void CBitmap::MakeOpaque()
{
    if (m_pixels.empty() || m_alphaMode == 0)
        return;
    // Alpha 0x40 (64) gives grey 255 - 64 = 191, so 0x40000000 becomes 0xFFBFBFBF; MakeTransparent
    // turns that back into 0x40000000.
    for (std::uint32_t& pixel : m_pixels) {
        const std::uint32_t grey = 255 - (pixel >> 24);
        pixel = 0xFF000000U | grey * 0x010101U;
    }
    m_alphaMode = 0;
    RebuildPixmap();
}

void CBitmap::MakeTransparent()
{
    if (m_pixels.empty() || m_alphaMode != 0)
        return;
    // Blue alone is enough, because in mode 0 the three colour bytes are equal.
    for (std::uint32_t& pixel : m_pixels)
        pixel = (255 - (pixel & 0xFF)) << 24;
    m_alphaMode = 1;
    RebuildPixmap();
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int, int)
{
    return 0;
}

uchar* CBitmap::GetPixelBuffer()
{
    return m_pixels.empty() ? nullptr : reinterpret_cast<uchar*>(m_pixels.data());
}

void CBitmap::SetPixels(std::vector<std::uint32_t> pixels, int width, int height, BYTE alphaMode)
{
    CDC::EndPaintingInto(this);
    m_pixels = std::move(pixels);
    m_bufferWidth = width;
    m_bufferHeight = height;
    m_alphaMode = alphaMode;
    RebuildPixmap();
    SetCreated();
}

void CBitmap::RebuildPixmap()
{
    // This QImage constructor wraps the buffer without copying it, so m_pixels must stay unchanged
    // in size while the image lives.
    const QImage image(reinterpret_cast<const uchar*>(m_pixels.data()), m_bufferWidth, m_bufferHeight,
                       m_bufferWidth * 4, QImage::Format_ARGB32_Premultiplied);
    m_pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
}

void CBitmap::DropPicture()
{
    CDC::EndPaintingInto(this);
    m_pixmap.reset();
    // Assigning a new vector gives up the storage, which clear() would keep.
    m_pixels = std::vector<std::uint32_t>();
    m_bufferWidth = 0;
    m_bufferHeight = 0;
    m_alphaMode = 0;
}

} // namespace ov
