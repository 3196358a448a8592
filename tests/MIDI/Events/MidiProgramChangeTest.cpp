// Program changes: the effective program of one that follows its
// instrument, messages and file bytes, reading a body, the instrument name,
// the columns, deleting, and recorded inserts and edits with undo; an
// instrument's current program read from a track.

#include "MIDI/Events/MidiProgramChange.h"

#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiChannelEventTestSupport.h"
#include "MIDI/Params/MidiInstrumentParam.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::FileBytes;

// Checks which program a program change stands for: its own, or that of its instrument when it
// follows. Reads and writes on a following event go through to the instrument, so the same edit
// lands in different places depending on the flag. The tests cover this for messages, file bytes,
// clones, parameters, undo and deletion. The last one goes the other way and lets an instrument
// pick up its current program from the events of a track.
TEST(MidiProgramChangeTest, AFollowingEventSendsItsInstrumentsProgram)
{
    CMidiInstrument instrument;
    instrument.SetChannel(4);
    instrument.SetProgram(41);
    // A following event without an instrument gives program 0, not its own 7, and its status falls
    // back to channel 0. The stored 200 is returned whole by GetProgram, but message and file keep
    // seven bits of it: 200 - 128 = 72.
    const struct {
        bool instrument;
        bool follow;
        int own;
        int program;
        std::vector<int> file;
    } cases[] = {
        { true, true, 7, 41, { 0xC4, 41 } },  { true, false, 7, 7, { 0xC4, 7 } },
        { false, true, 7, 0, { 0xC0, 0 } },   { false, false, 200, 200, { 0xC0, 72 } },
    };
    for (const auto& c : cases) {
        CMidiProgramChange change(1);
        change.SetInstrument(c.instrument ? &instrument : nullptr);
        // The program is stored before the flag is set. In the other order the store would go to
        // the instrument, and the shared 41 would become 7 for the cases after it.
        change.StoreProgram(c.own);
        change.SetFollow(c.follow);
        EXPECT_EQ(change.GetProgram(), c.program) << c.instrument << c.follow;
        // The shift drops the status byte and leaves the program as the single data byte.
        EXPECT_EQ(change.GetMessage(1) >> 8, static_cast<DWORD>(c.program & 0x7F));
        EXPECT_EQ(FileBytes(change), c.file) << c.instrument << c.follow;
        // The clone takes the effective program as its own, 41 rather than 7 in the first case, so
        // it sends the same even without following.
        std::unique_ptr<CMidiTrackEvent> clone(change.Clone());
        EXPECT_FALSE(clone->FollowsInstrument()) << "a clone no longer follows";
        EXPECT_EQ(dynamic_cast<CMidiProgramChange&>(*clone).GetProgram(), c.program) << "it holds what it sent";
        clone.reset();
        change.SetInstrument(nullptr);
    }

    CMidiProgramChange following(2);
    following.SetInstrument(&instrument);
    following.SetFollow(true);
    following.StoreProgram(12);
    EXPECT_EQ(instrument.GetProgram(), 12) << "storing into a following event sets its instrument";
    following.SetInstrument(nullptr);
}

TEST(MidiProgramChangeTest, ReadingABodyRefusesATruncatedOne)
{
    const std::vector<BYTE> one = { 33 };
    CMidiByteBuffer full(1, one.data());
    auto event = CreateMidiEvent(1, CMidiTrackEvent::kProgramChange, 0);
    auto* change = dynamic_cast<CMidiProgramChange*>(event.get());
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->ReadBody(full));
    EXPECT_EQ(change->GetProgram(), 33);
    CMidiByteBuffer empty;
    // The refused read leaves the 33 of the earlier one in place.
    EXPECT_FALSE(change->ReadBody(empty));
    EXPECT_EQ(change->GetProgram(), 33);
}

// The instrument plays program 41 on channel 0.
class MidiProgramChangeEditTest : public test::MidiChannelEventEditFixture {
protected:
    // Program 41 differs from every program the tests store or ask for (5, 19, 33, 55, 73), so a
    // result shows whether it came from the instrument or from the event.
    MidiProgramChangeEditTest() : MidiChannelEventEditFixture({ { 4, 4 }, { 4, 4 } })
    {
        instrument->SetChannel(0);
        instrument->SetProgram(41);
    }
};

TEST_F(MidiProgramChangeEditTest, NamesAndColumns)
{
    CMidiProgramChange* change = CMidiProgramChange::Insert(recorder, *m.Measure(0, 1), instrument, 0, false, 19);
    ASSERT_NE(change, nullptr);
    EXPECT_FALSE(change->FollowsInstrument());
    EXPECT_EQ(change->GetProgram(), 19) << "a program change that does not follow keeps the program asked for";
    EXPECT_EQ(instrument->GetProgram(), 41);
    EXPECT_EQ(change->GetText(), GetInstrumentName(19, 0));
    EXPECT_FALSE(change->GetText().IsEmpty());
    EXPECT_EQ(change->GetParamText(5, 0), change->GetText());
    EXPECT_STREQ(static_cast<LPCSTR>(change->GetColumnTitle(5)), "Instrument");
    // The name is worked out from the instrument on each call, so switching percussion on empties
    // it at once, and it has to be switched back for the checks that follow.
    instrument->SetPercussion(true);
    EXPECT_TRUE(change->GetText().IsEmpty()) << "a percussion instrument names no program";
    instrument->SetPercussion(false);

    std::unique_ptr<CMidiParam> param(change->CreateParam(5));
    auto* program = dynamic_cast<CMidiInstrumentParam*>(param.get());
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetValue(), 19);
    EXPECT_EQ(program->GetMaximum(), 127);
    std::unique_ptr<CMidiParam> channel(change->CreateParam(1));
    EXPECT_NE(channel, nullptr) << "a model without score edits every channel";
    EXPECT_EQ(change->GetChannelOrVoice(), 0);
}

