/*
 * Sums the ink of a picture in one pass over its pixels and derives density and centroid from the
 * sums. Compute fills the record that the getters read, and Reset clears it between pictures
 * except for the moments.
 */
#include "Recognition/ocr/PictureMoments.h"

#include "Recognition/page/PictureInterface.h"
#include "Recognition/ocr/RoundTwoStep.h"

namespace ov {

void CPictureMoments::Reset()
{
    m_nWidth = 0;
    m_nHeight = 0;
    m_pPicture = nullptr;
    m_nInkTotal = 0;
    m_centroidX = 0.0;
    m_centroidY = 0.0;
}

void CPictureMoments::Compute(const CPictureInterface& picture)
{
    m_pPicture = &picture;
    m_nWidth = picture.GetWidth();
    m_nHeight = picture.GetHeight();
    const double area = static_cast<double>(m_nWidth) * m_nHeight;
    std::int32_t ink = 0;
    double sumColumns = 0.0;
    double sumRows = 0.0;
    for (int j = 0; j < m_nHeight; ++j) {
        for (int i = 0; i < m_nWidth; ++i) {
            if (picture.GetPixel(i, j) > 0) {
                ++ink;
                sumColumns += i;
                sumRows += j;
            }
        }
    }
    m_nInkTotal = ink;
    // A picture without area would divide by zero; moments and centroid keep their earlier values.
    if (area == 0.0)
        return;
    m_moments[0][0] = ink / area;
    m_moments[1][0] = sumColumns / area;
    m_moments[0][1] = sumRows / area;
    if (m_moments[0][0] != 0.0) {
        // The area cancels out: ink pixels in columns 2 and 4 give a centroid column of 3.
        m_centroidX = m_moments[1][0] / m_moments[0][0];
        m_centroidY = m_moments[0][1] / m_moments[0][0];
    }
}

double CPictureMoments::GetMoment(int p, int q) const
{
    if (p < 0 || p > 1 || q < 0 || q > 1)
        return 0.0;
    return m_moments[p][q];
}

CPoint CPictureMoments::GetCentroid() const
{
    return CPoint(RoundTwoStep(m_centroidX), RoundTwoStep(m_centroidY));
}

} // namespace ov
