#pragma once

// CPoint: a position in integer pixel coordinates with the layout of the
// Win32 POINT record (x in the low half, y in the high half of 64 bits).

#include "Mac/MacMFC/Size.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Mac/MacMFC/WrapInt.h"

#include <QtCore/QPoint>

namespace ov {

class CPoint : public tagPOINT
{
public:
    constexpr CPoint() : tagPOINT{0, 0} {}
    constexpr CPoint(int initX, int initY) : tagPOINT{initX, initY} {}
    constexpr CPoint(const POINT& pt) : tagPOINT(pt) {}
    constexpr CPoint(const SIZE& size) : tagPOINT{size.cx, size.cy} {}
    // x from the low 16 bits, y from the high 16 bits, both signed (the
    // packing of mouse positions in message parameters).
    constexpr explicit CPoint(DWORD packed)
        : tagPOINT{static_cast<std::int16_t>(LOWORD(packed)), static_cast<std::int16_t>(HIWORD(packed))}
    {
    }
    CPoint(const QPoint& pt) : tagPOINT{pt.x(), pt.y()} {}

    QPoint ToQPoint() const { return QPoint(x, y); }

    void SetPoint(int newX, int newY)
    {
        x = newX;
        y = newY;
    }
    void Offset(int dx, int dy)
    {
        x = detail::WrapAdd(x, dx);
        y = detail::WrapAdd(y, dy);
    }

    CPoint operator-() const { return CPoint(detail::WrapNeg(x), detail::WrapNeg(y)); }
    CPoint operator+(const SIZE& size) const
    {
        return CPoint(detail::WrapAdd(x, size.cx), detail::WrapAdd(y, size.cy));
    }
    CPoint operator-(const SIZE& size) const
    {
        return CPoint(detail::WrapSub(x, size.cx), detail::WrapSub(y, size.cy));
    }
    // The distance between two points.
    CSize operator-(const POINT& pt) const
    {
        return CSize(detail::WrapSub(x, pt.x), detail::WrapSub(y, pt.y));
    }
    CPoint& operator+=(const SIZE& size)
    {
        Offset(size.cx, size.cy);
        return *this;
    }
    CPoint& operator-=(const SIZE& size)
    {
        *this = *this - size;
        return *this;
    }

    bool operator==(const POINT& pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(const POINT& pt) const { return !(*this == pt); }
};

static_assert(sizeof(CPoint) == 8, "CPoint keeps the layout of POINT");

} // namespace ov
