// The commands on the staves of a line: which staff serves when a staff is
// added next to a row, showing a hidden neighbour instead of creating one,
// reusing an empty ossia staff, and the merge of two lines refused when
// their column counts differ.

#include "Score/PageLayout/Pages/ENFSystem.h"

#include "Score/Measures/Measure.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/LineCommandsTestSupport.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::BuildLinePart;
using test::LineStarts;

constexpr UINT kCreateStaffStep = 44112;
constexpr UINT kMergeMessage = 61471;

class ENFSystemCommandsTest : public test::LineCommandsTest {
protected:
    // Two normal staves over two columns, one line; with ossia an
    // ossia-below staff of the first and an ossia-above staff of the
    // second stand between them, hidden: N0, Ob, Oa, N1.
    void BuildTwoStaves(bool ossia)
    {
        part = BuildLinePart(score, document, 2, { 20000, 20000 });
        grid = part->GetSystemManager();
        if (ossia) {
            grid->AddStaff(direct, CStaff::kOssiaBelow, 1);
            grid->AddStaff(direct, CStaff::kOssiaAbove, 2);
        }
        score.Relayout(part);
    }
    CENFSystem* Line(int index = 0) const { return part->GetPage(0)->GetSystem(index); }
    const CENFStaff* RowOf(int staff) const { return Line()->FindRow(grid->GetStaff(staff)); }
    DWORD StaffIdAt(int index) const { return grid->GetStaff(index)->GetId(); }
};

TEST_F(ENFSystemCommandsTest, AddStaffNearChoosesTheIndexByKindSideAndOssiaNeighbours)
{
    struct Case {
        bool ossia;
        int rowStaff;
        bool below;
        int kind;
        int index;
        bool created;
    };
    const Case cases[] = {
        // Normal staves: before the next normal staff, after the previous
        // one, at either end of the part.
        { false, 0, true, CStaff::kNormal, 1, true },
        { false, 0, false, CStaff::kNormal, 0, true },
        { false, 1, true, CStaff::kNormal, 2, true },
        { false, 1, false, CStaff::kNormal, 1, true },
        // Ossia staves without an ossia neighbour, on their own and on the
        // other side.
        { false, 0, false, CStaff::kOssiaAbove, 0, true },
        { false, 1, false, CStaff::kOssiaAbove, 1, true },
        { false, 0, true, CStaff::kOssiaBelow, 1, true },
        { false, 1, true, CStaff::kOssiaBelow, 2, true },
        { false, 0, true, CStaff::kOssiaAbove, 1, true },
        { false, 1, false, CStaff::kOssiaBelow, 1, true },
        // N0, Ob, Oa, N1: a normal staff goes between the two ossia groups;
        // an ossia staff of the kind next to the row, without a row in the
        // line, serves.
        { true, 0, true, CStaff::kNormal, 2, true },
        { true, 3, false, CStaff::kNormal, 2, true },
        { true, 3, false, CStaff::kOssiaAbove, 2, false },
        { true, 0, true, CStaff::kOssiaBelow, 1, false },
        { true, 0, false, CStaff::kOssiaAbove, 0, true },
        { true, 3, true, CStaff::kOssiaBelow, 4, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ossia " << c.ossia << " row " << c.rowStaff << " below " << c.below
                                        << " kind " << c.kind);
        if (score.GetPartCount() > 0)
            score.RemovePartAt(0);
        BuildTwoStaves(c.ossia);
        const int count = grid->GetStaffCount();
        const DWORD existing = c.created ? 0 : StaffIdAt(c.index);
        const CENFStaff* row = RowOf(c.rowStaff);
        ASSERT_NE(row, nullptr);
        CStaff* staff = Line()->AddStaffNear(direct, row, c.below, c.kind, 0);
        ASSERT_NE(staff, nullptr);
        EXPECT_EQ(staff->GetIndex(), c.index);
        EXPECT_EQ(staff->GetOssiaKind(), c.kind);
        EXPECT_EQ(grid->GetStaffCount(), count + (c.created ? 1 : 0));
        if (!c.created) {
            EXPECT_EQ(staff->GetId(), existing);
        }
    }
}

TEST_F(ENFSystemCommandsTest, AnEmptyOssiaAboveStaffShownInTheLineIsReused)
{
    part = BuildLinePart(score, document, 1, { 20000, 20000 });
    grid = part->GetSystemManager();
    CStaff* ossia = grid->AddStaff(direct, CStaff::kOssiaAbove, 0);
    ossia->GetMeasure(0)->SetVisible(true);
    score.Relayout(part);
    ASSERT_NE(Line()->FindRow(ossia), nullptr) << "the ossia staff has a row in the line";
    EXPECT_EQ(Line()->AddStaffNear(direct, RowOf(1), false, CStaff::kOssiaAbove, 500), ossia);
    EXPECT_EQ(grid->GetStaffCount(), 2);
}

