/*
 * Splits a view into n by n equal zones and turns the ink counted in each into a share of the
 * zone's area. Compute has to run before GetValue has anything to give: until then the zone count
 * is 0 and any index reads as 0.
 */
#include "Recognition/classification/ZoneDensity.h"

#include "Recognition/page/PictureInterface.h"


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
    // The division rounds down: a width of 10 with n = 3 gives zones of 3 columns, 9 in all.
    const int zoneWidth = m_nWidth / n;
    const int zoneHeight = m_nHeight / n;
    if (static_cast<long long>(m_nWidth) * m_nHeight < 2 || zoneWidth < 1 || zoneHeight < 1)
        return;
    // Pixels past the last whole zone belong to none. Whole counts add up
    // exactly, so counting first changes no value.
    const double area = static_cast<double>(zoneWidth) * zoneHeight;
    for (int zy = 0; zy < n; ++zy) {
        for (int zx = 0; zx < n; ++zx) {
            const long long ink =
                view.CountInk(zx * zoneWidth, zy * zoneHeight, (zx + 1) * zoneWidth, (zy + 1) * zoneHeight);
            m_pValues[zx + n * zy] = static_cast<double>(ink) / area;
        }
    }
}

double CZoneDensity::GetValue(int zone) const
{
    return zone >= 0 && zone < m_nZones ? m_pValues[zone] : 0.0;
}

} // namespace ov
