// The staff-group table: grouping bit triples after staves are inserted,
// deleted or bracketed, completed by Normalize and written back by Apply.

#include "Score/Staves/StaffGroupTable.h"

#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::MeasureGrid;

// Keep leaves the flags as the insertion made them; the other two replace the brace and
// grand-staff bits before Normalize runs.
enum class GroupCommand { Keep, Brace, GrandStaff };

struct StaffGroupCase {
    // Describes the case to the reader; the test names are built from the index instead, because
    // gtest does not allow spaces in them.
    const char* name;
    // Three fields of three bits each: 0x007 for barlines, 0x070 for the brace and 0x700 for the
    // grand staff. Within a field 1 marks a member, 2 the start and 4 the end, so 3, 1, 5 is a
    // group of three staves and 7 a staff on its own.
    std::vector<DWORD> flags; // one staff per entry
    int insertAt = -1; // -1: no staff inserted
    int ossiaKind = CStaff::kNormal;
    int neighbourRow = -1; // the staff inserted next to; -1: none
    GroupCommand command = GroupCommand::Keep;
    std::vector<DWORD> expected;
};

// The Brace and Grand Staff commands: brace and grand-staff bits cleared,
// then every staff a member of one group of the kind.
void StaffGroupBracketAll(CStaffGroupTable& table, GroupCommand command)
{
    if (command == GroupCommand::Keep)
        return;
    const DWORD member =
        command == GroupCommand::Brace ? CStaffGroupTable::kBraceMember : CStaffGroupTable::kGrandStaffMember;
    for (int index = 0; index < table.GetCount(); ++index) {
        DWORD& flags = table.GetEntry(index).flags;
        // The mask keeps the barline field and clears the rest, then the member bit alone is set;
        // starts and ends are left to Normalize. In "inserted then braced" the barline fields 7,
        // 3, 5 become 0x017, 0x013, 0x015 here and 0x037, 0x013, 0x055 after Normalize.
        flags = (flags & 0x7) | member;
    }
}

class StaffGroupTableTest : public ::testing::TestWithParam<StaffGroupCase> {};

// Takes one case through the table's whole life: filled from the staves, changed by an insertion
// or a command, completed by Normalize and written back by Apply.
TEST_P(StaffGroupTableTest, TriplesAfterTheEditsAndNormalize)
{
    const StaffGroupCase& c = GetParam();
    MeasureGrid grid(static_cast<int>(c.flags.size()), 1);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    // Has to come before the table is built, since the table takes its entries from the staves at
    // that point.
    for (std::size_t row = 0; row < c.flags.size(); ++row)
        grid.grid->GetStaff(static_cast<int>(row))->SetGroupingFlagsDirect(c.flags[row]);
    CStaffGroupTable table(*grid.part);
    ASSERT_EQ(table.GetCount(), static_cast<int>(c.flags.size()));

    // Stands in the table but not in the grid, so its ossia kind and row index are set by hand. It
    // is declared outside the if because Apply later writes through the table's pointer to it.
    CStaff inserted(grid.NewId());
    if (c.insertAt >= 0) {
        inserted.SetOssiaKind(c.ossiaKind);
        inserted.SetRowIndex(c.insertAt);
        // Without a neighbour row a null pointer is passed.
        const CStaff* neighbour = c.neighbourRow >= 0 ? grid.grid->GetStaff(c.neighbourRow) : nullptr;
        table.InsertStaff(c.insertAt, inserted, neighbour);
        EXPECT_EQ(table.GetEntry(c.insertAt).staff, &inserted);
    }
    StaffGroupBracketAll(table, c.command);
    // Sets the ends from the member bits: 1, 1, 1 becomes 3, 1, 5, and a group that lost its last
    // staff, 3, 1, becomes 3, 5.
    table.Normalize();
    std::vector<DWORD> flags;
    for (int index = 0; index < table.GetCount(); ++index)
        flags.push_back(table.GetEntry(index).flags);
    EXPECT_EQ(flags, c.expected);

    table.Apply(recorder);
    // Read through the entries and not through the grid, which also covers the inserted staff.
    for (int index = 0; index < table.GetCount(); ++index)
        EXPECT_EQ(table.GetEntry(index).staff->GetGroupingFlags(), c.expected[static_cast<std::size_t>(index)]);
}

