#pragma once

// CBitmap: a bitmap drawing object. It holds the QPixmap that device
// contexts draw (CDC::DrawBitmap) and, for bitmaps built from pixel data, a
// buffer of 32-bit premultiplied ARGB pixels (rows top-down, no padding)
// that a device context can paint into (CDC::AttachBitmapPainter). Page
// images arrive as device-independent pixel rows: bottom-up, each row padded
// to 4 bytes; one-bit rows hold the leftmost pixel in the most significant
// bit, a set bit being ink. GUI thread only (QPixmap).
//
// Alpha mode: 0 means the pixel buffer holds opaque grey pixels (white
// paper); any other value means black pixels whose alpha is the ink
// coverage (transparent paper).

#include "Mac/MacMFC/GDI/BitmapResources.h"
#include "Mac/MacMFC/GDI/GdiObject.h"
#include "Mac/MacMFC/Size.h"
#include "Mac/MacMFC/WinApi/GlobalMemory.h"

#include <QtGui/QPixmap>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CDC;

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)

public:
    CBitmap();
    // Loads the resource at once (LoadBitmap).
    CBitmap(UINT id, int kind);
    ~CBitmap() override;

    QPixmap* GetPixmap() const { return m_pixmap.get(); }
    bool HasPixmap() const { return m_pixmap != nullptr; }
    // The pixmap's size; (0, 0) without one.
    CSize GetSize() const;
    // Type 0, the pixmap's width, height and depth, 1 plane, no bits
    // pointer; 0 without a pixmap or record.
    int GetBitmap(BITMAP* bitmap) const;

    // Loads the bitmap (kBitmapResourceKind) or cursor (kCursorResourceKind)
    // resource of the id from its Qt resource path. The pixmap is replaced
    // (also by a null one when the file cannot be read) and the pixel buffer
    // dropped. Returns TRUE and sets the handle when the picture loaded;
    // logs a warning and returns 0 otherwise.
    BOOL LoadBitmap(UINT id, int kind = kBitmapResourceKind);

    // Building from pixel data: each replaces the pixel buffer and the
    // pixmap, stores the alpha mode and sets the handle. Missing data or a
    // size below 1 x 1 (also of a scaling target) leaves the bitmap without
    // a picture and returns FALSE. The caller's rows must hold the whole
    // picture.
    //
    // One pixel per bit: ink black, paper white (alpha mode 0) or
    // transparent; invert exchanges ink and paper.
    BOOL CreateFromBilevel(int width, int height, const BYTE* bits, BYTE alphaMode, bool invert);
    // Averages one-bit source pixels into each target pixel: grey levels of
    // paper (alpha mode 0) or black with the ink share as alpha. An equal
    // size is CreateFromBilevel.
    BOOL CreateFromBilevelScaled(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight,
                                 const BYTE* bits, BYTE alphaMode, bool invert);
    // Averages 8-bit grey source pixels (rows bottom-up, padded to 4 bytes)
    // into each target pixel: opaque grey (alpha mode 0) or black with alpha
    // (255 - grey) x alpha mode.
    BOOL CreateFromGreyScaled(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight,
                              const BYTE* grey, BYTE alphaMode);
    // One opaque grey pixel per byte; rows top-down without padding.
    BOOL CreateFromGrey(int width, int height, const BYTE* grey);
    // The pixmap replaces the old one; the pixel buffer is dropped and the
    // alpha mode cleared. The handle is not changed.
    void AttachPixmap(const QPixmap& pixmap);

    // Switch the pixel buffer between its alpha modes and rebuild the pixmap;
    // nothing without a buffer or when it is in the mode already.
    void MakeOpaque();      // every pixel opaque grey 255 - alpha
    void MakeTransparent(); // every pixel black with alpha 255 - blue

    // A new global memory block holding a device-independent bitmap of the
    // pixmap: the template's header (biSize bytes, at least 40) and colour
    // table (biClrUsed entries, or 2 ^ biBitCount when 0), with width,
    // height and image size set, then the pixel rows bottom-up, padded to 4
    // bytes: a bit or a byte per pixel for bit counts 1 and 8 (set bits for
    // (red + green + blue) / 3 > 127; bytes that average). The template
    // lies in the caller's buffer of infoSize bytes. None without a pixmap,
    // for other bit counts, a malformed template or one whose header and
    // colour table run past the buffer. The caller frees the block with
    // GlobalFree.
    HGLOBAL ToDIB(const BITMAPINFO* info, std::size_t infoSize) const;
    // Writes the pixel buffer as rows of the header's bit count, 1
    // (GetBilevelBits) or 24 (blue, green, red), bottom-up, padded to 4
    // bytes; returns 1. Returns 0 without a buffer, for other bit counts, or
    // when the header's size is not within the buffer's.
    int GetDIBBits(const BITMAPINFOHEADER* header, void* bits) const;
    // One-bit rows of the pixel buffer; a bit is set when the pixel's
    // (red + green + blue) / 3 exceeds 127. False without a buffer or when
    // the header's size is not within the buffer's.
    bool GetBilevelBits(const BITMAPINFOHEADER* header, void* bits) const;
    // Not provided: returns 0 and leaves the bitmap as it is.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);

    // The pixel buffer (none without one) and its size in pixels. A device
    // context painting into the buffer must end before the buffer is
    // replaced or the bitmap deleted.
    uchar* GetPixelBuffer();
    CSize GetPixelBufferSize() const { return CSize(m_bufferWidth, m_bufferHeight); }
    BYTE GetAlphaMode() const { return m_alphaMode; }

private:
    // Takes over the pixels as the buffer, rebuilds the pixmap from them,
    // stores the alpha mode and sets the handle.
    void SetPixels(std::vector<std::uint32_t> pixels, int width, int height, BYTE alphaMode);
    void RebuildPixmap();
    void DropPicture();
    bool CoversHeader(const BITMAPINFOHEADER* header) const;

    std::unique_ptr<QPixmap> m_pixmap;
    std::vector<std::uint32_t> m_pixels;
    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
    BYTE m_alphaMode = 0;
};

} // namespace ov
