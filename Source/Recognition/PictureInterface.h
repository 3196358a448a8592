#pragma once

// CPictureInterface: a view of a rectangle of a bilevel CImage, the picture
// that glyph moments, ink profiles and glyph features read. The image is not
// owned and must outlive the view. One thread at a time.

#include "Mac/MacMFC/Rect.h"

namespace ov {

class CImage;

class CPictureInterface {
public:
    CPictureInterface() = default;
    // Edges are inclusive image coordinates.
    CPictureInterface(const CImage* image, const CRect& edges);
    virtual ~CPictureInterface() = default;

    // The pixel at (left + x, top + y): 1 ink (a set bit), 0 blank, -1 when
    // outside the view or the image, or without an image.
    virtual int GetPixel(int x, int y) const;
    // right - left and bottom - top, at least 1.
    virtual int GetWidth() const;
    virtual int GetHeight() const;

    const CImage* GetImage() const { return m_pImage; }
    const CRect& GetEdges() const { return m_edges; }

protected:
    const CImage* m_pImage = nullptr;
    CRect m_edges;
};

} // namespace ov