TEST_F(ENFSystemCommandsTest, AHiddenNeighbourIsShownInTheLineInsteadOfANewStaff)
{
    // Three staves over four columns, two lines; the middle staff is hidden
    // in the second line.
    part = BuildLinePart(score, document, 3, { 30000, 30000, 30000, 30000 });
    grid = part->GetSystemManager();
    for (int column = 2; column < 4; ++column)
        grid->GetStaff(1)->GetMeasure(column)->SetVisible(false);
    score.Relayout(part);
    ASSERT_EQ(LineStarts(*part), (std::vector<int>{ 0, 2 }));
    CENFSystem* line = Line(1);
    ASSERT_EQ(line->GetRowCount(), 2);
    for (const bool below : { true, false }) {
        SCOPED_TRACE(below ? "below the first staff" : "above the third staff");
        for (int column = 2; column < 4; ++column)
            grid->GetStaff(1)->GetMeasure(column)->SetVisible(false);
        const CENFStaff* row = line->FindRow(grid->GetStaff(below ? 0 : 2));
        EXPECT_EQ(line->AddStaffNear(direct, row, below, CStaff::kNormal, 0), grid->GetStaff(1));
        EXPECT_EQ(grid->GetStaffCount(), 3);
        EXPECT_TRUE(grid->GetStaff(1)->GetMeasure(2)->IsVisible());
        EXPECT_TRUE(grid->GetStaff(1)->GetMeasure(3)->IsVisible());
    }
}

TEST_F(ENFSystemCommandsTest, ANewStaffIsOneUndoableStepWithHiddenMeasures)
{
    BuildTwoStaves(false);
    const int undone = history.GetUndoCount();
    CStaff* staff = Line()->AddStaffNear(recorder, RowOf(0), true, CStaff::kNormal, 0);
    ASSERT_NE(staff, nullptr);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kCreateStaffStep);
    EXPECT_EQ(staff->GetMeasureCount(), 2);
    EXPECT_FALSE(staff->GetMeasure(0)->IsVisible());
    history.Undo();
    EXPECT_EQ(grid->GetStaffCount(), 2);
}

TEST_F(ENFSystemCommandsTest, AddStaffNearAnswersNoneForARowOfAnotherLine)
{
    part = BuildLinePart(score, document, 1, { 40000, 40000 });
    grid = part->GetSystemManager();
    ASSERT_EQ(LineStarts(*part), (std::vector<int>{ 0, 1 }));
    EXPECT_EQ(Line(0)->AddStaffNear(direct, Line(1)->GetRow(0), true, CStaff::kNormal, 0), nullptr);
    EXPECT_EQ(grid->GetStaffCount(), 1);
}

TEST_F(ENFSystemCommandsTest, LinesOfFourAndFiveColumnsAreNotMerged)
{
    part = BuildLinePart(score, document, 1, { 17000, 17000, 17000, 17000, 13000, 13000, 13000, 13000, 13000 });
    grid = part->GetSystemManager();
    ASSERT_EQ(LineStarts(*part), (std::vector<int>{ 0, 4 }));
    const int undone = history.GetUndoCount();
    EXPECT_FALSE(Line(0)->CanMergeWithNext());
    EXPECT_FALSE(Line(1)->CanMergeWithPrevious());
    EXPECT_EQ(document.errors, (std::vector<UINT>{ kMergeMessage, kMergeMessage }));
    EXPECT_FALSE(Line(0)->MergeWithNext(recorder));
    EXPECT_EQ(history.GetUndoCount(), undone) << "nothing is recorded";
    EXPECT_EQ(grid->GetSystemCount(), 9);
    EXPECT_FALSE(Line(1)->CanMergeWithNext()) << "the last line has no next line";
}

TEST_F(ENFSystemCommandsTest, MergingPutsTheLowerLinesStavesBelowTheUpperLines)
{
    // Two staves, two lines of two columns: the first line shows the first
    // staff, the second line too.
    part = BuildLinePart(score, document, 2, { 30000, 30000, 30000, 30000 });
    grid = part->GetSystemManager();
    for (int column = 0; column < 4; ++column)
        grid->GetStaff(1)->GetMeasure(column)->SetVisible(false);
    score.Relayout(part);
    ASSERT_EQ(LineStarts(*part), (std::vector<int>{ 0, 2 }));
    const DWORD lower0 = grid->GetSystem(2)->GetMeasure(0)->GetId();
    const DWORD lower1 = grid->GetSystem(3)->GetMeasure(0)->GetId();
    EXPECT_TRUE(Line(0)->CanMergeWithNext());
    EXPECT_TRUE(Line(0)->MergeWithNext(direct));
    ASSERT_EQ(grid->GetSystemCount(), 2);
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(1)->GetId(), lower0);
    EXPECT_EQ(grid->GetSystem(1)->GetMeasure(1)->GetId(), lower1);
    EXPECT_TRUE(document.errors.empty());
}

} // namespace
} // namespace ov
