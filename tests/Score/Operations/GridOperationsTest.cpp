// Staves, columns and measure swaps of a part's grid as undoable operations:
// undo and redo bring back the same ids, indexes, measures and shared
// barlines each time.

#include "Score/ModelOperations/GridOperations.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ov {
namespace {

// Fixture that ties a measure grid's document to a history and a recorder, so an edit made between
// Begin and End can be taken back with Undo. Tests take a State() string before and after an edit
// and compare the strings. The string holds ids and their order only, so anything else, such as a
// staff's ossia kind, needs a check of its own.
class GridOperationsScore {
public:
    // The recorder takes addresses inside grid, so grid has to stay declared before it: members
    // are built in declaration order, whatever the order of this list.
    GridOperationsScore(int rows, int columns)
        : grid(rows, columns), recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    CSystemManager& Grid() const { return *grid.grid; }

    // "staff ids / column ids: left barline id-right barline id / measure
    // ids by column", the whole grid.
    std::string State() const
    {
        std::string state;
        for (int row = 0; row < Grid().GetStaffCount(); ++row)
            state += std::to_string(Grid().GetStaff(row)->GetId()) + " ";
        state += "/";
        for (int column = 0; column < Grid().GetSystemCount(); ++column) {
            const CSystem* system = Grid().GetSystem(column);
            // When neighbouring columns share a barline, its id shows as the right id of one and
            // the left id of the next. A step that brought back two different barlines there would
            // change the string.
            state += " " + std::to_string(system->GetId()) + ":" + BarlineId(system->GetLeftBarline()) + "-"
                + BarlineId(system->GetRightBarline());
        }
        state += " /";
        // Cells are listed column by column, so a 2 by 2 grid gives (0,0), (1,0), (0,1), (1,1) as
        // row and column. An empty cell prints "-" and keeps its place, so the later ids don't
        // shift.
        for (int column = 0; column < Grid().GetSystemCount(); ++column) {
            for (int row = 0; row < Grid().GetStaffCount(); ++row) {
                const CMeasure* measure = grid.At(row, column);
                state += " " + (measure != nullptr ? std::to_string(measure->GetId()) : std::string("-"));
            }
        }
        return state;
    }

    test::MeasureGrid grid;
    COperationHistory history;
    COperationRecorder recorder;

private:
    // A null barline gives "none", so State() can also be taken of a column that lacks one.
    static std::string BarlineId(const CBarlineChunk* barline)
    {
        return barline != nullptr ? std::to_string(barline->GetId()) : "none";
    }
};

TEST(GridOperationsTest, InsertionsAreUndoneAndRedoneWithTheSameIds)
{
    // rows and columns give the size before the insertion, staves and systems the counts expected
    // after it. The insert lambdas capture nothing, which lets them convert to a plain function
    // pointer; whatever they need has to come in as an argument.
    struct Case {
        const char* name;
        int rows;
        int columns;
        void (*insert)(CSystemManager&, COperationRecorder&);
        int staves;
        int systems;
    };
    // The index is where the new staff or column ends up. An index equal to the count appends:
    // column 2 in a grid of two columns gives three.
    const Case cases[] = {
        { "staff in the middle", 2, 2,
          [](CSystemManager& g, COperationRecorder& r) { g.AddStaff(r, CStaff::kNormal, 1); }, 3, 2 },
        { "ossia staff above the first", 1, 2,
          [](CSystemManager& g, COperationRecorder& r) { g.AddStaff(r, CStaff::kOssiaAbove, 0); }, 2, 2 },
        { "column before the first", 2, 2,
          [](CSystemManager& g, COperationRecorder& r) { g.AddSystem(r, 0, true); }, 2, 3 },
        { "column at the end", 2, 2,
          [](CSystemManager& g, COperationRecorder& r) { g.AddSystem(r, 2, false); }, 2, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridOperationsScore s(c.rows, c.columns);
        const std::string before = s.State();
        // One Begin and End pair encloses everything the insertion records, the new staff or
        // column as well as the measures that fill it. That is why a single Undo below must give
        // the whole earlier state back.
        s.recorder.Begin(0);
        c.insert(s.Grid(), s.recorder);
        s.recorder.End();
        ASSERT_EQ(s.Grid().GetStaffCount(), c.staves);
        ASSERT_EQ(s.Grid().GetSystemCount(), c.systems);
        const std::string after = s.State();
        EXPECT_EQ(after.find(" - "), std::string::npos) << "every new cell has its measure: " << after;
        // The second round undoes what Redo rebuilt, not what the insertion first made, so a redo
        // that restores the ids but leaves something behind can still fail here.
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(s.State(), before);
            ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(s.State(), after);
        }
    }
}

TEST(GridOperationsTest, AColumnAtTheEndTakesThePreviousRightBarlineAsItsLeft)
{
    GridOperationsScore s(1, 2);
    // Read before the insertion, while column 1 is still the last one. The new column at index 2
    // must start with this id and end with a different one.
    const DWORD shared = s.Grid().GetSystem(1)->GetRightBarline()->GetId();
    s.recorder.Begin(0);
    CSystem* added = s.Grid().AddSystem(s.recorder, 2, false);
    s.recorder.End();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetLeftBarline()->GetId(), shared);
    EXPECT_NE(added->GetRightBarline()->GetId(), shared);
}

