#include "Recognition/classification/PictureInterfaceOld.h"

#include "ImageEditor/Records/Image.h"
#include "Recognition/ocr/RoundTwoStep.h"

#include <algorithm>
#include <cstdint>

namespace ov {

namespace {

// Pixel x of a row of a bilevel CImage (GetRow): its bits run from the
// high bit of each byte, as CImage::GetPixel reads them.
int RowPixel(const std::uint8_t* row, int x)
{
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

} // namespace

int CNormalizedPictureInterfaceOld::GetPixel(int x, int y) const
{
    if (m_bResampled) {
        if (x < 0 || y < 0 || x >= kGlyphGridSide || y >= kGlyphGridSide)
            return -1;
        return m_grid[x][y];
    }
    return ReadImagePixel(m_pOldImage, m_oldEdges, static_cast<long long>(m_oldEdges.left) + x,
                          static_cast<long long>(m_oldEdges.top) + y);
}

int CNormalizedPictureInterfaceOld::GetWidth() const
{
    return m_bResampled ? kGlyphGridSide : PictureExtentOf(m_oldEdges.left, m_oldEdges.right);
}

int CNormalizedPictureInterfaceOld::GetHeight() const
{
    return m_bResampled ? kGlyphGridSide : PictureExtentOf(m_oldEdges.top, m_oldEdges.bottom);
}

bool CNormalizedPictureInterfaceOld::Prepare()
{
    Resample();
    return true;
}

void CNormalizedPictureInterfaceOld::Attach(const CImage* image)
{
    m_pOldImage = image;
    const bool empty = image == nullptr || image->IsEmpty();
    m_nOldWidth = empty ? 0 : image->GetWidth();
    m_nOldHeight = empty ? 0 : image->GetHeight();
    m_oldEdges = CRect(0, 0, m_nOldWidth - 1, m_nOldHeight - 1);
    Resample();
}

void CNormalizedPictureInterfaceOld::Resample()
{
    const double stepX = std::max(1, m_oldEdges.right - m_oldEdges.left) / 64.0;
    const double stepY = std::max(1, m_oldEdges.bottom - m_oldEdges.top) / 64.0;
    // As ReadImagePixel reads them, a row and a column at a time: the
    // rounding and the range tests are made once per grid line, and a
    // point outside the rectangle or the image is paper.
    const bool usable = m_pOldImage != nullptr && !m_pOldImage->IsEmpty();
    const long long imageWidth = usable ? m_pOldImage->GetWidth() : 0;
    const long long imageHeight = usable ? m_pOldImage->GetHeight() : 0;
    int columns[kGlyphGridSide];
    for (int j = 0; j < kGlyphGridSide; ++j) {
        const long long x = static_cast<long long>(m_oldEdges.left) + RoundTwoStep(j * stepX);
        const bool inside = x >= m_oldEdges.left && x <= m_oldEdges.right && x >= 0 && x < imageWidth;
        columns[j] = inside ? static_cast<int>(x) : -1;
    }
    for (int i = 0; i < kGlyphGridSide; ++i) {
        const long long y = static_cast<long long>(m_oldEdges.top) + RoundTwoStep(i * stepY);
        const bool inside = y >= m_oldEdges.top && y <= m_oldEdges.bottom && y >= 0 && y < imageHeight;
        const std::uint8_t* row = inside ? m_pOldImage->GetRow(static_cast<int>(y)) : nullptr;
        for (int j = 0; j < kGlyphGridSide; ++j)
            m_grid[j][i] = row != nullptr && columns[j] >= 0 ? RowPixel(row, columns[j]) : 0;
    }
}

} // namespace ov
