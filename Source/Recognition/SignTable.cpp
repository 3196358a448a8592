// The sign table of the symbol stage (see SignTable.h).

#include "Recognition/SignTable.h"

#include "Recognition/LocExc.h"
#include "Recognition/staves/StaveTable.h"

#include <algorithm>

namespace ov {

void CSignTable::Allocate(int barlines)
{
    // Five barlines give 8 slices and 800 entries, stored slice by slice; assign also clears what
    // an earlier call left.
    m_slices = std::max(barlines, 0) + kExtraSlices;
    m_signs.assign(std::size_t(m_slices) * kStaves, SSigns());
}

bool CSignTable::Holds(int slice, int staff) const
{
    return slice >= 0 && slice < m_slices && staff >= 0 && staff < kStaves;
}

CSignTable::SSigns& CSignTable::At(int slice, int staff)
{
    // Testing slice 0 tells which index is out of range: if the staff fits there, the slice is
    // reported, otherwise the staff.
    if (!Holds(slice, staff))
        throw CLocExc_BadNum(Holds(0, staff) ? slice : staff);
    return m_signs[std::size_t(slice) * kStaves + std::size_t(staff)];
}

const CSignTable::SSigns& CSignTable::At(int slice, int staff) const
{
    return const_cast<CSignTable*>(this)->At(slice, staff);
}

int CSignTable::KeyInForce(int slice, int staff) const
{
    // A cancelled key such as -3 ends the search with 0, so an older key behind it does not come
    // through.
    for (int m = std::min(slice, m_slices) - 1; m >= 0; --m) {
        const int key = At(m, staff).key;
        if (key != 0)
            return std::max(key, 0);
    }
    return 0;
}

void CSignTable::BeginSlice(int slice, int staff)
{
    if (slice == 0)
        return;
    SSigns& signs = At(slice, staff);
    signs = At(slice - 1, staff);
    // The copy also brought the previous slice's own key, which may be 0 or negative. Keys 2 and 0
    // in slices 0 and 1 give slice 2 the key 2.
    signs.key = KeyInForce(slice, staff);
}

int LargestBarlineCount(const TBarlineTable& lists, const std::vector<int>& staves)
{
    int largest = 0;
    for (const int staff : staves) {
        if (staff >= 0 && staff < kMaxStaves)
            largest = std::max(largest, lists.lists[std::size_t(staff)].Count());
    }
    return largest;
}

} // namespace ov
