// Note heads inserted as undoable operations: the same id on every redo, and
// while a VST instrument is in use an instrument of the track locked by the
// insertion and unlocked by its undo, skipped when it was deleted meanwhile.
// The locks are read from a real MIDI model; an instrument deleted between
// the insertion and its undo is staged on the fake model, which can drop
// one from under the score.

#include "Score/ModelOperations/Chunks/NoteHeadOperations.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/ArcTestSupport.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiScoreTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace ov {
namespace {

class NoteHeadOperationsScore {
public:
    NoteHeadOperationsScore() : stem(score.Chord(0, 0x2000, { 0x8004 })), recorder(score.Recorded()) {}

    test::FakeMidiModel& Midi() { return score.grid.midi; }
    bool InsertHead(DWORD id)
    {
        recorder.Begin(0);
        const bool done = recorder.Perform(std::make_unique<COpNoteIns>(*stem, id));
        recorder.End();
        return done;
    }

    test::ArcScore score{ 1, true };
    CStemChunk* stem;
    COperationRecorder recorder;
};

// A score mirrored by a real MIDI model with one chord whose head gave its
// track's instrument.
class MirroredHeadScore {
public:
    MirroredHeadScore()
        : stem(score.Chord(0, 0x1000, { test::MidiScoreGrid::kG4 })),
          instrument(stem != nullptr ? test::MidiScoreGrid::MidiNoteOf(*test::MidiScoreGrid::Head(stem))->GetInstrument()
                                     : nullptr)
    {
    }

    bool InsertHead(DWORD id)
    {
        score.recorder.Begin(0);
        const bool done = score.recorder.Perform(std::make_unique<COpNoteIns>(*stem, id));
        score.recorder.End();
        return done;
    }

    test::MidiScoreGrid score{ 1 };
    CStemChunk* stem;
    CMidiInstrument* instrument;
};

TEST(NoteHeadOperationsTest, AnInsertedHeadLocksAFreeInstrumentUntilUndone)
{
    MirroredHeadScore s;
    ASSERT_NE(s.stem, nullptr);
    ASSERT_NE(s.instrument, nullptr);
    s.score.model.SetAllInstrumentsLocked(true);
    s.instrument->SetLocked(false);
    const DWORD id = s.score.NewId();
    ASSERT_TRUE(s.InsertHead(id));
    ASSERT_NE(s.stem->FindChild(id), nullptr);
    EXPECT_TRUE(s.instrument->IsLocked());

    ASSERT_EQ(s.score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.stem->FindChild(id), nullptr);
    EXPECT_FALSE(s.instrument->IsLocked());

    ASSERT_EQ(s.score.history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(s.stem->FindChild(id), nullptr) << "the same id again";
    EXPECT_TRUE(s.instrument->IsLocked());
}

TEST(NoteHeadOperationsTest, AnInsertionKeepsAnInstrumentThatWasLockedAlready)
{
    MirroredHeadScore s;
    ASSERT_NE(s.stem, nullptr);
    ASSERT_NE(s.instrument, nullptr);
    s.score.model.SetAllInstrumentsLocked(true);
    const DWORD id = s.score.NewId();
    ASSERT_TRUE(s.InsertHead(id));
    EXPECT_TRUE(s.instrument->IsLocked());
    ASSERT_EQ(s.score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(s.instrument->IsLocked()) << "the undo frees only what its insertion locked";
}

// The instrument goes before the undo: the undo skips it and unlocks no
// other.
TEST(NoteHeadOperationsTest, AnUndoSkipsAnInstrumentDeletedMeanwhile)
{
    NoteHeadOperationsScore s;
    ASSERT_NE(s.stem, nullptr);
    s.Midi().vstInUse = true;
    s.Midi().trackInstruments = { 7, 9 };
    s.Midi().instrumentLocks = { { 7, true }, { 9, false } };
    const DWORD id = s.score.grid.NewId();
    ASSERT_TRUE(s.InsertHead(id));
    EXPECT_EQ(s.Midi().instrumentLocks, (std::map<DWORD, bool>{ { 7, true }, { 9, true } }));

    s.Midi().instrumentLocks.erase(9);
    ASSERT_EQ(s.score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.stem->FindChild(id), nullptr);
    EXPECT_EQ(s.Midi().instrumentLocks, (std::map<DWORD, bool>{ { 7, true } }));
}

TEST(NoteHeadOperationsTest, WithoutAVstInstrumentNothingIsLocked)
{
    MirroredHeadScore s;
    ASSERT_NE(s.stem, nullptr);
    ASSERT_NE(s.instrument, nullptr);
    s.score.model.SetAllInstrumentsLocked(false);
    const DWORD id = s.score.NewId();
    ASSERT_TRUE(s.InsertHead(id));
    EXPECT_FALSE(s.instrument->IsLocked());
    ASSERT_EQ(s.score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_FALSE(s.instrument->IsLocked());
}

TEST(NoteHeadOperationsTest, AnInsertionThatMakesNoHeadFailsAndLeavesNoUndoStep)
{
    NoteHeadOperationsScore s;
    CVerticalEventChunk* event = s.score.EventIn(0, 0, 0x3000);
    auto* rest = new CRestChunk(s.score.grid.NewId(), 4, 0);
    int slot = -1;
    ASSERT_TRUE(event->AddVoice(*rest, slot));
    s.recorder.Begin(0);
    EXPECT_FALSE(s.recorder.Perform(std::make_unique<COpNoteIns>(*rest, s.score.grid.NewId())));
    s.recorder.End();
    EXPECT_FALSE(s.score.history.CanUndo()) << "an undo would delete a head that never existed";
}

} // namespace
} // namespace ov
