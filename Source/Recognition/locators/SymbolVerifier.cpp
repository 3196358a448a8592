/*
 * Turns a rectangle's ink into integer features: shape moments are computed on the page, scaled
 * and truncated toward zero, so 0.2079 becomes 207. Each call overwrites the previous measurement.
 */
#include "Recognition/locators/SymbolVerifier.h"

#include "Recognition/classification/ShapeMoments.h"

namespace ov {

void CSymbolVerifier::ComputeFeatures(const CRect& rect)
{
    CShapeMoments moments(m_pPage);
    moments.Compute(rect);
    const double values[] = {moments.GetHu1(),     moments.GetHu2Root(), moments.GetHu3Root(),
                             moments.GetHu4Root(), moments.GetHu5Root(), moments.GetHu6Root()};
    for (std::size_t i = 0; i < m_features.size(); ++i)
        m_features[i] = static_cast<std::int32_t>(values[i] * 1000.0);
    m_nBlack = moments.GetArea();
}

} // namespace ov
