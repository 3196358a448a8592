#include "Recognition/classification/ZoneDensity.h"

#include "Recognition/PictureInterface.h"

#include <algorithm>

namespace ov {

void CZoneDensity::Compute(const CPictureInterface& view, int n)
{
    if (n < 1)
        return;
    if (m_nZones != n * n || !m_pValues) {
        m_nZones = n * n;
        m_pValues = std::make_unique<double[]>(static_cast<std::size_t>(m_nZones));
    }
    m_nWidth = view.GetWidth();
    m_nHeight = view.GetHeight();
    const int zoneWidth = m_nWidth / n;
    const int zoneHeight = m_nHeight / n;
    if (static_cast<long long>(m_nWidth) * m_nHeight < 2 || zoneWidth < 1 || zoneHeight < 1)
        return;
    std::fill(m_pValues.get(), m_pValues.get() + m_nZones, 0.0);
    // Pixels past the last whole zone belong to none.
    for (int y = 0; y < zoneHeight * n; ++y) {
        for (int x = 0; x < zoneWidth * n; ++x)
            m_pValues[x / zoneWidth + n * (y / zoneHeight)] += std::max(0, view.GetPixel(x, y));
    }
    const double area = static_cast<double>(zoneWidth) * zoneHeight;
    for (int zone = 0; zone < m_nZones; ++zone)
        m_pValues[zone] /= area;
}

double CZoneDensity::GetValue(int zone) const
{
    return zone >= 0 && zone < m_nZones ? m_pValues[zone] : 0.0;
}

} // namespace ov
