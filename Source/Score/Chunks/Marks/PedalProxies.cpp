/*
 * Finds the staves that need a proxy by walking the grid's rows outward from the mark's own staff.
 */
#include "Score/Chunks/Marks/PedalProxies.h"

namespace ov {

namespace {

constexpr DWORD kPedalGroupMember = 0x100;
constexpr DWORD kPedalGroupFirst = 0x200;
constexpr DWORD kPedalGroupLast = 0x400;

} // namespace

std::vector<CStaff*> PedalGroupStaves(const CStaff& own)
{
    std::vector<CStaff*> staves;
    CSystemManager* grid = own.GetManager();
    if (grid == nullptr)
        return staves;
    for (const int step : { -1, 1 }) {
        const DWORD end = step < 0 ? kPedalGroupFirst : kPedalGroupLast;
        // Both walks begin at the own staff, so its flags count too: without the member mark the
        // result is empty. The end mark is tested after the push, which keeps the end staff in.
        for (int row = own.GetIndex();; row += step) {
            CStaff* staff = grid->GetStaff(row);
            if (staff == nullptr || (staff->GetGroupingFlags() & kPedalGroupMember) == 0)
                break;
            if (staff != &own)
                staves.push_back(staff);
            if ((staff->GetGroupingFlags() & end) != 0)
                break;
        }
    }
    return staves;
}

} // namespace ov
