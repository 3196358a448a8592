// The program change of a staff's track at a tick made for the score
// page's program-change tool: in the caller's transaction, kept when the
// event dialog answers OK and taken away with the transaction on Cancel;
// an existing one at the tick opens instead.

#include "MIDI/Events/MidiProgramChangeInsert.h"

#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Makes program changes on a staff's track in two ways and compares the saved bytes of the score
// before and after. CreateProgramChange works inside a transaction that its caller has begun, and
// its result tells the caller whether to end or cancel it. FindOrInsertProgramChange begins a step
// itself when it has to insert, and leaves that step open for the caller to close. Both take an
// event already at the tick instead of adding a second one.
TEST(MidiProgramChangeInsertTest, TheToolMakesOneInItsDialogOrNoneWithCancel)
{
    test::MidiScoreGrid score(2);
    score.document.midi = &score.model;
    score.midiDocument.recorder = &score.recorder;
    test::CScriptedMidiDialogs dialogs;
    score.midiDocument.dialogs = &dialogs;
    CStaff& staff = *score.grid->GetStaff(0);
    auto* track = dynamic_cast<CMidiTrack*>(staff.GetMidiObject());
    ASSERT_NE(track, nullptr);
    // The lookup also reports the program change before the tick; this shorthand drops it.
    const auto at = [track](LONG tick) {
        CMidiProgramChange* before = nullptr;
        return FindProgramChangeAt(*track, tick, before);
    };
    const std::vector<BYTE> saved = score.Save();

    // The scripted dialog answers with this result at once. False does not roll anything back by
    // itself: the test cancels the transaction, and the saved bytes must then match.
    dialogs.eventResult = IDCANCEL;
    score.recorder.Begin(0);
    EXPECT_FALSE(score.model.CreateProgramChange(score.recorder, staff, 600));
    score.recorder.Cancel();
    EXPECT_EQ(at(600), nullptr);
    EXPECT_EQ(score.Save(), saved);

    dialogs.eventResult = IDOK;
    score.recorder.Begin(0);
    EXPECT_TRUE(score.model.CreateProgramChange(score.recorder, staff, 600));
    score.recorder.End();
    CMidiProgramChange* made = at(600);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetScoreObject(), nullptr) << "a staff's program change is a chunk of its measure";
    // The dialog gets the caller's recorder, so edits made in it belong to the same transaction as
    // the insertion.
    EXPECT_EQ(dialogs.eventRecorder, &score.recorder);
    EXPECT_EQ(score.history.GetUndoCount(), 1);

    // This transaction changes nothing and must leave no step behind, as the single undo below has
    // to remove the insertion.
    score.recorder.Begin(0);
    EXPECT_TRUE(score.model.CreateProgramChange(score.recorder, staff, 600));
    score.recorder.End();
    EXPECT_EQ(at(600), made) << "the one at the tick opens again";

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(at(600), nullptr);
    EXPECT_EQ(score.Save(), saved);
}

TEST(MidiProgramChangeInsertTest, FindOrInsertOpensItsStepOnlyForANewOne)
{
    test::MidiScoreGrid score(2);
    CStaff& staff = *score.grid->GetStaff(0);
    auto* track = dynamic_cast<CMidiTrack*>(staff.GetMidiObject());
    ASSERT_NE(track, nullptr);
    const std::vector<BYTE> saved = score.Save();

    bool opened = false;
    CMidiProgramChange* made = FindOrInsertProgramChange(score.recorder, *track, 0, 600, opened);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(opened);
    // Depth 1 means the step is still open, so whoever sees opened set must call End or Cancel.
    EXPECT_EQ(score.recorder.GetDepth(), 1);
    EXPECT_EQ(score.recorder.GetStepName(), 44181u) << "Insert midi event";
    EXPECT_EQ(made->GetAbsoluteTime(), 600);
    EXPECT_EQ(made->GetProgram(), 0) << "no program change before it";
    score.recorder.End();
    EXPECT_EQ(score.history.GetUndoCount(), 1);

    // The flag is still true from the first call, so the function has to clear it itself; depth 0
    // shows there is nothing to close.
    EXPECT_EQ(FindOrInsertProgramChange(score.recorder, *track, 0, 600, opened), made);
    EXPECT_FALSE(opened) << "the one at the tick is taken as it is";
    EXPECT_EQ(score.recorder.GetDepth(), 0);

    CMidiProgramChange* later = FindOrInsertProgramChange(score.recorder, *track, 0, 900, opened);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(later->GetInstrument(), made->GetInstrument()) << "the one before gives the instrument";
    // Cancelling takes the event at 900 away and closes its step. The lookup at 900 then finds
    // none there, but still reports the one at 600 as the one before.
    score.recorder.Cancel();
    CMidiProgramChange* before = nullptr;
    EXPECT_EQ(FindProgramChangeAt(*track, 900, before), nullptr);
    EXPECT_EQ(before, made);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), saved);
}

} // namespace
} // namespace ov
