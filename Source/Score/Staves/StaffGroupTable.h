#pragma once

// CStaffGroupTable: a working copy of the grouping flags of the staves of a
// part, in staff order. The bracketing commands, the bracketing dialog and
// staff insertion change the copy, then Apply writes back what changed in
// one step.
//
// Grouping flags hold three triples (member, starts a group, ends a group):
// barline groups 0x001/0x002/0x004, brace groups 0x010/0x020/0x040 and
// grand-staff groups 0x100/0x200/0x400. A group is a run of member staves
// from one with the start bit to one with the end bit; a staff alone in its
// group carries the whole triple.
//
// GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class COperationRecorder;
class CPart;
class CStaff;

class CStaffGroupTable {
public:
    static constexpr DWORD kBarlineMember = 0x001;
    static constexpr DWORD kBraceMember = 0x010;
    static constexpr DWORD kGrandStaffMember = 0x100;

    struct Entry {
        CStaff* staff = nullptr;
        DWORD flags = 0;
    };

    // One entry per staff of the part's grid, with its current flags.
    explicit CStaffGroupTable(CPart& part);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Entries are read and changed directly by the bracketing commands.
    Entry& GetEntry(int index) { return m_entries.at(static_cast<std::size_t>(index)); }
    const Entry& GetEntry(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    // The entry's staff's name.
    CString GetStaffName(int index) const;

    // Completes the start and end bits of every group of the three kinds;
    // bits are only added.
    void Normalize();
    // Inserts an entry for a new staff at index (0..count); with a
    // neighbour (the staff it was inserted next to, whose row index tells
    // on which side) the new staff joins the groups at that edge.
    void InsertStaff(int index, CStaff& staff, const CStaff* neighbour);
    // The bracketing commands' rule over every entry: kind 0 clears the
    // brace and grand-staff triples; the member bit of the brace (0x010) or
    // grand-staff (0x100) triple with set makes all entries one group of
    // that kind (a single entry the whole triple), without set clears that
    // triple. Other bits stay.
    void SetGroup(DWORD kind, bool set);
    // In one step "Change bracketing": every entry whose flags differ from
    // its staff's is written back to the staff.
    void Apply(COperationRecorder& recorder);

private:
    void NormalizeTriple(DWORD member);
    void InheritTriple(std::size_t index, bool fromBelow, bool ossia, DWORD member);

    std::vector<Entry> m_entries;
};

} // namespace ov
