// Measures made and deleted as undoable operations: the id and place come
// back, the clef in force is taken over, the MIDI measure follows, and paths
// that no longer resolve change nothing.

#include "Score/ModelOperations/MeasureOperations.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace ov {
namespace {

// One staff of three columns; column 0 ends in a bass clef.
class MeasureCreateOpsScore {
public:
    MeasureCreateOpsScore()
        : grid(1, 3), recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        // The clef goes in without the recorder, so the history holds no step when a test begins.
        auto* clef = new CClefChunk(grid.NewId());
        clef->SetKindDirect(CClefChunk::kBass);
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*clef));
        // Relinked once the clef is in its measure, since the tests expect measures made after
        // column 0 to start in bass.
        Staff().RelinkClefs();
    }

    CStaff& Staff() const { return *grid.grid->GetStaff(0); }
    CSystem& Column(int column) const { return *grid.grid->GetSystem(column); }

    // Declared first because the recorder keeps to this grid's document. Members are destroyed in
    // reverse order, so the recorder and the history go before the document they were given.
    test::MeasureGrid grid;
    COperationHistory history;
    COperationRecorder recorder;
};

TEST(COpMeasureCreateTest, CreateUndoRedoKeepTheIdAndTakeTheClefInForce)
{
    MeasureCreateOpsScore s;
    CMeasure* old = s.grid.At(0, 1);
    // Deleted directly and not through the recorder, so the Undo below can only concern the
    // creation.
    ASSERT_TRUE(DeleteMeasure(*old));
    // A cell can be reached through its column by row and through its staff by column. Both ways
    // must find it empty, here and again after the undo.
    EXPECT_EQ(s.Column(1).GetMeasure(0), nullptr);
    EXPECT_EQ(s.Staff().GetMeasure(1), nullptr);
    EXPECT_EQ(s.Staff().GetMeasureCount(), 3) << "the slot stays";

    // The id is drawn before the atom is built and handed to it, so the test can tell that Redo
    // gives the same id again and not a new one.
    const DWORD id = s.grid.NewId();
    s.recorder.Begin(44000);
    ASSERT_TRUE(s.recorder.Perform(std::make_unique<COpMeasureCreate>(s.Staff(), s.Column(1), id)));
    s.recorder.End();
    CMeasure* made = s.grid.At(0, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetId(), id);
    EXPECT_EQ(s.Staff().GetMeasure(1), made);
    // The atom was given no clef. The new measure in column 1 has to find the bass clef that ends
    // column 0 by itself.
    ASSERT_NE(made->GetStartClef(), nullptr);
    EXPECT_EQ(made->GetStartClef()->GetClefKind(), CClefChunk::kBass);

    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Column(1).GetMeasure(0), nullptr);
    EXPECT_EQ(s.Staff().GetMeasure(1), nullptr);
    ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
    // Looked up in the grid again, because Undo took out the measure that made points to.
    ASSERT_NE(s.grid.At(0, 1), nullptr);
    EXPECT_EQ(s.grid.At(0, 1)->GetId(), id);

    // A slot that holds a measure takes no second one.
    EXPECT_FALSE(CreateMeasure(s.Staff(), s.Column(1), s.grid.NewId()));
    EXPECT_EQ(s.grid.At(0, 1)->GetId(), id);
}

TEST(COpMeasureCreateTest, DeletionUndoneBringsTheMeasureAndItsMidiMeasureBack)
{
    test::MirroredMeasureGrid grid(1, 3);
    COperationHistory history;
    history.SetDocument(&grid.document);
    grid.document.score = &grid.score;
    COperationRecorder recorder(&grid.document, &history, &grid.document.idCounter);
    CMeasure* measure = grid.At(0, 2);
    // Copied now, since the measure pointer must not be used once the deletion has run.
    const DWORD id = measure->GetId();
    // The MIDI measure has to exist and be linked first; otherwise finding none after the deletion
    // would prove nothing.
    ASSERT_NE(grid.MidiMeasureAt(0, 2), nullptr);
    ASSERT_EQ(measure->GetMidiObject(), grid.MidiMeasureAt(0, 2));
    recorder.Begin(44000);
    ASSERT_TRUE(recorder.Perform(std::make_unique<COpMeasureDel>(*measure)));
    recorder.End();
    EXPECT_EQ(grid.At(0, 2), nullptr);
    EXPECT_EQ(grid.MidiMeasureAt(0, 2), nullptr) << "the MIDI measure goes with its measure";

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    CMeasure* back = grid.At(0, 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), id);
    const CMidiMeasure* midiBack = grid.MidiMeasureAt(0, 2);
    ASSERT_NE(midiBack, nullptr);
    // The link is checked from both ends: the score measure must point to the restored MIDI
    // measure, and that one back to the score measure.
    EXPECT_EQ(back->GetMidiObject(), midiBack);
    // The cast makes both sides signed, as the MIDI measure's id is compared as a LONG while the
    // score's ids are DWORD.
    EXPECT_EQ(midiBack->GetId(), static_cast<LONG>(id)) << "under its measure's id";
    EXPECT_EQ(midiBack->GetScoreMeasure(), back);
    EXPECT_EQ(grid.MidiTrack(0)->GetMeasureCount(), 3);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(grid.At(0, 2), nullptr);
    EXPECT_EQ(grid.MidiMeasureAt(0, 2), nullptr);
}

