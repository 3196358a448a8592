#pragma once

// CZoneDensity: the mean ink of each zone of an n x n split of a view,
// zones row by row. The values are kept while the zone count stays. One
// thread.

#include <cstdint>
#include <memory>

namespace ov {

class CPictureInterface;

class CZoneDensity {
public:
    // Nothing is measured for a view of fewer than 2 pixels or one too
    // small to give every zone a pixel.
    void Compute(const CPictureInterface& view, int n);

    int GetZoneCount() const { return m_nZones; }
    // The density of zone zx + n x zy; 0 outside.
    double GetValue(int zone) const;

private:
    std::int32_t m_nZones = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::unique_ptr<double[]> m_pValues;
};

} // namespace ov
