// Note heads inserted as undoable operations: the same id on every redo, and
// while a VST instrument is in use an instrument of the track locked by the
// insertion and unlocked by its undo, skipped when it was deleted meanwhile.

#include "Score/Operations/NoteHeadOperations.h"

#include "Score/Chunks/RestChunk.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/ArcTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace ov {
namespace {

// Gives each test a score holding one chord, plus a recorder that feeds that score's history. A
// test first sets up the fake MIDI model, since the insertion picks its instrument from there,
// then calls InsertHead and drives undo and redo through the score's history. The results are read
// back from two places: the children of the stem and the lock map of the MIDI model.
class NoteHeadOperationsScore {
public:
    NoteHeadOperationsScore() : stem(score.Chord(0, 0x2000, { 0x8004 })), recorder(score.Recorded()) {}

    test::FakeMidiModel& Midi() { return score.grid.midi; }
    bool InsertHead(DWORD id)
    {
        // Each insertion gets a transaction of its own, so a single Undo takes back exactly one
        // head.
        recorder.Begin(0);
        const bool done = recorder.Perform(std::make_unique<COpNoteIns>(*stem, id));
        recorder.End();
        return done;
    }

    // Must stay the first member: the stem and the recorder are both initialised from it.
    test::ArcScore score{ 1, true };
    CStemChunk* stem;
    COperationRecorder recorder;
};

TEST(NoteHeadOperationsTest, AnInsertedHeadLocksAFreeInstrumentUntilUndone)
{
    NoteHeadOperationsScore s;
    ASSERT_NE(s.stem, nullptr);
    s.Midi().vstInUse = true;
    s.Midi().trackInstruments = { 7, 9 };
    // Instrument 7 is already locked, so the insertion has to pass over it and take 9.
    s.Midi().instrumentLocks = { { 7, true }, { 9, false } };
    const DWORD id = s.score.grid.NewId();
    ASSERT_TRUE(s.InsertHead(id));
    ASSERT_NE(s.stem->FindChild(id), nullptr);
    EXPECT_EQ(s.Midi().instrumentLocks, (std::map<DWORD, bool>{ { 7, true }, { 9, true } }));

    ASSERT_EQ(s.score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.stem->FindChild(id), nullptr);
    EXPECT_EQ(s.Midi().instrumentLocks, (std::map<DWORD, bool>{ { 7, true }, { 9, false } }));

    ASSERT_EQ(s.score.history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(s.stem->FindChild(id), nullptr) << "the same id again";
    EXPECT_TRUE(s.Midi().instrumentLocks.at(9));

    // The instrument goes before the undo: the undo skips it.
    s.Midi().instrumentLocks.erase(9);
    ASSERT_EQ(s.score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.stem->FindChild(id), nullptr);
    // Comparing the whole map shows that the undo neither puts an entry for 9 back nor releases 7,
    // which was locked before the insertion.
    EXPECT_EQ(s.Midi().instrumentLocks, (std::map<DWORD, bool>{ { 7, true } }));
}

TEST(NoteHeadOperationsTest, WithoutAVstInstrumentNothingIsLocked)
{
    NoteHeadOperationsScore s;
    ASSERT_NE(s.stem, nullptr);
    s.Midi().trackInstruments = { 7 };
    s.Midi().instrumentLocks = { { 7, false } };
    const DWORD id = s.score.grid.NewId();
    ASSERT_TRUE(s.InsertHead(id));
    EXPECT_FALSE(s.Midi().instrumentLocks.at(7));
    ASSERT_EQ(s.score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_FALSE(s.Midi().instrumentLocks.at(7));
}

TEST(NoteHeadOperationsTest, AnInsertionThatMakesNoHeadFailsAndLeavesNoUndoStep)
{
    NoteHeadOperationsScore s;
    CVerticalEventChunk* event = s.score.EventIn(0, 0, 0x3000);
    auto* rest = new CRestChunk(s.score.grid.NewId(), 4, 0);
    int slot = -1;
    ASSERT_TRUE(event->AddVoice(*rest, slot));
    s.recorder.Begin(0);
    // A rest takes no note head, so the operation must be refused even though its target is a
    // valid voice of the event.
    EXPECT_FALSE(s.recorder.Perform(std::make_unique<COpNoteIns>(*rest, s.score.grid.NewId())));
    s.recorder.End();
    EXPECT_FALSE(s.score.history.CanUndo()) << "an undo would delete a head that never existed";
}

} // namespace
} // namespace ov
