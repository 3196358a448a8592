// The System Manager's staff row model on a four-staff part whose second
// staff is an ossia below the first: no list holds the ossia staff, rows
// are found or inserted in normal-index order, the marked list shows the
// line's staves without layout rows, and templates and row settings are
// carried into the rows.

#include "Dialogs/Formatting/StaffRowList.h"

#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/LineCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Checks CStaffRowList on a grid whose row 1 is an ossia, so normal indexes 0, 1 and 2 stand for
// grid staves 0, 2 and 3. SetUp builds and lays out the part and keeps its first line. The tests
// then fill lists from the part, from that line or from another list, and compare rows by normal
// index. A test that wants a staff missing from the line calls HideStaff before it builds the
// list. Arguments of HideStaff and of the grid count the ossia, while positions in a list do not.
class StaffRowListTest : public test::LineCommandsTest {
protected:
    void SetUp() override
    {
        part = test::BuildLinePart(score, document, 4, { 30000, 30000 });
        grid = part->GetSystemManager();
        grid->GetStaff(1)->SetOssiaKind(CStaff::kOssiaBelow);
        for (int row = 0; row < 4; ++row)
            grid->GetStaff(row)->SetName(CString(kNames[row]));
        // The ossia kind and the names are set before the relayout, so the line fetched below is
        // laid out with them.
        score.Relayout(part);
        ASSERT_GT(part->GetPageCount(), 0);
        line = part->GetPage(0)->GetSystem(0);
        ASSERT_NE(line, nullptr);
    }

    // The staff's measures hidden and the part laid out again: the line
    // has no row for it.
    void HideStaff(int index)
    {
        // The measure is hidden in every column, so nothing of the staff is left to show on the
        // line.
        for (int column = 0; column < grid->GetSystemCount(); ++column)
            grid->GetStaff(index)->GetMeasure(column)->SetVisible(false);
        score.Relayout(part);
        // Fetched again, so that no test goes on with a line pointer from the earlier layout.
        line = part->GetPage(0)->GetSystem(0);
    }

    // The staves' normal indexes, in list order.
    static std::vector<int> NormalIndexes(const CStaffRowList& list)
    {
        std::vector<int> indexes;
        for (int row = 0; row < list.GetCount(); ++row)
            indexes.push_back(list.GetRow(row).GetNormalIndex());
        return indexes;
    }

    // Indexed by grid row, one name for each of the four staves. "Oboe" is grid row 2 but normal
    // index 1, because the ossia at row 1 is not counted.
    static constexpr const char* kNames[] = { "Flute", "", "Oboe", "Horn" };
    CENFSystem* line = nullptr;
};

TEST_F(StaffRowListTest, NoListHoldsAnOssiaStaff)
{
    CStaffRowList all;
    all.BuildFromPart(part);
    CStaffRowList lineRows;
    lineRows.BuildFromSystemLine(*line);
    CStaffRowList marked;
    marked.BuildMarkedFrom(lineRows);
    for (const CStaffRowList* list : { &all, &lineRows, &marked }) {
        EXPECT_EQ(list->GetPart(), part);
        EXPECT_EQ(NormalIndexes(*list), (std::vector<int>{ 0, 1, 2 }));
        for (int row = 0; row < list->GetCount(); ++row) {
            EXPECT_FALSE(list->GetRow(row).ossia);
            EXPECT_NE(list->GetStaff(row), grid->GetStaff(1));
        }
    }
    EXPECT_EQ(all.GetRow(1).name, CString("Oboe"));
    // A list built from the part belongs to no line, so its rows are not shown and have no layout
    // staff.
    EXPECT_FALSE(all.GetRow(0).shown);
    EXPECT_EQ(all.GetRow(0).layoutStaff, nullptr);
    EXPECT_TRUE(lineRows.GetRow(2).shown);
    // The third row leads to grid staff 3, one further than its position, because the ossia is
    // skipped.
    EXPECT_EQ(lineRows.GetRow(2).layoutStaff->GetStaff(), grid->GetStaff(3));
}

TEST_F(StaffRowListTest, FindOrInsertKeepsNormalIndexOrder)
{
    // Grid staff 2 is the Oboe, normal index 1, so hiding it leaves a gap between 0 and 2.
    HideStaff(2);
    CStaffRowList twoRows;
    twoRows.BuildFromSystemLine(*line);
    ASSERT_EQ(NormalIndexes(twoRows), (std::vector<int>{ 0, 2 }));

    // The missing index 1 goes between 0 and 2, and its new position is returned. The row comes
    // from the part, so it has a staff but no layout staff.
    EXPECT_EQ(twoRows.FindOrInsert(1), 1);
    EXPECT_EQ(NormalIndexes(twoRows), (std::vector<int>{ 0, 1, 2 }));
    EXPECT_FALSE(twoRows.GetRow(1).shown);
    EXPECT_EQ(twoRows.GetRow(1).layoutStaff, nullptr);
    EXPECT_EQ(twoRows.GetStaff(1), grid->GetStaff(2));
    // Normal index 2 moved from position 1 to 2 with the insertion. It is found there and no
    // second row is added.
    EXPECT_EQ(twoRows.FindOrInsert(2), 2);
    EXPECT_EQ(twoRows.GetCount(), 3);
    // The part has no normal index 7, so the result is -1 and the list stays as it is.
    EXPECT_EQ(twoRows.FindOrInsert(7), -1);
    EXPECT_EQ(twoRows.GetCount(), 3);
}

