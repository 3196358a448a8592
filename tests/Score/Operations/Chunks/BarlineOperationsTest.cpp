// The undoable changes of a barline: its numbered parameters (a number
// outside the table fails), the alternative ending's end flag and endings
// with the bar numbers after them, and a barline that is gone.

#include "Score/ModelOperations/Chunks/BarlineOperations.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace ov {
namespace {

// Every column's right barline: id, four parameters, ending flag and
// endings, bar number.
std::string BarlineOpsDump(const test::MeasureGrid& grid)
{
    // Tests compare these strings as the whole state, so a property left out here could change
    // without any test noticing.
    std::ostringstream dump;
    for (int column = 0; column < grid.grid->GetSystemCount(); ++column) {
        const CBarlineChunk* barline = grid.grid->GetSystem(column)->GetRightBarline();
        dump << barline->GetId() << "[";
        for (int number = 0; number < 4; ++number)
            dump << barline->GetParam(number) << ",";
        dump << (barline->IsEndingEnd() ? "e" : "-") << barline->GetEndingPasses() << "#" << barline->GetMeasureNumber()
             << "];";
    }
    return dump.str();
}

// Three columns with a recorder that writes into this object's own history. The grid is declared
// first because the recorder is given addresses inside it, and members are built in declaration
// order and destroyed in reverse.
class BarlineOpsScore {
public:
    BarlineOpsScore() : grid(1, 3), recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }
    // Looks the barline up again on each call and dereferences it unchecked, so the column must
    // still exist: 0 to 2 until one is removed.
    CBarlineChunk& Barline(int column) const { return *grid.grid->GetSystem(column)->GetRightBarline(); }

    test::MeasureGrid grid;
    COperationHistory history;
    COperationRecorder recorder;
};

TEST(BarlineOperationsTest, UndoRedoTable)
{
    // A factory rather than a finished operation, since the operation needs a barline of the score
    // that its own row creates.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CAtomOperation>(BarlineOpsScore&)> make;
    };
    // The first four rows cover parameter numbers 0 to 3. Every new value has to differ from the
    // starting one, or the before and after dumps would match.
    const Case cases[] = {
        { "type", [](BarlineOpsScore& s) { return std::make_unique<COpBarlineParam>(s.Barline(0), 0, 3); } },
        { "hidden", [](BarlineOpsScore& s) { return std::make_unique<COpBarlineParam>(s.Barline(1), 1, 1); } },
        { "layout break",
          [](BarlineOpsScore& s) { return std::make_unique<COpBarlineParam>(s.Barline(1), 2, 1); } },
        { "play count", [](BarlineOpsScore& s) { return std::make_unique<COpBarlineParam>(s.Barline(2), 3, 4); } },
        { "ending end", [](BarlineOpsScore& s) { return std::make_unique<COpBarlineAltRepeatEnd>(s.Barline(0), true); } },
        { "endings", [](BarlineOpsScore& s) { return std::make_unique<COpBarlineAltRepeatNum>(s.Barline(1), 3u); } },
    };
    for (const Case& c : cases) {
        BarlineOpsScore s;
        const std::string before = BarlineOpsDump(s.grid);
        // Begin and End bracket the change, so that a single Undo takes back the whole row.
        s.recorder.Begin(0);
        EXPECT_TRUE(s.recorder.Perform(c.make(s))) << c.name;
        s.recorder.End();
        const std::string after = BarlineOpsDump(s.grid);
        EXPECT_NE(before, after) << c.name;
        // Stops the test on failure, since a redo after a failed undo would prove nothing.
        ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
        EXPECT_EQ(BarlineOpsDump(s.grid), before) << c.name;
        ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done) << c.name;
        EXPECT_EQ(BarlineOpsDump(s.grid), after) << c.name;
    }
}

TEST(BarlineOperationsTest, NumberOutsideTheTableFails)
{
    BarlineOpsScore s;
    const std::string before = BarlineOpsDump(s.grid);
    // With valid numbers 0 to 3, -1 and 4 are the nearest values outside on either side.
    for (int number : { -1, 4, 1000 }) {
        COpBarlineParam change(s.Barline(0), number, 7);
        // No recorder is involved here, so the operation is attached to its document by hand
        // before Apply.
        change.AttachToDocument(&s.grid.document);
        EXPECT_FALSE(change.Apply()) << number;
        // The direct setter has to refuse the same numbers as the operation.
        EXPECT_FALSE(SetBarlineParam(s.Barline(0), number, 7)) << number;
    }
    EXPECT_EQ(BarlineOpsDump(s.grid), before);
}

TEST(BarlineOperationsTest, DeletedBarlineFails)
{
    BarlineOpsScore s;
    // Both operations are built while the barline exists, because their constructors take a
    // reference to it.
    COpBarlineParam change(s.Barline(2), 0, 3);
    COpBarlineAltRepeatNum endings(s.Barline(2), 1u);
    change.AttachToDocument(&s.grid.document);
    endings.AttachToDocument(&s.grid.document);
    // The last column goes with its right barline.
    CSystem* last = s.grid.grid->GetSystem(2);
    // The removed column is deleted separately afterwards, and its barline can no longer be
    // reached through the grid.
    s.grid.grid->RemoveSystem(last, false, nullptr);
    delete last;
    // Called before Apply, so that the operations cannot work from a barline they remembered
    // before the delete.
    change.ForgetTargets();
    endings.ForgetTargets();
    // Taken after the removal, so it covers the two remaining columns and shows that the failed
    // calls left them alone.
    const std::string before = BarlineOpsDump(s.grid);
    EXPECT_FALSE(change.Apply());
    EXPECT_FALSE(endings.Apply());
    EXPECT_EQ(BarlineOpsDump(s.grid), before);
}

} // namespace
} // namespace ov