TEST(GridOperationsTest, DeletingTheFirstColumnIsUndoneWithItsLeftBarline)
{
    GridOperationsScore s(2, 3);
    CSystem* first = s.Grid().GetSystem(0);
    // Column 0 has no neighbour on its left whose right barline could carry this id, so the id is
    // kept for a check of its own after the undo.
    const DWORD leftId = first->GetLeftBarline()->GetId();
    const std::string before = s.State();
    s.recorder.Begin(0);
    // Both measures of the column are deleted by their own atoms before the column itself goes.
    // All three atoms belong to one step, so the one Undo has to restore the column and its two
    // cells together.
    for (int row = 0; row < 2; ++row)
        ASSERT_TRUE(s.recorder.Perform(std::make_unique<COpMeasureDel>(*s.grid.At(row, 0))));
    ASSERT_TRUE(s.recorder.Perform(std::make_unique<COpSystemDel>(*first, 1)));
    s.recorder.End();
    ASSERT_EQ(s.Grid().GetSystemCount(), 2);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.State(), before);
    EXPECT_EQ(s.Grid().GetSystem(0)->GetLeftBarline()->GetId(), leftId);
}

TEST(GridOperationsTest, DeletingAStaffIsUndoneAtItsIndexWithItsOssiaKind)
{
    GridOperationsScore s(3, 2);
    CStaff* middle = s.Grid().GetStaff(1);
    // Set before the deletion atom is built and without the recorder, so it is part of the state
    // to restore and not a step to undo. State() doesn't show the kind, hence the separate check
    // at the end.
    middle->SetOssiaKind(CStaff::kOssiaBelow);
    const std::string before = s.State();
    s.recorder.Begin(0);
    for (int column = 0; column < 2; ++column)
        ASSERT_TRUE(s.recorder.Perform(std::make_unique<COpMeasureDel>(*s.grid.At(1, column))));
    ASSERT_TRUE(s.recorder.Perform(std::make_unique<COpStaffDel>(*middle)));
    s.recorder.End();
    ASSERT_EQ(s.Grid().GetStaffCount(), 2);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    // The staff was the middle one of three, so putting it back at the end would list the staff
    // ids in another order and fail here.
    EXPECT_EQ(s.State(), before);
    EXPECT_EQ(s.Grid().GetStaff(1)->GetOssiaKind(), CStaff::kOssiaBelow);
}

TEST(GridOperationsTest, SwappingTwiceGivesTheFirstArrangementBack)
{
    GridOperationsScore s(2, 2);
    const std::string before = s.State();
    const DWORD topLeft = s.grid.At(0, 0)->GetId();
    const DWORD bottomRight = s.grid.At(1, 1)->GetId();
    s.recorder.Begin(0);
    // Each cell is named by its staff and its column. The two cells lie on a diagonal, (0,0) and
    // (1,1), so the measures change both row and column.
    ASSERT_TRUE(s.recorder.Perform(std::make_unique<COpSwapMeasures>(
        *s.Grid().GetStaff(0), *s.Grid().GetSystem(0), *s.Grid().GetStaff(1), *s.Grid().GetSystem(1))));
    s.recorder.End();
    EXPECT_EQ(s.grid.At(0, 0)->GetId(), bottomRight);
    EXPECT_EQ(s.grid.At(1, 1)->GetId(), topLeft);
    // The grid's ids alone wouldn't show whether the moved measure still points to its old staff.
    EXPECT_EQ(s.grid.At(1, 1)->GetStaff(), s.Grid().GetStaff(1));
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.State(), before);
    ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.grid.At(0, 0)->GetId(), bottomRight);
}