TEST_F(MidiProgramChangeEditTest, ProgramEditsAreRecordedAndUndone)
{
    CMidiProgramChange* change = CMidiProgramChange::Insert(recorder, *m.Measure(0, 1), instrument, 60, false, 19);
    ASSERT_NE(change, nullptr);
    std::unique_ptr<CMidiParam> param(change->CreateParam(5));
    auto& program = dynamic_cast<CMidiInstrumentParam&>(*param);
    // The same value as the event already has: applying it still returns true, so the result means
    // accepted, not changed.
    program.SetValue(19);
    const int steps = history.GetUndoCount();
    EXPECT_TRUE(change->ApplyParam(recorder, program));
    EXPECT_EQ(history.GetUndoCount(), steps) << "the current program records nothing";
    program.SetValue(73);
    EXPECT_TRUE(change->ApplyParam(recorder, program));
    EXPECT_EQ(change->GetProgram(), 73);
    EXPECT_EQ(instrument->GetProgram(), 41);
    // Applying the parameter made a step of its own, so one undo brings back 19 without touching
    // the insertion.
    history.Undo();
    EXPECT_EQ(change->GetProgram(), 19);

    // A following event changes its instrument instead.
    change->SetFollow(true);
    // The flag was set without the recorder, so it is no step in the history and the undos below
    // do not clear it. The event's own 19 is hidden while it follows.
    EXPECT_EQ(change->GetProgram(), 41);
    program.SetValue(55);
    EXPECT_TRUE(change->ApplyParam(recorder, program));
    EXPECT_EQ(instrument->GetProgram(), 55);
    EXPECT_EQ(change->GetProgram(), 55);
    // The step recorded the instrument's program, and the event shows 41 again because it reads it
    // from there.
    history.Undo();
    EXPECT_EQ(instrument->GetProgram(), 41);

    // Deleting an unlinked event records its program and flag first.
    const LONG id = change->GetId();
    change->Delete(recorder);
    EXPECT_EQ(m.Measure(0, 1)->FindEventById(id), nullptr);
    history.Undo();
    auto* restored = dynamic_cast<CMidiProgramChange*>(m.Measure(0, 1)->FindEventById(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->FollowsInstrument());
    EXPECT_EQ(restored->GetInstrument(), instrument);
    EXPECT_EQ(restored->GetProgram(), 41);
}

TEST_F(MidiProgramChangeEditTest, AFollowingEventOfAStaffTrackIsNotDeleted)
{
    // Linking the track to a staff is what makes the difference: in the test before, a following
    // event on an unlinked track could be deleted.
    CStaff staff(77);
    CMidiTrack& track = *m.part->GetTrack(1);
    track.LinkScoreObject(&staff);
    CMidiProgramChange* change = CMidiProgramChange::Insert(recorder, *m.Measure(1, 1), instrument, 0, true, 5);
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->FollowsInstrument());
    EXPECT_EQ(change->GetProgram(), 41) << "a following insert takes the instrument's program";
    const int steps = history.GetUndoCount();
    // Delete returns nothing, so the refusal shows in the event still being in its measure and in
    // the unchanged number of undo steps.
    change->Delete(recorder);
    EXPECT_EQ(m.Measure(1, 1)->FindEventById(change->GetId()), change);
    EXPECT_EQ(history.GetUndoCount(), steps);

    CMidiTrackEvent* copy = change->CopyTo(recorder, *m.Measure(0, 1), 30);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->FollowsInstrument()) << "a copy into a measure without score follows";
    // The staff is local and is destroyed before the fixture's track, which must not be left
    // pointing to it.
    track.LinkScoreObject(nullptr);
}

TEST_F(MidiProgramChangeEditTest, AnInstrumentTakesItsCurrentProgramFromATrack)
{
    // Built by hand rather than inserted through the recorder, so it makes no undo step; after
    // AddEvent the measure holds it and the test does not delete it.
    auto* chosen = new CMidiProgramChange(m.model.NewId());
    chosen->StoreProgram(33);
    chosen->SetTimes(100, 100);
    chosen->SetInstrument(instrument);
    m.Measure(0, 1)->AddEvent(*chosen);
    // Tick 0 lies before the change, so the instrument's own 41 counts. At 100 the change itself
    // is included, and at 900 it still holds.
    const struct {
        LONG tick;
        int current;
    } cases[] = { { 0, 41 }, { 100, 33 }, { 900, 33 } };
    for (const auto& c : cases) {
        instrument->LoadProgramFromTrack(m.part->GetTrack(1), c.tick);
        EXPECT_EQ(instrument->GetCurrentProgram(), c.current) << c.tick;
    }
    // The load before this one left 33 as the current program. Loading again must clear it, not
    // just skip the following event, for kNoProgram to come back.
    chosen->SetFollow(true);
    instrument->LoadProgramFromTrack(m.part->GetTrack(1), 900);
    EXPECT_EQ(instrument->GetOwnCurrentProgram(), CMidiInstrument::kNoProgram) << "an automatic change counts not";
}

} // namespace
} // namespace ov
