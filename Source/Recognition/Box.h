#pragma once

// CBox: a rectangle as x, y, width and height (page pixels), covering
// columns x .. x + width - 1 and rows y .. y + height - 1; used beside CRect
// by the page recogniser and the locators. Gaps count the columns (rows)
// from one box's last to the other's first: boxes side by side have gap 1,
// boxes sharing a column gap 0.

#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/ShortRect.h"

#include <cstdint>

namespace ov {

class CPoint;
class CRect;

struct CBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    // Only a width or height of exactly 0 makes a box empty: a negative one
    // does not, a box cleared to zeros does.
    bool IsEmpty() const { return width == 0 || height == 0; }
    void ToRect(CRect& rect) const;
    // Each edge cut to 16 bits.
    CShortRect ToShortRect() const;
    int HorizontalGap(const CBox& other) const;
    int VerticalGap(const CBox& other) const;
    // Shared columns (rows), 0 when none.
    int HorizontalOverlap(const CBox& other) const;
    int VerticalOverlap(const CBox& other) const;
    void Inflate(int dx, int dy);
    // "[x y width height]".
    CString ToText() const;
    // Whether the segment meets an edge of the box (a segment wholly inside
    // meets none).
    bool IntersectsSegment(const CPoint& p, const CPoint& q) const;
};

} // namespace ov