TEST(GridOperationsTest, TrackNamesStayInTheirCellsWhenMeasuresSwap)
{
    GridOperationsScore s(2, 2);
    // This recorder gets a null history, so the insertions below leave no step in s.history and
    // the Undo at the end concerns a swap. It draws on the same id counter as the main recorder.
    COperationRecorder direct(&s.grid.document, nullptr, &s.grid.document.idCounter);
    CMetaEvChunk* top = CMetaEvChunk::InsertText(direct, *s.grid.At(0, 0), s.grid.NewId(), 3, 0, "Violin");
    CMetaEvChunk* bottom = CMetaEvChunk::InsertText(direct, *s.grid.At(1, 1), s.grid.NewId(), 3, 0, "Cello");
    CMetaEvChunk* marker = CMetaEvChunk::InsertText(direct, *s.grid.At(0, 0), s.grid.NewId(), 6, 0, "Coda");
    ASSERT_TRUE(top != nullptr && bottom != nullptr && marker != nullptr);
    // The marker is followed by its measure's id, because the cell that holds this measure changes
    // with each swap.
    const DWORD topLeft = s.grid.At(0, 0)->GetId();
    // Each pass is a step of its own. After the first, the measure topLeft sits at (1,1) with the
    // marker; after the second it is back at (0,0). The names have to change measures both times
    // to stay in their cells.
    for (int swap = 0; swap < 2; ++swap) {
        s.recorder.Begin(0);
        ASSERT_TRUE(s.recorder.Perform(std::make_unique<COpSwapMeasures>(
            *s.Grid().GetStaff(0), *s.Grid().GetSystem(0), *s.Grid().GetStaff(1), *s.Grid().GetSystem(1))));
        s.recorder.End();
        // Compared by address: the cell's present measure must hold the very same chunk, not a
        // copy under the same id.
        EXPECT_EQ(s.grid.At(0, 0)->FindChunk(top->GetId()), top) << "swap " << swap;
        EXPECT_EQ(s.grid.At(1, 1)->FindChunk(bottom->GetId()), bottom) << "swap " << swap;
        EXPECT_EQ(top->GetMeasure(), s.grid.At(0, 0));
        // Other meta events go with their measure.
        EXPECT_EQ(marker->GetMeasure()->GetId(), topLeft);
    }
    // Only the second swap is undone, so the names are checked while the measures are still
    // swapped once.
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.grid.At(0, 0)->FindChunk(top->GetId()), top);
    EXPECT_EQ(s.grid.At(1, 1)->FindChunk(bottom->GetId()), bottom);
}

TEST(GridOperationsTest, ATakenIdOrAGoneStaffRefusesTheAtom)
{
    GridOperationsScore s(2, 2);
    // The atoms in this test are applied directly, without a recorder, so the result of Apply
    // itself can be checked. The new staff asks for the id of staff 1, which is in use; the
    // refusal must leave both staves alone.
    COpStaffIns taken(*s.grid.part, 0, s.Grid().GetStaff(1)->GetId(), CStaff::kNormal);
    EXPECT_FALSE(taken.Apply());
    EXPECT_EQ(s.Grid().GetStaffCount(), 2);
    // Only the column's id is taken here; the other id is new, so it can't be the reason for the
    // refusal.
    COpSystemIns takenColumn(*s.grid.part, s.Grid().GetSystem(0)->GetId(), s.grid.NewId(), 0, 1);
    EXPECT_FALSE(takenColumn.Apply());
    EXPECT_EQ(s.Grid().GetSystemCount(), 2);

    COpStaffDel gone(*s.Grid().GetStaff(1));
    // Called while the staff still exists. After the removal, Apply has to notice that the staff
    // is gone and return false.
    gone.ForgetTargets();
    s.Grid().RemoveStaff(s.Grid().GetStaff(1));
    EXPECT_FALSE(gone.Apply());
}

} // namespace
} // namespace ov
