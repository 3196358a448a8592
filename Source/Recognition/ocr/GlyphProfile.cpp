/*
 * Sums ink over bands of rows or columns into one array that is reused between calls. Both passes
 * check the band size first, because Prepare divides by it, then let Prepare size the array before
 * they write.
 */
#include "Recognition/ocr/GlyphProfile.h"

#include "Recognition/page/PictureInterface.h"

namespace ov {

void CGlyphProfile::Empty()
{
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBands = 0;
    m_pValues.reset();
}

void CGlyphProfile::Prepare(const CPictureInterface& picture, int bandSize, bool rows)
{
    if (m_nBands != (rows ? m_nHeight : m_nWidth) / bandSize)
        Empty();
    // Reached with no bands after Empty, on first use, or when the earlier picture was smaller
    // than one band; the sizes are then measured again.
    if (m_nBands == 0) {
        m_nWidth = picture.GetWidth();
        m_nHeight = picture.GetHeight();
        m_nBands = (rows ? m_nHeight : m_nWidth) / bandSize;
        m_pValues.reset();
    }
    if (!m_pValues && m_nBands > 0)
        m_pValues = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(m_nBands));
}

void CGlyphProfile::ComputeRows(const CPictureInterface& picture, int bandSize)
{
    if (bandSize < 1) {
        Empty();
        return;
    }
    Prepare(picture, bandSize, true);
    const int rows = m_nBands * bandSize;
    for (int y = 0; y < rows; ++y) {
        std::int32_t& value = m_pValues[y / bandSize];
        // A reused array still holds the previous picture's values, so each band is cleared at its
        // first row.
        if (y % bandSize == 0)
            value = 0;
        value += static_cast<std::int32_t>(picture.CountInk(0, y, m_nWidth, y + 1));
        // Dividing once, after the last row, loses less than dividing per row: 10 + 11 + 12 + 12 =
        // 45 gives 11 for four rows.
        if (y % bandSize == bandSize - 1)
            value /= bandSize;
    }
}

void CGlyphProfile::ComputeColumns(const CPictureInterface& picture, int bandSize)
{
    if (bandSize < 1) {
        Empty();
        return;
    }
    Prepare(picture, bandSize, false);
    const int columns = m_nBands * bandSize;
    for (int x = 0; x < columns; ++x) {
        std::int32_t& value = m_pValues[x / bandSize];
        if (x % bandSize == 0)
            value = 0;
        value += static_cast<std::int32_t>(picture.CountInk(x, 0, x + 1, m_nHeight));
        if (x % bandSize == bandSize - 1)
            value /= bandSize;
    }
}

std::int32_t CGlyphProfile::GetValue(int band) const
{
    if (band < 0 || band >= m_nBands)
        return 0;
    return m_pValues[band];
}

} // namespace ov
