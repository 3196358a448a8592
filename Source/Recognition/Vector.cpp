/*
 * Gives the feature vector value semantics: each copy owns its own array, and a negative count
 * becomes 0.
 */
#include "Recognition/Vector.h"

#include <algorithm>

namespace ov {

CVector::CVector(int n) : m_nSize(std::max(n, 0)), m_pValues(std::make_unique<double[]>(static_cast<std::size_t>(m_nSize)))
{
}

CVector::CVector(const CVector& other) : CVector(other.m_nSize)
{
    std::copy(other.m_pValues.get(), other.m_pValues.get() + m_nSize, m_pValues.get());
}

CVector& CVector::operator=(const CVector& other)
{
    if (this != &other) {
        // The new array is filled before the old one is released, so a failed allocation leaves
        // this vector unchanged.
        auto values = std::make_unique<double[]>(static_cast<std::size_t>(other.m_nSize));
        std::copy(other.m_pValues.get(), other.m_pValues.get() + other.m_nSize, values.get());
        m_pValues = std::move(values);
        m_nSize = other.m_nSize;
    }
    return *this;
}

} // namespace ov
