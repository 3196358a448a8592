/*
 * Reads a rectangle of a bilevel image as a small picture with its own origin at the rectangle's
 * top left corner. The run walkers and the ink count take their pixels from the virtual GetPixel,
 * so a derived view that overrides it changes their answers too. The base GetPixel shifts view
 * coordinates to image coordinates and leaves the bounds tests to ReadImagePixel. The -1 given
 * there for a point outside is what ends a walk.
 */
#include "Recognition/page/PictureInterface.h"

#include "ImageEditor/Records/Image.h"

#include <algorithm>
#include <limits>

namespace ov {

// The edges are inclusive, hence the added one: edges 10 to 19 store a width of 10, while GetWidth
// answers 9.
CPictureInterface::CPictureInterface(const CImage* image, const CRect& edges)
    : m_nWidth(edges.Width() + 1)
    , m_nHeight(edges.Height() + 1)
    , m_edges(edges)
    , m_pImage(image)
{
}

int CPictureInterface::ReadImagePixel(const CImage* image, const CRect& edges, long long x, long long y)
{
    if (image == nullptr || image->IsEmpty())
        return -1;
    if (x < edges.left || x > edges.right || y < edges.top || y > edges.bottom)
        return -1;
    // The edges may reach past the image, so its own bounds are tested as well; after this both
    // coordinates fit an int and the casts below lose nothing.
    if (x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight())
        return -1;
    return image->GetPixel(static_cast<int>(x), static_cast<int>(y)) != 0 ? 1 : 0;
}

int CPictureInterface::GetPixel(int x, int y) const
{
    // 64-bit sums: edges near the int range must not wrap into the image.
    return ReadImagePixel(m_pImage, m_edges, static_cast<long long>(m_edges.left) + x,
                          static_cast<long long>(m_edges.top) + y);
}

long long CPictureInterface::CountInk(int x0, int y0, int x1, int y1) const
{
    long long ink = 0;
    for (int y = y0; y < y1; ++y) {
        // Compared with 1 rather than summed, so that the -1 of a point outside does not lower the
        // count.
        for (int x = x0; x < x1; ++x)
            ink += GetPixel(x, y) == 1 ? 1 : 0;
    }
    return ink;
}

int PictureExtentOf(int low, int high)
{
    // Subtracted in 64 bits because far apart edges can overflow an int; equal or reversed edges
    // give 1.
    return static_cast<int>(std::clamp(static_cast<long long>(high) - low, 1LL,
                                       static_cast<long long>(std::numeric_limits<int>::max())));
}

int CPictureInterface::GetWidth() const
{
    return PictureExtentOf(m_edges.left, m_edges.right);
}

int CPictureInterface::GetHeight() const
{
    return PictureExtentOf(m_edges.top, m_edges.bottom);
}

int CPictureInterface::Walk(const CPoint& start, int dx, int dy, CPoint& first, CPoint& past, int& length) const
{
    const int value = GetPixel(start.x, start.y);
    if (value < 0)
        return -1;
    // Every view answers -1 outside itself, so both walks end at its edge.
    int back = 0;
    // Looks one step ahead before moving, so back ends as the number of further equal pixels
    // behind the start.
    while (GetPixel(start.x - (back + 1) * dx, start.y - (back + 1) * dy) == value)
        ++back;
    int ahead = 0;
    while (GetPixel(start.x + (ahead + 1) * dx, start.y + (ahead + 1) * dy) == value)
        ++ahead;
    first = CPoint(start.x - back * dx, start.y - back * dy);
    // The past point may lie outside the view. For pixels 0 1 1 1 0 in a row and a start at x = 2,
    // first is 1, past is 4 and the length 3.
    past = CPoint(start.x + (ahead + 1) * dx, start.y + (ahead + 1) * dy);
    length = back + ahead + 1;
    return value;
}

int CPictureInterface::GetRunInRow(const CPoint& start, CPoint& first, CPoint& past, int& length) const
{
    return Walk(start, 1, 0, first, past, length);
}

int CPictureInterface::GetRunInColumn(const CPoint& start, CPoint& first, CPoint& past, int& length) const
{
    return Walk(start, 0, 1, first, past, length);
}

int CPictureInterface::GetRunOnDiagonal(const CPoint& start, CPoint& first, CPoint& past, int& length) const
{
    return Walk(start, 1, 1, first, past, length);
}

int CPictureInterface::GetRunOnAntiDiagonal(const CPoint& start, CPoint& first, CPoint& past, int& length) const
{
    return Walk(start, 1, -1, first, past, length);
}

} // namespace ov
