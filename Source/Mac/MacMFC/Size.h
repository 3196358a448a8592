#pragma once

// CSize: a width and height in pixels with the layout of the Win32 SIZE
// record, so that it converts to and from a point without change.

#include "Mac/MacMFC/WinTypes.h"
#include "Mac/MacMFC/WrapInt.h"

#include <QtCore/QSize>

namespace ov {

class CSize : public tagSIZE
{
public:
    constexpr CSize() : tagSIZE{0, 0} {}
    constexpr CSize(int initCX, int initCY) : tagSIZE{initCX, initCY} {}
    constexpr CSize(const SIZE& size) : tagSIZE(size) {}
    constexpr CSize(const POINT& pt) : tagSIZE{pt.x, pt.y} {}
    // cx from the low 16 bits, cy from the high 16 bits, both signed.
    constexpr explicit CSize(DWORD packed)
        : tagSIZE{static_cast<std::int16_t>(LOWORD(packed)), static_cast<std::int16_t>(HIWORD(packed))}
    {
    }
    CSize(const QSize& size) : tagSIZE{size.width(), size.height()} {}

    QSize ToQSize() const { return QSize(cx, cy); }

    void SetSize(int dx, int dy)
    {
        cx = dx;
        cy = dy;
    }

    CSize operator-() const { return CSize(detail::WrapNeg(cx), detail::WrapNeg(cy)); }
    CSize operator+(const SIZE& size) const
    {
        return CSize(detail::WrapAdd(cx, size.cx), detail::WrapAdd(cy, size.cy));
    }
    CSize operator-(const SIZE& size) const
    {
        return CSize(detail::WrapSub(cx, size.cx), detail::WrapSub(cy, size.cy));
    }
    CSize& operator+=(const SIZE& size)
    {
        *this = *this + size;
        return *this;
    }
    CSize& operator-=(const SIZE& size)
    {
        *this = *this - size;
        return *this;
    }

    bool operator==(const SIZE& size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(const SIZE& size) const { return !(*this == size); }
};

static_assert(sizeof(CSize) == 8, "CSize keeps the layout of SIZE");

} // namespace ov
