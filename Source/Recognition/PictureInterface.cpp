/*
 * Reads the pixels of one rectangle of an image in coordinates counted from the rectangle's top
 * left corner. GetPixel shifts the point by the edges and then checks it against both the edges
 * and the image, while width and height come from the edges alone. A view hanging over the image
 * therefore keeps its full extent and reads -1 there.
 */
#include "Recognition/PictureInterface.h"

#include "ImageEditor/Records/Image.h"

#include <algorithm>
#include <limits>

namespace ov {

CPictureInterface::CPictureInterface(const CImage* image, const CRect& edges) : m_pImage(image), m_edges(edges) {}

int CPictureInterface::GetPixel(int x, int y) const
{
    if (m_pImage == nullptr || m_pImage->IsEmpty())
        return -1;
    // 64-bit sums: edges near the int range must not wrap into the image.
    const long long column = static_cast<long long>(m_edges.left) + x;
    const long long row = static_cast<long long>(m_edges.top) + y;
    if (column < m_edges.left || column > m_edges.right || row < m_edges.top || row > m_edges.bottom)
        return -1;
    if (column < 0 || row < 0 || column >= m_pImage->GetWidth() || row >= m_pImage->GetHeight())
        return -1;
    return m_pImage->GetPixel(static_cast<int>(column), static_cast<int>(row));
}

namespace {

// Subtracts in 64 bits and clamps, so edges 10 and 14 give 4, and equal or reversed edges give 1.
int PictureExtentOf(int low, int high)
{
    return static_cast<int>(std::clamp(static_cast<long long>(high) - low, 1LL,
                                       static_cast<long long>(std::numeric_limits<int>::max())));
}

} // namespace

int CPictureInterface::GetWidth() const
{
    return PictureExtentOf(m_edges.left, m_edges.right);
}

int CPictureInterface::GetHeight() const
{
    return PictureExtentOf(m_edges.top, m_edges.bottom);
}

} // namespace ov