TEST_F(StaffRowListTest, MarkedRowsHaveNoLayoutStaff)
{
    HideStaff(2);
    CStaffRowList lineRows;
    lineRows.BuildFromSystemLine(*line);
    CStaffRowList marked;
    marked.BuildMarkedFrom(lineRows);
    ASSERT_EQ(marked.GetCount(), 3);
    const bool shown[] = { true, false, true };
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(marked.GetRow(row).shown, shown[row]) << row;
        // The pointer is null even for the shown rows 0 and 2, so code that uses a marked list
        // must go by the flag.
        EXPECT_EQ(marked.GetRow(row).layoutStaff, nullptr) << row;
    }
    EXPECT_FALSE(marked.IsStaffLaidOut(1));
    EXPECT_TRUE(marked.IsStaffLaidOut(2));
}

TEST_F(StaffRowListTest, ApplyTemplateSetsAllFourPrograms)
{
    CInstrumentTemplateList templates;
    const int index = templates.AddTemplate();
    // Two templates are added and the second is used, so a mix-up with the first would show.
    ASSERT_EQ(templates.AddTemplate(), index + 1);
    templates.SetName(index + 1, "Violoncello");
    templates.SetAbbreviation(index + 1, "Vc.");
    templates.GetTemplate(index + 1).program = 42;
    CStaffRowList list;
    list.BuildFromPart(part);
    // One voice starts with a program of its own, which the template must overwrite as well.
    list.SetProgram(0, 2, 7);

    EXPECT_TRUE(list.ApplyTemplate(0, index + 1, templates));
    EXPECT_EQ(list.GetRow(0).name, CString("Violoncello"));
    EXPECT_EQ(list.GetRow(0).abbreviation, CString("Vc."));
    EXPECT_EQ(list.GetRow(0).templateIndex, index + 1);
    for (int voice = 0; voice < CStaffRow::kVoiceCount; ++voice)
        EXPECT_EQ(list.GetProgram(0, voice), 42) << voice;
    // index + 2 is one past the last template: the call returns false and the row keeps its name.
    EXPECT_FALSE(list.ApplyTemplate(1, index + 2, templates));
    EXPECT_EQ(list.GetRow(1).name, CString("Oboe"));
}

TEST_F(StaffRowListTest, CopyRowSettingsKeepsStaffAndFlags)
{
    CStaffRowList list;
    list.BuildFromSystemLine(*line);
    // SetNames takes the abbreviation first and the full name second.
    list.SetNames(0, CString("Fl."), CString("Flute"));
    list.GetRow(0).templateIndex = 3;
    for (int voice = 0; voice < CStaffRow::kVoiceCount; ++voice)
        list.SetProgram(0, voice, 70 + voice);
    // Row 2 is made to differ from the shown row 0, so a copied flag would be noticed.
    list.SetShown(2, false);
    CENFStaff* layout = list.GetRow(2).layoutStaff;

    // The target row comes first, then the source: row 2 takes over the settings of row 0.
    list.CopyRowSettings(2, 0);
    const CStaffRow& copy = list.GetRow(2);
    EXPECT_EQ(copy.name, CString("Flute"));
    EXPECT_EQ(copy.abbreviation, CString("Fl."));
    EXPECT_EQ(copy.templateIndex, 3);
    EXPECT_EQ(copy.programs, (std::array<int, 4>{ 70, 71, 72, 73 }));
    EXPECT_EQ(copy.staff, grid->GetStaff(3));
    EXPECT_EQ(copy.layoutStaff, layout);
    EXPECT_FALSE(copy.shown);
}

TEST_F(StaffRowListTest, PartStaffCountIncludesOssiaStaves)
{
    CStaffRowList list;
    // A list that was never built has no part and still answers that there is one staff.
    EXPECT_TRUE(list.PartHasOneStaff());
    list.BuildFromPart(part);
    EXPECT_TRUE(list.PartHasSeveralStaves());
    CPart* single = test::BuildLinePart(score, document, 1, { 30000 });
    list.BuildFromPart(single);
    EXPECT_TRUE(list.PartHasOneStaff());
}

} // namespace
} // namespace ov
