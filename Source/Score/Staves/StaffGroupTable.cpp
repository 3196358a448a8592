/*
 * Edits the grouping flags of a part's staves in a private copy and writes them back as one
 * recorded step. The constructor takes the flags from the grid, the editing methods change only
 * the entries, and Apply compares each entry with its staff and records the differences. Nothing
 * reaches the score before Apply. The entries hold plain pointers to the staves, so the staves
 * have to outlive the table.
 */
#include "Score/Staves/StaffGroupTable.h"

#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kChangeBracketingStep = 44106;

// A triple's start and end bits, from its member bit.
constexpr DWORD GroupStartBit(DWORD member)
{
    // The brace member 0x010 gives start 0x020 here, end 0x040 below and the triple 0x070.
    return member << 1;
}

constexpr DWORD GroupEndBit(DWORD member)
{
    return member << 2;
}

constexpr DWORD GroupTriple(DWORD member)
{
    return member | GroupStartBit(member) | GroupEndBit(member);
}

} // namespace

// A part without a grid gives an empty table. Null staves are skipped, and from there on an
// entry's index is lower than the staff's row.
CStaffGroupTable::CStaffGroupTable(CPart& part)
{
    const CSystemManager* grid = part.GetSystemManager();
    if (grid == nullptr)
        return;
    for (int index = 0; index < grid->GetStaffCount(); ++index) {
        CStaff* staff = grid->GetStaff(index);
        if (staff != nullptr)
            m_entries.push_back({ staff, staff->GetGroupingFlags() });
    }
}

CString CStaffGroupTable::GetStaffName(int index) const
{
    const Entry& entry = GetEntry(index);
    return entry.staff != nullptr ? entry.staff->GetName() : CString();
}

void CStaffGroupTable::Normalize()
{
    NormalizeTriple(kBarlineMember);
    NormalizeTriple(kBraceMember);
    NormalizeTriple(kGrandStaffMember);
}

// Goes from top to bottom, so the previous entry is already complete when it is looked at. Barline
// flags 1, 1, 1 become 3, 1, 5: one group of three. With 1, 5, 1 the end bit in the middle splits
// the run, and the result is 3, 5, 7.
void CStaffGroupTable::NormalizeTriple(DWORD member)
{
    const DWORD start = GroupStartBit(member);
    const DWORD end = GroupEndBit(member);
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        DWORD& flags = m_entries[index].flags;
        if ((flags & member) == 0)
            continue;
        const DWORD previous = index > 0 ? m_entries[index - 1].flags : 0;
        const DWORD next = index + 1 < m_entries.size() ? m_entries[index + 1].flags : 0;
        if ((previous & member) == 0 || (previous & end) != 0)
            flags |= start;
        if ((next & member) == 0 || (next & start) != 0)
            flags |= end;
    }
}

void CStaffGroupTable::InsertStaff(int index, CStaff& staff, const CStaff* neighbour)
{
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, GetCount()));
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), { &staff, staff.GetGroupingFlags() });
    if (neighbour == nullptr)
        return;
    // A neighbour in row 2 with the new staff at 2 lies below it; a neighbour in row 1 lies above.
    const bool fromBelow = neighbour->GetIndex() >= static_cast<int>(at);
    // The inherit step needs an entry on that side.
    if (fromBelow ? at + 1 >= m_entries.size() : at == 0)
        return;
    for (const DWORD member : { kBarlineMember, kBraceMember, kGrandStaffMember })
        InheritTriple(at, fromBelow, staff.IsOssia(), member);
}

void CStaffGroupTable::InheritTriple(std::size_t index, bool fromBelow, bool ossia, DWORD member)
{
    DWORD& added = m_entries[index].flags;
    DWORD& reference = m_entries[fromBelow ? index + 1 : index - 1].flags;
    const DWORD start = GroupStartBit(member);
    const DWORD end = GroupEndBit(member);
    // The reference staff is in no group of this kind, so the new staff leaves it too, whatever
    // flags it brought along.
    if ((reference & member) == 0) {
        added &= ~GroupTriple(member);
        return;
    }
    // Start and end are worked out anew below; the member bit stays as the staff brought it.
    added &= ~(start | end);
    // The bit of the reference entry that faces the new staff.
    const DWORD facing = fromBelow ? start : end;
    const bool hasFacing = (reference & facing) != 0;
    if (ossia) {
        // Without a facing bit the group runs on past the insertion point, and the ossia becomes
        // an inner member. At the edge of a group it gets a barline group of its own, and the
        // reference staff keeps its bit.
        if (!hasFacing)
            added |= member;
        else if (member == kBarlineMember)
            added |= GroupTriple(member);
        return;
    }
    added |= member;
    // Below a last staff with barline flags 5, the reference drops to 1 and the new staff gets 5,
    // so the group still has exactly one end.
    if (hasFacing) {
        // The new staff extends the group at its edge.
        reference &= ~facing;
        added |= facing;
    }
}

void CStaffGroupTable::SetGroup(DWORD kind, bool set)
{
    if (kind == 0) {
        for (Entry& entry : m_entries)
            entry.flags &= ~(GroupTriple(kBraceMember) | GroupTriple(kGrandStaffMember));
        return;
    }
    const DWORD triple = GroupTriple(kind);
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        DWORD& flags = m_entries[index].flags;
        if (!set) {
            flags &= ~triple;
            continue;
        }
        const bool first = index == 0;
        const bool last = index + 1 == m_entries.size();
        flags &= ~triple;
        // Three entries with the brace kind become 0x030, 0x010 and 0x050. A single entry is both
        // first and last and gets 0x070.
        flags |= kind | (first ? GroupStartBit(kind) : 0) | (last ? GroupEndBit(kind) : 0);
    }
}

void CStaffGroupTable::Apply(COperationRecorder& recorder)
{
    recorder.Begin(kChangeBracketingStep);
    CSystemManager* grid = nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.staff == nullptr)
            continue;
        // Staves with unchanged flags record nothing.
        if (entry.staff->GetGroupingFlags() != entry.flags)
            entry.staff->SetGroupingFlags(recorder, entry.flags);
        grid = entry.staff->GetManager();
    }
    // Runs once after all flags are written, and still inside the step; it also runs when no flag
    // differed.
    if (grid != nullptr)
        grid->ResolvePedals();
    recorder.End();
}

} // namespace ov
