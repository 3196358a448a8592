/*
 * Measures, for each band of lines, how far the ink lies from one side of the picture. Each line
 * is probed by a single run query starting at that side, and the band keeps the smallest distance.
 * Sizes and storage come from Prepare, shared with the ink profiles.
 */
#include "Recognition/ocr/GlyphProfile.h"

#include "Recognition/page/PictureInterface.h"

#include <algorithm>

namespace ov {

void CGlyphProfile::ComputeEdge(const CPictureInterface& picture, EGlyphEdge edge, int bandSize)
{
    if (bandSize < 1) {
        Empty();
        return;
    }
    const bool bandsOfRows = edge == EGlyphEdge::Left || edge == EGlyphEdge::Right;
    Prepare(picture, bandSize, bandsOfRows);
    for (int band = 0; band < m_nBands; ++band) {
        std::int32_t nearest = 0;
        for (int i = 0; i < bandSize; ++i) {
            const int line = band * bandSize + i;
            CPoint first;
            CPoint past;
            int length = 0;
            int value = -1;
            switch (edge) {
            case EGlyphEdge::Top:
                value = picture.GetRunInColumn(CPoint(line, 0), first, past, length);
                break;
            case EGlyphEdge::Bottom:
                value = picture.GetRunInColumn(CPoint(line, m_nHeight - 1), first, past, length);
                break;
            case EGlyphEdge::Left:
                value = picture.GetRunInRow(CPoint(0, line), first, past, length);
                break;
            case EGlyphEdge::Right:
                value = picture.GetRunInRow(CPoint(m_nWidth - 1, line), first, past, length);
                break;
            }
            // Ink at the side: nothing can come nearer.
            if (value == 1) {
                // Zero is the minimum, so the rest of the band's lines can be skipped.
                nearest = 0;
                break;
            }
            // A blank run starting at the side is as long as the gap before the ink: runs of 9, 5,
            // 7 and 12 give the band 5.
            const std::int32_t distance = value == 0 ? length : 0;
            nearest = i == 0 ? distance : std::min(nearest, distance);
        }
        m_pValues[band] = nearest;
    }
}

} // namespace ov
