#pragma once

// OVPix: the owner of one Leptonica picture (the pictures handed to
// Tesseract), and the crop and paste of pictures that the Tesseract wrapper
// uses. One thread at a time.

#include "Mac/MacMFC/Collections/String.h"

struct Pix;

namespace ov {

class OVPix {
public:
    // Takes the picture over (may be null).
    explicit OVPix(Pix* picture = nullptr);
    OVPix(OVPix&& other) noexcept;
    OVPix& operator=(OVPix&& other) noexcept;
    OVPix(const OVPix&) = delete;
    OVPix& operator=(const OVPix&) = delete;
    // A blank picture of the size with the model's depth and resolution
    // (contents undefined); empty when it cannot be made.
    OVPix(int width, int height, const Pix* model);
    // The part of the picture inside the box, cut at its edges; empty when
    // nothing is left.
    OVPix(const Pix* picture, int x, int y, int width, int height);
    virtual ~OVPix();

    bool IsValid() const { return m_pPix != nullptr; }
    Pix* Get() const { return m_pPix; }
    // Destroys the held picture and takes the new one.
    void Reset(Pix* picture = nullptr);
    void Swap(OVPix& other) noexcept;

    // Reads the file (any format Leptonica knows); an unreadable file, or
    // one whose picture would pass the page images' caps on sides and
    // bytes (a TIFF page also the page loader's checks of its compression
    // and strips), leaves the holder empty. False then.
    bool Load(const CString& path);
    // Page `page` (1 the first) of a TIFF file.
    bool Load(const CString& path, int page);

private:
    bool LoadFile(const CString& path, int page);

    Pix* m_pPix = nullptr;
};

// The box (x, y, width, height) of the page as a new picture. Parts outside
// the page's top or left are white; the right and bottom are cut at the
// page's edges. Empty for a box without width or height or outside the page.
OVPix CropPix(const Pix* page, int x, int y, int width, int height);

// Copies the source onto the destination with its top left at (x, y): a
// 1-bit source pixel by pixel (pixels outside the destination skipped), any
// other by Leptonica's blending with fraction 1.
void PastePix(Pix* destination, const Pix* source, int x, int y);

} // namespace ov
