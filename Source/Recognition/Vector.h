#pragma once

// CVector: a glyph's feature vector, a count of doubles on the heap. Reads
// and writes are not range-checked: indices lie between 0 and the count - 1.
// One thread at a time.

#include "Mac/MacMFC/Object.h"

#include <cstdint>
#include <memory>

namespace ov {

class CVector : public CObject {
public:
    // n zeros.
    explicit CVector(int n = 0);
    CVector(const CVector& other);
    CVector& operator=(const CVector& other);

    int GetSize() const { return m_nSize; }
    double GetAt(int i) const { return m_pValues[i]; }
    void SetAt(int i, double value) { m_pValues[i] = value; }
    const double* GetData() const { return m_pValues.get(); }

private:
    std::int32_t m_nSize = 0;
    std::unique_ptr<double[]> m_pValues;
};

} // namespace ov
