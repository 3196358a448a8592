/*
 * Aligns each tablature staff with the staff one row above it, provided that one is neither
 * tablature nor percussion.
 */
#include "Score/Systems/SystemManager.h"

#include "Score/Staves/Staff.h"
#include "Score/Systems/TabAligner.h"

namespace ov {

void CSystemManager::AlignTablatureStaves()
{
    // Row 0 has no staff above it to align with.
    for (int row = 1; row < GetStaffCount(); ++row) {
        CStaff* tablature = GetStaff(row);
        CStaff* notation = GetStaff(row - 1);
        if (tablature == nullptr || notation == nullptr || !tablature->IsTablature() || notation->IsTablature()
            || notation->IsPercussion())
            continue;
        CTabAligner(*notation, *tablature, GetIdCounter()).Align();
    }
}

} // namespace ov
