// CSystemManager: the bracket and the pan of a part of two staves, and the
// pedal proxies that follow the staves' grouping.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// The pair's rows and those between them share 0x100; the first adds 0x200 and the second 0x400.
// The 0x070 bits are cleared and not set again. For example, flags of 0x7F1 become 0x081, and
// 0x381 on the first staff.
constexpr DWORD kStaffPairClearedBits = 0x770;
constexpr DWORD kStaffPairFirst = 0x300;
constexpr DWORD kStaffPairSecond = 0x500;
constexpr DWORD kStaffPairMember = 0x100;
constexpr int kStaffPairFirstPan = 114;
constexpr int kStaffPairSecondPan = 14;

} // namespace

// Does nothing unless the part has exactly two normal staves; ossia staves may lie between them.
void CSystemManager::SetTwoStaffGroup(COperationRecorder& recorder)
{
    if (CountNormalStaves() != 2)
        return;
    const int first = GetStaffIndex(GetNormalStaff(0));
    const int second = GetStaffIndex(GetNormalStaff(1));
    for (int row = 0; row < GetStaffCount(); ++row) {
        CStaff* staff = GetStaff(row);
        // Cleared on every row, so a staff outside the pair loses an earlier grouping.
        DWORD flags = staff->GetGroupingFlags() & ~kStaffPairClearedBits;
        if (row == first)
            flags |= kStaffPairFirst;
        else if (row == second)
            flags |= kStaffPairSecond;
        else if (row > first && row < second)
            flags |= kStaffPairMember;
        staff->SetGroupingFlags(recorder, flags);
    }
}

void CSystemManager::SetTwoStaffPan(COperationRecorder& recorder, CStaff& first, CStaff& second)
{
    first.SetPan(recorder, kStaffPairFirstPan);
    second.SetPan(recorder, kStaffPairSecondPan);
}

void CSystemManager::ResolvePedals()
{
    for (CStaff* staff : m_staves)
        staff->ResolvePedalsAll();
}

void CSystemManager::ResolveLoadedProxies()
{
    std::vector<CVerticalEventChunk*> events;
    for (CStaff* staff : m_staves)
        staff->ResolvePedalsAll(&events);
    // A second pass, so that no proxies are made until all staves have resolved their pedals.
    for (CVerticalEventChunk* event : events)
        event->MakeMissingProxies();
}

} // namespace ov
