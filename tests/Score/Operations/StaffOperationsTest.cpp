// A staff's own values and a column's width and multi-measure rest changed
// as undoable operations: undo brings back exactly what stood before (an
// empty own name, a voice without a program of its own), redo the change,
// and a width drag leaves one atom.

#include "Score/ModelOperations/StaffOperations.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ModelOperations/SystemOperations.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ov {
namespace {

// Members are built in declaration order, so the grid and the history exist before the recorder is
// given their addresses, and they outlive it. The history gets its document in the constructor
// body, before a test can record anything.
class StaffOperationsScore {
public:
    StaffOperationsScore() : grid(2, 2), recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    CStaff& Staff() const { return *grid.grid->GetStaff(0); }
    CSystem& Column(int column) const { return *grid.grid->GetSystem(column); }

    test::MeasureGrid grid;
    COperationHistory history;
    COperationRecorder recorder;
};

// The voice's own program; 255 (follow the template) before the voice has an
// instrument, as afterwards.
std::string OwnProgram(const CStaff& staff, int voice)
{
    const CMidiInstrument* instrument = staff.GetOwnVoiceInstrument(voice);
    return std::to_string(instrument != nullptr ? instrument->GetOwnProgram() : CMidiInstrument::kTemplateProgram);
}

// A default map with one cell changed to 49. The drum map case reads back the same cell, key 5 at
// the first position plus 3, so the two places have to change together.
CDrumMap ChangedDrumMap()
{
    CDrumMap map;
    map.SetKey(5, CDrumMap::kFirstPosition + 3, 49);
    return map;
}

TEST(StaffOperationsTest, EachStaffEditIsUndoneAndRedone)
{
    // Each state function turns what it reads into text, so names, flags, a map cell and a program
    // fit one table.
    struct Case {
        const char* name;
        std::function<void(CStaff&, COperationRecorder&)> edit;
        std::function<std::string(const CStaff&)> state;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        { "name", [](CStaff& s, COperationRecorder& r) { s.SetNameAndAbbreviation(r, "Flute", "Fl."); },
          [](const CStaff& s) { return std::string(s.GetOwnName()) + "|" + std::string(s.GetOwnAbbreviation()); },
          "|", "Flute|Fl." },
        { "grouping", [](CStaff& s, COperationRecorder& r) { s.SetGroupingFlags(r, 0x260); },
          [](const CStaff& s) { return std::to_string(s.GetGroupingFlags()); }, "7", std::to_string(0x260) },
        { "drum map", [](CStaff& s, COperationRecorder& r) { s.SetPercussionMap(r, ChangedDrumMap()); },
          [](const CStaff& s) { return std::to_string(s.GetDrumMap().GetKey(5, CDrumMap::kFirstPosition + 3)); },
          std::to_string(CDrumMap().GetKey(5, CDrumMap::kFirstPosition + 3)), "49" },
        { "voice program", [](CStaff& s, COperationRecorder& r) { s.SetVoiceProgram(r, 2, 40); },
          [](const CStaff& s) { return OwnProgram(s, 2); }, "255", "40" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaffOperationsScore s;
        // Set past the recorder, so the 7 is no part of the history and one undo of the grouping
        // case returns to it. The other cases do not read the flags.
        s.Staff().SetGroupingFlagsDirect(7);
        EXPECT_EQ(c.state(s.Staff()), c.before);
        s.recorder.Begin(0);
        c.edit(s.Staff(), s.recorder);
        s.recorder.End();
        EXPECT_EQ(c.state(s.Staff()), c.after);
        // One undo has to take back the whole edit between Begin and End, in the name case both
        // the name and the abbreviation.
        ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(c.state(s.Staff()), c.before);
        ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(c.state(s.Staff()), c.after);
    }
}

TEST(StaffOperationsTest, WithoutHistoryTheEditAppliesDirectly)
{
    StaffOperationsScore s;
    // This recorder has a null history and gets no Begin or End, yet both edits must show at once.
    // The fixture's own history has to stay without a current operation.
    COperationRecorder direct(&s.grid.document, nullptr, &s.grid.document.idCounter);
    s.Staff().SetNameAndAbbreviation(direct, "Oboe", "Ob.");
    s.Staff().SetVoiceProgram(direct, 0, 68);
    EXPECT_STREQ(s.Staff().GetOwnName(), "Oboe");
    EXPECT_EQ(OwnProgram(s.Staff(), 0), "68");
    EXPECT_EQ(s.history.GetCurrent(), nullptr);
}

TEST(StaffOperationsTest, AStaffThatIsGoneRefusesTheAtom)
{
    StaffOperationsScore s;
    // The atom takes the staff by reference, so it is built while staff 1 exists. Its targets are
    // dropped before the removal, and Apply must then return false.
    COpStaffBracketing atom(*s.grid.grid->GetStaff(1), 0x20);
    atom.ForgetTargets();
    s.grid.grid->RemoveStaff(s.grid.grid->GetStaff(1));
    EXPECT_FALSE(atom.Apply());
}

TEST(StaffOperationsTest, AWidthDragLeavesOneResizeThatUndoesToTheFirstWidth)
{
    StaffOperationsScore s;
    const int first = s.Column(1).GetWidth();
    s.recorder.Begin(0);
    // Ten resizes of one column, from first + 100 to first + 1000, must leave a single atom. It
    // has to keep the width from before the first step: undo goes to first, not to first + 900.
    for (int step = 1; step <= 10; ++step)
        s.Column(1).Resize(s.recorder, first + step * 100);
    s.recorder.End();
    ASSERT_NE(s.history.GetCurrent(), nullptr);
    EXPECT_EQ(s.history.GetCurrent()->GetCount(), 1);
    EXPECT_EQ(s.Column(1).GetWidth(), first + 1000);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Column(1).GetWidth(), first);

    // A resize of another column stays its own atom.
    s.recorder.Begin(0);
    s.Column(0).Resize(s.recorder, 500);
    s.Column(1).Resize(s.recorder, 600);
    s.recorder.End();
    // The undo took the drag back, so the current operation holds just these two resizes.
    EXPECT_EQ(s.history.GetCurrent()->GetCount(), 2);
}

TEST(StaffOperationsTest, MultiRestCountIsUndone)
{
    StaffOperationsScore s;
    s.recorder.Begin(0);
    s.Column(1).SetMultiRest(s.recorder, 6);
    s.recorder.End();
    EXPECT_EQ(s.Column(1).GetMultiRest(), 6);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Column(1).GetMultiRest(), 0);
    ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Column(1).GetMultiRest(), 6);
}

} // namespace
} // namespace ov
