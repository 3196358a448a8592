/*
 * Copies another view into a byte buffer framed by -1 and answers pixels, ink counts and runs from
 * that copy. Capture has to come before any read, since it sets the size, the stride and the
 * buffer that the others index. The four run methods differ only in the direction they hand to
 * Walk, which relies on the frame to end each run.
 */
#include "Recognition/classification/PictureRaster.h"

#include <algorithm>
#include <cstddef>

namespace ov {

void CPictureRaster::Capture(const CPictureInterface& view)
{
    m_nRasterWidth = view.GetWidth();
    m_nRasterHeight = view.GetHeight();
    // A border of -1 all round stops every walk without a range test.
    m_nStride = static_cast<std::size_t>(m_nRasterWidth) + 3;
    // For a 4 x 2 view the stride is 7 and the buffer 7 x 5 bytes: columns 0 to 4 and rows 0 to 2
    // are held, the rest is border. Every byte is rewritten, so nothing of the previous glyph
    // remains.
    m_pixels.assign(m_nStride * (static_cast<std::size_t>(m_nRasterHeight) + 3), std::int8_t(-1));
    for (int y = 0; y <= m_nRasterHeight; ++y) {
        std::int8_t* row = &m_pixels[IndexOf(0, y)];
        for (int x = 0; x <= m_nRasterWidth; ++x)
            row[x] = static_cast<std::int8_t>(std::max(-1, std::min(1, view.GetPixel(x, y))));
    }
}

int CPictureRaster::GetPixel(int x, int y) const
{
    return Holds(x, y) ? m_pixels[IndexOf(x, y)] : -1;
}

long long CPictureRaster::CountInk(int x0, int y0, int x1, int y1) const
{
    // Only the held pixels can be ink.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    // The far limits are exclusive, and column m_nRasterWidth is itself held, hence the + 1.
    x1 = std::min(x1, m_nRasterWidth + 1);
    y1 = std::min(y1, m_nRasterHeight + 1);
    long long ink = 0;
    for (int y = y0; y < y1; ++y) {
        const std::int8_t* row = &m_pixels[IndexOf(0, y)];
        for (int x = x0; x < x1; ++x)
            ink += row[x] == 1 ? 1 : 0;
    }
    return ink;
}

int CPictureRaster::Walk(const CPoint& start, int dx, int dy, CPoint& first, CPoint& past, int& length) const
{
    if (!Holds(start.x, start.y))
        return -1;
    const std::int8_t* at = &m_pixels[IndexOf(start.x, start.y)];
    // With a stride of 7, (1, 1) moves 8 bytes and (1, -1) moves -6.
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dy) * static_cast<std::ptrdiff_t>(m_nStride) + dx;
    const std::int8_t value = *at;
    // A start of -1 must leave here: it equals the border, which then could not stop the loops
    // below.
    if (value < 0)
        return -1;
    int back = 0;
    while (at[-(back + 1) * step] == value)
        ++back;
    int ahead = 0;
    while (at[(ahead + 1) * step] == value)
        ++ahead;
    first = CPoint(start.x - back * dx, start.y - back * dy);
    past = CPoint(start.x + (ahead + 1) * dx, start.y + (ahead + 1) * dy);
    length = back + ahead + 1;
    return value;
}

int CPictureRaster::GetRunInRow(const CPoint& start, CPoint& first, CPoint& past, int& length) const
{
    return Walk(start, 1, 0, first, past, length);
}

int CPictureRaster::GetRunInColumn(const CPoint& start, CPoint& first, CPoint& past, int& length) const
{
    return Walk(start, 0, 1, first, past, length);
}

int CPictureRaster::GetRunOnDiagonal(const CPoint& start, CPoint& first, CPoint& past, int& length) const
{
    return Walk(start, 1, 1, first, past, length);
}

int CPictureRaster::GetRunOnAntiDiagonal(const CPoint& start, CPoint& first, CPoint& past, int& length) const
{
    return Walk(start, 1, -1, first, past, length);
}

} // namespace ov
