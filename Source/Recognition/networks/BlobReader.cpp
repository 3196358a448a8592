#include "Recognition/networks/BlobReader.h"

namespace ov::tarvix {

void BlobReader::Read(float& value)
{
    if (m_position >= m_end) {
        m_good = false;
        return;
    }
    value = *m_position++;
}

void BlobReader::Read(int& value)
{
    float raw = 0;
    if (m_position >= m_end) {
        m_good = false;
        return;
    }
    raw = *m_position;
    // The comparisons are false for a NaN; 2^31 is the first float past int.
    if (!(raw > -2147483904.0f && raw < 2147483648.0f)) {
        m_good = false;
        return;
    }
    ++m_position;
    value = static_cast<int>(raw);
}

} // namespace ov::tarvix
