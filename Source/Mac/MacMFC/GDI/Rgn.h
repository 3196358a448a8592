#pragma once

// CRgn: a region drawing object, kept as an ordered list of rectangles whose
// union is the region, or, while the list is empty, one bounding rectangle.
// Its null flag tells a device context that the region clips nothing. All
// coordinates are device pixels. GUI thread only.

#include "Mac/MacMFC/GDI/GdiObject.h"
#include "Mac/MacMFC/Rect.h"

#include <QtGui/QRegion>

#include <vector>

namespace ov {

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)

public:
    // An empty list, a zero bounding rectangle and the null flag set.
    CRgn() = default;

    // The bounding rectangle becomes the normalised rectangle and the list
    // is emptied; the null flag is left alone. Returns TRUE.
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    // RGN_OR alone is carried out: the list becomes the first region's
    // rectangles (its bounding rectangle when it has none) followed by the
    // second's, and the result's type (NULLREGION, SIMPLEREGION or
    // COMPLEXREGION) is returned; the null flag is left alone. Other modes
    // and missing regions change nothing and return RGN_ERROR.
    int CombineRgn(const CRgn* first, const CRgn* second, int mode);
    // None sets the null flag (NULLREGION). A region's bounding rectangle and
    // list are copied (not the null flag): COMPLEXREGION with rectangles,
    // else SIMPLEREGION.
    int CopyRgn(const CRgn* source);
    // The bounding rectangle of the region (the union of its rectangles, or
    // its own bounding rectangle without any) and its type: NULLREGION while
    // the null flag is set, else SIMPLEREGION without rectangles and
    // COMPLEXREGION with. RGN_ERROR for no rectangle to fill.
    int GetRgnBox(LPRECT rect) const;
    // Every rectangle of the list (without any, the bounding rectangle)
    // becomes its intersection with the rectangle, all zero when they do
    // not meet; the null flag is cleared.
    void IntersectWithRect(const RECT& rect);

    const std::vector<CRect>& GetRects() const { return m_rects; }
    const CRect& GetBoundingRect() const { return m_bounds; }
    bool IsNull() const { return m_null; }
    void SetNull(bool isNull) { m_null = isNull; }
    // The area the region clips to: the union of its rectangles, or its
    // bounding rectangle without any.
    QRegion ToQRegion() const;

private:
    std::vector<CRect> m_rects;
    CRect m_bounds;
    bool m_null = true;
};

} // namespace ov
