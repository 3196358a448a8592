#include "Recognition/classification/PictureInterfaceOld.h"

#include "ImageEditor/Records/Image.h"
#include "Recognition/ocr/RoundTwoStep.h"

#include <algorithm>

namespace ov {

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
    for (int i = 0; i < kGlyphGridSide; ++i) {
        const long long y = static_cast<long long>(m_oldEdges.top) + RoundTwoStep(i * stepY);
        for (int j = 0; j < kGlyphGridSide; ++j) {
            const long long x = static_cast<long long>(m_oldEdges.left) + RoundTwoStep(j * stepX);
            m_grid[j][i] = ReadImagePixel(m_pOldImage, m_oldEdges, x, y) == 1 ? 1 : 0;
        }
    }
}

} // namespace ov
