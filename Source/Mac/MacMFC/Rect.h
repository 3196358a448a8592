#pragma once

// CRect: a rectangle in integer pixel coordinates with the layout of the
// Win32 RECT record. Right and bottom are exclusive: the rectangle covers
// left <= x < right and top <= y < bottom. Nothing normalises a rectangle
// unless NormalizeRect is called, and every operation is defined for
// inverted rectangles as well. Recognition calls these operations in its
// inner loops, so all but SubtractRect are inline.
//
// Every operation accepts a destination that is also one of its sources.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Size.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Mac/MacMFC/WrapInt.h"

#include <QtCore/QRect>

#include <algorithm>

namespace ov {

// Stores the intersection of a and b into the destination and returns TRUE,
// or zeroes the destination and returns FALSE when it is empty. For inverted
// or empty sources the edge rules of the Win32 function decide, so a result
// with right <= left can come back as TRUE. Null pointers give FALSE.
inline BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b);

// The bounding rectangle of a and b, ignoring an empty source (width or
// height <= 0). Both empty: the destination is zeroed and the result FALSE.
// Null pointers give FALSE.
inline BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b);

// The bounding rectangle of what b leaves of a, each taken as covering its
// edges inclusively (right - left + 1 columns). When nothing remains, the
// result is FALSE and the destination is unchanged. An L-shaped rest gives
// the box around it. Null pointers give FALSE.
BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b);

class CRect : public tagRECT
{
public:
    constexpr CRect() : tagRECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    constexpr CRect(const RECT& src) : tagRECT(src) {}
    constexpr CRect(const POINT& topLeft, const POINT& bottomRight)
        : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {
    }
    constexpr CRect(const POINT& topLeft, const SIZE& size)
        : tagRECT{topLeft.x, topLeft.y, detail::WrapAdd(topLeft.x, size.cx), detail::WrapAdd(topLeft.y, size.cy)}
    {
    }
    CRect(const QRect& r)
        : tagRECT{r.x(), r.y(), detail::WrapAdd(r.x(), r.width()), detail::WrapAdd(r.y(), r.height())}
    {
    }

    CRect& operator=(const RECT& src)
    {
        tagRECT::operator=(src);
        return *this;
    }

    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRect(const POINT& topLeft, const POINT& bottomRight)
    {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }

    int Width() const { return detail::WrapSub(right, left); }
    int Height() const { return detail::WrapSub(bottom, top); }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    // Each sum in 32 bits, divided with truncation toward zero.
    CPoint CenterPoint() const
    {
        return CPoint(detail::WrapAdd(left, right) / 2, detail::WrapAdd(top, bottom) / 2);
    }

    BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(const POINT& pt) const
    {
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }

    bool operator==(const RECT& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const RECT& r) const { return !(*this == r); }

    void OffsetRect(int dx, int dy)
    {
        left = detail::WrapAdd(left, dx);
        right = detail::WrapAdd(right, dx);
        top = detail::WrapAdd(top, dy);
        bottom = detail::WrapAdd(bottom, dy);
    }
    void OffsetRect(const POINT& pt) { OffsetRect(pt.x, pt.y); }
    CRect& operator+=(const POINT& pt)
    {
        OffsetRect(pt.x, pt.y);
        return *this;
    }
    CRect operator+(const POINT& pt) const
    {
        CRect moved(*this);
        moved.OffsetRect(pt.x, pt.y);
        return moved;
    }

    void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
    void InflateRect(int l, int t, int r, int b)
    {
        left = detail::WrapSub(left, l);
        top = detail::WrapSub(top, t);
        right = detail::WrapAdd(right, r);
        bottom = detail::WrapAdd(bottom, b);
    }
    void DeflateRect(int x, int y) { DeflateRect(x, y, x, y); }
    void DeflateRect(int l, int t, int r, int b)
    {
        left = detail::WrapAdd(left, l);
        top = detail::WrapAdd(top, t);
        right = detail::WrapSub(right, r);
        bottom = detail::WrapSub(bottom, b);
    }

    void NormalizeRect()
    {
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
    }

    // Moves the rectangle so that its left (top) edge is at the coordinate,
    // keeping its width and height.
    void MoveToX(int x)
    {
        right = detail::WrapAdd(x, Width());
        left = x;
    }
    void MoveToY(int y)
    {
        bottom = detail::WrapAdd(y, Height());
        top = y;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(const POINT& pt) { MoveToXY(pt.x, pt.y); }

    BOOL IntersectRect(const RECT& a, const RECT& b) { return ov::IntersectRect(this, &a, &b); }
    BOOL UnionRect(const RECT& a, const RECT& b) { return ov::UnionRect(this, &a, &b); }
    BOOL SubtractRect(const RECT& a, const RECT& b) { return ov::SubtractRect(this, &a, &b); }
    CRect& operator&=(const RECT& r)
    {
        ov::IntersectRect(this, this, &r);
        return *this;
    }
    CRect& operator|=(const RECT& r)
    {
        ov::UnionRect(this, this, &r);
        return *this;
    }
};

static_assert(sizeof(CRect) == 16, "CRect keeps the layout of RECT");

namespace detail {

// One direction of IntersectRect: the near edge of the overlap of [aLow,
// aHigh) and [bLow, bHigh), with the Win32 rules for empty and inverted
// spans. Returns false when the direction is empty.
inline bool IntersectSpan(LONG aLow, LONG aHigh, LONG bLow, LONG bHigh, LONG& low, LONG& high)
{
    if (bLow < aLow) {
        if (aLow >= bHigh)
            return false;
        low = aLow;
    } else if (bLow < aHigh) {
        low = bLow;
    } else {
        if (aLow < bLow || aLow >= bHigh)
            return false;
        low = aLow;
    }
    high = std::min(aHigh, bHigh);
    return true;
}

inline bool IsEmptyRect(const RECT& r)
{
    return WrapSub(r.right, r.left) <= 0 || WrapSub(r.bottom, r.top) <= 0;
}

} // namespace detail

inline BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b)
{
    if (!dst || !a || !b)
        return FALSE;
    RECT result;
    if (!detail::IntersectSpan(a->left, a->right, b->left, b->right, result.left, result.right)
        || !detail::IntersectSpan(a->top, a->bottom, b->top, b->bottom, result.top, result.bottom)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = result;
    return TRUE;
}

inline BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b)
{
    if (!dst || !a || !b)
        return FALSE;
    const bool aEmpty = detail::IsEmptyRect(*a);
    const bool bEmpty = detail::IsEmptyRect(*b);
    if (aEmpty && bEmpty) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (aEmpty || bEmpty) {
        *dst = aEmpty ? *b : *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

} // namespace ov
