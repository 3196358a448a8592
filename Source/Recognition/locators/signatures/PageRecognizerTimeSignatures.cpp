// The time-signature question of the page recogniser that the key
// signature's stop test asks of each accidental box it fits.

#include "Recognition/PageRecognizer.h"

#include <algorithm>
#include <cstdint>

namespace ov {

int CPageRecognizer::TimeSignatureAt(const TRect16& box, TWorkSpan profile, const TStaveRecord& staff) const
{
    const int u = std::max<int>(1, m_unit);
    if (box.right <= box.left)
        return 0;
    // Read as if a key ended just before the box; only a signature whose
    // first column lies inside the box ends the series.
    TRect16 probe = box;
    probe.right = static_cast<std::int16_t>(box.left - 2 * u);
    probe.left = static_cast<std::int16_t>(std::min<int>(probe.left, probe.right));
    const int code = ReadTimeSignature(probe, profile, staff);
    return code != 0 && probe.left <= box.right ? code : 0;
}

} // namespace ov