// In "new staff above a brace group takes its start" the new row gets 0x033: it opens the brace in
// place of the old first staff, whose 0x037 becomes 0x015, and the two share a barline group. An
// ossia staff in the same place stays single at 0x007 and leaves the brace as it was.
INSTANTIATE_TEST_SUITE_P(
    Edits, StaffGroupTableTest,
    ::testing::Values(
        StaffGroupCase{ "members only get their ends", { 0x001, 0x001, 0x001 }, -1, 0, -1, GroupCommand::Keep,
                        { 0x003, 0x001, 0x005 } },
        StaffGroupCase{ "single staves stay", { 0x007, 0x007, 0x007 }, -1, 0, -1, GroupCommand::Keep,
                        { 0x007, 0x007, 0x007 } },
        StaffGroupCase{ "a staff deleted from the end of a group", { 0x003, 0x001 }, -1, 0, -1,
                        GroupCommand::Keep, { 0x003, 0x005 } },
        StaffGroupCase{ "new staff above a brace group takes its start",
                        { 0x037, 0x017, 0x057 }, 0, CStaff::kNormal, 0, GroupCommand::Keep,
                        { 0x033, 0x015, 0x017, 0x057 } },
        StaffGroupCase{ "ossia above group starts", { 0x037, 0x017, 0x057 }, 0, CStaff::kOssiaAbove, 0,
                        GroupCommand::Keep, { 0x007, 0x037, 0x017, 0x057 } },
        StaffGroupCase{ "new staff below a group takes its end", { 0x003, 0x001, 0x005 }, 3, CStaff::kNormal, 2,
                        GroupCommand::Keep, { 0x003, 0x001, 0x001, 0x005 } },
        StaffGroupCase{ "new staff inside a group joins it", { 0x003, 0x001, 0x005 }, 1, CStaff::kNormal, 0,
                        GroupCommand::Keep, { 0x003, 0x001, 0x001, 0x005 } },
        StaffGroupCase{ "no grand-staff bits beside a staff without them", { 0x307, 0x507, 0x007 }, 3,
                        CStaff::kNormal, 2, GroupCommand::Keep, { 0x307, 0x507, 0x003, 0x005 } },
        StaffGroupCase{ "inserted then braced", { 0x007, 0x007 }, 2, CStaff::kNormal, 1, GroupCommand::Brace,
                        { 0x037, 0x013, 0x055 } },
        StaffGroupCase{ "grand staff over two", { 0x037, 0x057 }, -1, 0, -1, GroupCommand::GrandStaff,
                        { 0x307, 0x507 } }),
    [](const ::testing::TestParamInfo<StaffGroupCase>& info) { return "Case" + std::to_string(info.index); });

TEST(StaffGroupTableNamesTest, NamesComeFromTheStaves)
{
    MeasureGrid grid(2, 1);
    // Named before the table is built, so the check holds whether the table copies the name or
    // asks the staff for it.
    grid.grid->GetStaff(1)->SetName("Cello");
    const CStaffGroupTable table(*grid.part);
    EXPECT_EQ(table.GetStaffName(1), "Cello");
}

// The bracketing commands' group operation: the brace and grand-staff
// fields cleared, then one group of the kind over every staff; barline
// fields untouched; nothing recorded when nothing changes.
TEST(StaffGroupTableSetGroupTest, OneGroupOverEveryStaffAndBarlineFieldsKept)
{
    // The decimal results are the same bit fields: 112 is 0x070 and 1792 is 0x700, start, member
    // and end on a single staff, while 768, 256 and 1280 are 0x300, 0x100 and 0x500. A kind of 0
    // stands for clearing without a new group.
    const struct {
        const char* name;
        std::vector<DWORD> flags;
        DWORD kind;
        std::vector<DWORD> expected;
    } cases[] = {
        { "one staff braced", { 0x000 }, CStaffGroupTable::kBraceMember, { 112 } },
        { "one staff grand staff", { 0x000 }, CStaffGroupTable::kGrandStaffMember, { 1792 } },
        { "three staves grand staff", { 0x030, 0x010, 0x050 }, CStaffGroupTable::kGrandStaffMember,
          { 768, 256, 1280 } },
        { "barline groups survive", { 0x003, 0x001, 0x005 }, CStaffGroupTable::kBraceMember,
          { 0x033, 0x011, 0x055 } },
        { "none clears both kinds", { 0x337, 0x517 }, 0, { 0x007, 0x007 } },
        { "none on an ungrouped part", { 0x003, 0x005 }, 0, { 0x003, 0x005 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureGrid grid(static_cast<int>(c.flags.size()), 1);
        COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
        for (std::size_t row = 0; row < c.flags.size(); ++row)
            grid.grid->GetStaff(static_cast<int>(row))->SetGroupingFlagsDirect(c.flags[row]);
        CStaffGroupTable table(*grid.part);
        // Clears both kinds first, so that a part changing from brace to grand staff does not keep
        // its old bits: 0x030, 0x010, 0x050 ends as 0x300, 0x100, 0x500. The barline field passes
        // through both calls unchanged.
        table.SetGroup(0, false);
        if (c.kind != 0)
            table.SetGroup(c.kind, true);
        // Normalize is not called here, unlike in the test above, yet the start and end bits are
        // expected on the staves.
        table.Apply(recorder);
        std::vector<DWORD> flags;
        // Read from the grid's staves and not from the table, so the values checked are those that
        // Apply has written.
        for (int row = 0; row < grid.grid->GetStaffCount(); ++row)
            flags.push_back(grid.grid->GetStaff(row)->GetGroupingFlags());
        EXPECT_EQ(flags, c.expected);
    }
}

} // namespace
} // namespace ov