TEST(COpMeasureCreateTest, PathsThatNoLongerResolveChangeNothing)
{
    MeasureCreateOpsScore s;
    CMeasure* measure = s.grid.At(0, 1);
    // Built while the measure still exists, because the constructor takes a reference to it. With
    // no recorder involved, the atom is given its score by hand.
    COpMeasureDel deletion(*measure);
    deletion.SetScore(&s.grid.score);
    // The measure is removed behind the atom's back, so the path the atom stands for leads to an
    // empty slot when it is applied.
    ASSERT_TRUE(DeleteMeasure(*measure));
    deletion.ForgetTargets();
    EXPECT_FALSE(deletion.Apply()) << "the measure is gone";

    // Unknown part, column or staff.
    const DWORD part = s.grid.part->GetId();
    const DWORD column = s.Column(1).GetId();
    const DWORD staff = s.Staff().GetId();
    const DWORD unknown = 0xFFFF;
    // Each tuple has one unknown id and two valid ones, so the part, the column and the staff are
    // each tested alone as the reason for a refusal. The slot in column 1 was emptied above and
    // must stay empty every time.
    for (const auto& [p, c, st] : { std::make_tuple(unknown, column, staff), std::make_tuple(part, unknown, staff),
                                     std::make_tuple(part, column, unknown) }) {
        COpMeasureCreate creation(p, c, st, s.grid.NewId());
        creation.SetScore(&s.grid.score);
        EXPECT_FALSE(creation.Apply());
        EXPECT_EQ(s.Column(1).GetMeasure(0), nullptr);
    }
    // The same slot with three valid ids succeeds, which shows that the refusals above came from
    // the unknown id and not from the slot.
    COpMeasureCreate creation(part, column, staff, s.grid.NewId());
    creation.SetScore(&s.grid.score);
    EXPECT_TRUE(creation.Apply());
    EXPECT_NE(s.Column(1).GetMeasure(0), nullptr);
}

TEST(COpMeasureCreateTest, TheGridRecordsTheMeasuresItFillsIn)
{
    MeasureCreateOpsScore s;
    // Two neighbouring gaps, made outside the history. Filling them is one step, so one Undo must
    // empty both again.
    ASSERT_TRUE(DeleteMeasure(*s.grid.At(0, 1)));
    ASSERT_TRUE(DeleteMeasure(*s.grid.At(0, 2)));
    s.recorder.Begin(44000);
    s.grid.grid->FillMissingMeasures(0, s.recorder, s.grid.document.idCounter);
    s.recorder.End();
    ASSERT_NE(s.grid.At(0, 1), nullptr);
    ASSERT_NE(s.grid.At(0, 2), nullptr);
    // Both ids are kept before the undo, because Redo must reuse them instead of drawing new ones
    // from the counter.
    const DWORD second = s.grid.At(0, 1)->GetId();
    const DWORD third = s.grid.At(0, 2)->GetId();
    // Column 1 was empty as well, so the bass clef of column 0 has to reach column 2 past a
    // measure that was itself just made.
    EXPECT_EQ(s.grid.At(0, 2)->GetStartClef()->GetClefKind(), CClefChunk::kBass);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Column(1).GetMeasure(0), nullptr);
    EXPECT_EQ(s.Column(2).GetMeasure(0), nullptr);
    ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.grid.At(0, 1)->GetId(), second);
    EXPECT_EQ(s.grid.At(0, 2)->GetId(), third);

    // One measure at a time; a taken slot gives none.
    ASSERT_TRUE(DeleteMeasure(*s.grid.At(0, 1)));
    s.recorder.Begin(44000);
    // CreateMeasure takes the column first and then the row, the reverse of At: (1, 0) here is the
    // cell At(0, 1).
    CMeasure* made = s.grid.grid->CreateMeasure(1, 0, s.recorder, s.grid.document.idCounter);
    // Column 2 still holds the measure filled in above, so this call gives null. It is made within
    // the same step, and the Undo below must still take back the measure in column 1.
    EXPECT_EQ(s.grid.grid->CreateMeasure(2, 0, s.recorder, s.grid.document.idCounter), nullptr);
    s.recorder.End();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(s.grid.At(0, 1), made);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Column(1).GetMeasure(0), nullptr);
}

} // namespace
} // namespace ov
