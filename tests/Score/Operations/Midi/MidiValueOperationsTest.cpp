// MIDI event value operations against a MIDI model: clamping and masking,
// moves that append systems, time signatures carried to the following
// systems, channel changes that need an instrument, program changes.

#include "Score/Operations/Midi/MidiValueOperations.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiRecordedEdits.h"
#include "Score/Operations/MidiOperationsTestSupport.h"
#include "Score/ScoreSyncObject.h"

#include <gtest/gtest.h>

#include <functional>

namespace ov {
namespace {

using test::MidiOperationsFixture;

// One value operation on one new event: how to build it, how to read the result back and the
// number to expect. Cases with two results pack them into one int.
struct MidiClampCase {
    const char* name;
    // Status and subtype of the event the test creates; they must suit the operation, for example
    // 255 and 0x51 for a tempo.
    int status;
    int subtype;
    std::function<std::unique_ptr<CAtomOperation>(MidiOperationsFixture&, CMidiTrackEvent&)> make;
    std::function<int(MidiOperationsFixture&, CMidiTrackEvent&)> stored;
    int expected;
};

class MidiValueClampTest : public testing::TestWithParam<MidiClampCase> {};

// Each case hands over a raw value, often out of range, and checks what the model holds
// afterwards. Undo must then restore the earlier dump.
TEST_P(MidiValueClampTest, StoresTheClampedValueAndUndoes)
{
    MidiOperationsFixture f;
    CMidiTrackEvent& event = f.AddEventTo(f.Measure(0, 1), 2001, GetParam().status, 0, GetParam().subtype);
    // Gives the event a value other than 0 before the dump, so undo has something to bring back.
    f.model.SetEventValue(event, 64);
    const std::string before = f.Dump();
    ASSERT_TRUE(f.Record(GetParam().make(f, event)));
    EXPECT_EQ(GetParam().stored(f, event), GetParam().expected);
    f.history.Undo();
    EXPECT_EQ(f.Dump(), before);
}

// Controllers 1, 7 and 31 keep 14 bits, so 300 stays 300 and 0x7FFF becomes 0x3FFF. Controller 40
// keeps 7 bits: 300 & 0x7F is 44. Other values are clamped: key 9 becomes 7, and with mode 1 packs
// to 7 * 10 + 1 = 71; pitch bend 20000 becomes 16383. Key pressure -5 on key 200 becomes 0 on 127,
// packed as 0 * 1000 + 127. Tempo stays within 1 and 16777215, the largest three-byte number. The
// unlisted instrument 99 is stored as 0, read back here as 0 + 1.
const MidiClampCase kMidiClampCases[] = {
    { "Controller7Keeps14Bits", 176, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiControlChg>(f.model, e, 7, 300); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetControllerValue(e); }, 300 },
    { "Controller40Keeps7Bits", 176, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiControlChg>(f.model, e, 40, 300); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetControllerValue(e); }, 44 },
    { "Controller1Keeps14Bits", 176, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiControlChg>(f.model, e, 1, 300); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetControllerValue(e); }, 300 },
    { "ControllerNumberStored", 176, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiControlChg>(f.model, e, 31, 0x7FFF); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetEventValue(e) * 100000 + f.model.GetControllerValue(e); }, 31 * 100000 + 0x3FFF },
    { "KeyNine", 255, 0x59,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiKeySignatureChg>(f.model, e, 9, 1); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { int key = 0; int mode = 0; f.model.GetKeySignature(e, key, mode); return key * 10 + mode; }, 71 },
    { "KeyMinusNine", 255, 0x59,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiKeySignatureChg>(f.model, e, -9, 0); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { int key = 0; int mode = 0; f.model.GetKeySignature(e, key, mode); return key; }, -7 },
    { "ModeFive", 255, 0x59,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiKeySignatureChg>(f.model, e, 2, 5); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { int key = 0; int mode = 0; f.model.GetKeySignature(e, key, mode); return mode; }, 1 },
    { "PitchBend20000", 224, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiPitchBendChg>(f.model, e, 20000); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetEventValue(e); }, 16383 },
    { "ChannelPressure300", 208, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiChannelPressureChg>(f.model, e, 300); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetEventValue(e); }, 127 },
    { "KeyPressureKey200", 160, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiKeyPressureChg>(f.model, e, -5, 200); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetEventValue(e) * 1000 + f.model.GetKey(e); }, 127 },
    { "TempoZero", 255, 0x51,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiTempoChg>(f.model, e, 0); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetEventValue(e); }, 1 },
    { "TempoAboveThreeBytes", 255, 0x51,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiTempoChg>(f.model, e, 0x7FFFFFFF); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetEventValue(e); }, 16777215 },
    { "MetaNumber", 255, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiMetaNumberChg>(f.model, e, 42); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return f.model.GetMetaNumber(e); }, 42 },
    { "Smpte", 255, 0x54,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiSMPTEChg>(f.model, e, 0x01020304, 7); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { DWORD offset = 0; BYTE fraction = 0; f.model.GetSmpteOffset(e, offset, fraction); return static_cast<int>(offset) + fraction; }, 0x01020304 + 7 },
    { "SysExData", 240, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) {
          // Only the length is compared: five bytes, the closing 0xF7 included.
          return std::make_unique<COpMidiSysExChg>(f.model, e, std::vector<BYTE>{ 0x7E, 0x7F, 0x09, 0x01, 0xF7 });
      },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return static_cast<int>(f.model.GetEventData(e).size()); }, 5 },
    { "MetaData", 255, 0x7F,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) {
          return std::make_unique<COpMidiMetaDataChg>(f.model, e, std::vector<BYTE>{ 1, 2 });
      },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return static_cast<int>(f.model.GetEventData(e).size()); }, 2 },
    { "InstrumentNotListed", 144, 0,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiEventInstrChg>(f.model, e, 99); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return static_cast<int>(f.model.GetEventInstrument(e)) + 1; }, 1 },
    { "TextInstrument", 255, 4,
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return std::make_unique<COpMidiTextInstrChg>(f.model, e, 7); },
      [](MidiOperationsFixture& f, CMidiTrackEvent& e) { return static_cast<int>(f.model.GetTextInstrument(e)); }, 7 },
};

// Each table row becomes a test of its own with a fresh fixture, so no case sees the events of
// another.
INSTANTIATE_TEST_SUITE_P(Values, MidiValueClampTest, testing::ValuesIn(kMidiClampCases),
                         [](const testing::TestParamInfo<MidiClampCase>& info) { return info.param.name; });

// A tied note is a chain of pieces. The change is made on the middle piece, so it has to travel
// back to the first and on to the last.
TEST(MidiValueOperationsTest, VelocityGoesOverTheWholeTieChain)
{
    MidiOperationsFixture f;
    auto& middle = dynamic_cast<CMidiNote&>(f.AddEventTo(f.Measure(0, 1), 2001, 144, 0));
    auto& last = dynamic_cast<CMidiNote&>(f.AddEventTo(f.Measure(0, 2), 2002, 144, 0));
    // The new pieces get one pitch and velocity, so that the chain is uniform before the change
    // and undo can restore it with a single set of values.
    for (CMidiNote* piece : { &middle, &last }) {
        f.model.SetNotePitch(*piece, 60);
        f.model.SetNoteVelocities(*piece, 100, 100);
    }
    // Links the pieces in time order: the fixture's note in measure 0, then measures 1 and 2.
    ASSERT_TRUE(f.note->SetNextTie(&middle));
    ASSERT_TRUE(middle.SetNextTie(&last));
    const std::string before = f.Dump();
    // Pitch 300 and velocity 200 are both above the MIDI range and end up as 127.
    ASSERT_TRUE(f.Record(std::make_unique<COpMidiNoteChg>(f.model, middle, 300, 200)));
    for (CMidiNote* piece : { f.note, &middle, &last }) {
        EXPECT_EQ(f.model.GetNoteVelocity(*piece), 127) << piece->GetId();
        EXPECT_EQ(piece->GetReleaseVelocity(), 127) << piece->GetId();
        EXPECT_EQ(f.model.GetNotePitch(*piece), 127) << "no score note head: the pitch too";
    }
    f.history.Undo();
    EXPECT_EQ(f.Dump(), before) << "every piece of a chain of one pitch and velocity";

    // A score object linked to the middle piece makes it count as having a score note head. From
    // then on a pitch change stays on that piece, while the velocity still goes over the whole
    // chain.
    CScoreSyncObject head;
    middle.LinkScoreObject(&head);
    ASSERT_TRUE(f.model.HasScoreNoteHead(middle));
    ASSERT_TRUE(f.Record(std::make_unique<COpMidiNoteChg>(f.model, middle, 62, 90)));
    EXPECT_EQ(f.model.GetNotePitch(middle), 62);
    EXPECT_EQ(f.model.GetNotePitch(*f.note), 60) << "a note with a score note head keeps its chain's pitch";
    EXPECT_EQ(f.model.GetNoteVelocity(last), 90);
    // The head is a local declared after the fixture and so is destroyed first. The link is cut
    // here, so that the note does not keep a pointer to it.
    middle.Unlink();
}

// The time handed over is absolute within the part. Measures are 1920 ticks long, so 2 * 1920 +
// 100 = 3940 falls into the measure at index 2, at its local time 100.
TEST(MidiValueOperationsTest, MoveIntoTheThirdMeasureAndBack)
{
    MidiOperationsFixture f;
    const std::string before = f.Dump();
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventTime(f.recorder, f.model, *f.note, 2 * 1920 + 100, false); }));
    EXPECT_EQ(f.note->GetMeasure(), &f.Measure(0, 2));
    EXPECT_EQ(f.note->GetTime(), 100);
    EXPECT_EQ(f.part->GetSystemCount(), 3) << "the third system covers it";
    // Undo must restore the measure as well as the time, because the move changed both.
    ASSERT_EQ(f.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(f.Dump(), before);
    EXPECT_EQ(f.note->GetMeasure(), &f.Measure(0, 0));
    EXPECT_EQ(f.note->GetTime(), 240);
}

// A time past the last system makes the move append systems first, inside the same transaction, so
// one undo removes them together with the move.
TEST(MidiValueOperationsTest, MoveBeyondThePartAppendsRecordedSystems)
{
    MidiOperationsFixture f;
    const std::string before = f.Dump();
    // 4 * 1920 + 5 = 7685. The three systems end at 5760 and a fourth would end at 7680, five
    // ticks short, so a fifth is needed.
    const LONG target = 4 * 1920 + 5;
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventTime(f.recorder, f.model, *f.note, target, false); }));
    ASSERT_EQ(f.part->GetSystemCount(), 5) << "only a second new system covers the time";
    // Old and new systems alike must hold a measure for each of the two tracks; an appended system
    // without them would have no place for the note.
    for (int index = 0; index < f.part->GetSystemCount(); ++index) {
        const CMidiSystem& system = f.System(index);
        EXPECT_NE(system.GetTrackMeasure(f.Track(0)), nullptr);
        EXPECT_NE(system.GetTrackMeasure(f.Track(1)), nullptr);
        // Indexes 0 to 2 are the fixture's own systems, so only the later ones have ids drawn
        // during the move.
        if (index >= 3) {
            EXPECT_GT(system.GetId(), 5000) << "ids from the document's counter";
        }
    }
    // The absolute time is worked out from the note's new measure and its local time, so it checks
    // both at once.
    EXPECT_EQ(f.model.GetAbsoluteTime(*f.note), target);
    const std::string after = f.Dump();
    ASSERT_EQ(f.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(f.Dump(), before) << "the appended systems go with the move";
    ASSERT_EQ(f.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(f.Dump(), after);
}

// The note starts at 240 and is given 5760 ticks, so it ends at 6000. That is past the end of the
// third system at 5760, and a fourth system is appended.
TEST(MidiValueOperationsTest, LongerNoteAppendsRecordedSystems)
{
    MidiOperationsFixture f;
    const std::string before = f.Dump();
    ASSERT_TRUE(f.Transaction([&] { return SetMidiNoteDuration(f.recorder, f.model, *f.note, 3 * 1920); }));
    EXPECT_EQ(f.part->GetSystemCount(), 4);
    // Read over the whole tie chain, since the note now reaches across several measures.
    EXPECT_EQ(f.model.GetTiedDuration(*f.note), 3 * 1920);
    f.history.Undo();
    EXPECT_EQ(f.Dump(), before);
}

// Absolute time 1920 is both the end of measure 0 and the start of measure 1. An ordinary event
// belongs to the later measure, but the end-of-track event stays in its own, with a local time
// equal to the measure's length.
TEST(MidiValueOperationsTest, EndOfTrackAtTheMeasureEndStays)
{
    MidiOperationsFixture f;
    CMidiTrackEvent& end = f.AddEventTo(f.Measure(1, 0), 2001, 255, 0, CMidiTrackEvent::kMetaEndOfTrack);
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventTime(f.recorder, f.model, end, 1920, true); }));
    EXPECT_EQ(end.GetMeasure(), &f.Measure(1, 0));
    EXPECT_EQ(end.GetTime(), 1920);
}

// A time signature holds until the next one. The change on system 1 is carried to system 2 and
// stops at system 3, which has a time signature event of its own; system 0 lies before the change
// and keeps 4.
TEST(MidiValueOperationsTest, TimeSignatureStopsAtASystemWithItsOwn)
{
    MidiOperationsFixture f;
    // A fourth system behind the fixture's three; the event put into its measure marks where the
    // change has to stop.
    f.model.InsertSystem(*f.part, 400, 3, true);
    f.AddEventTo(f.Measure(0, 3), 2001, 255, 0, CMidiTrackEvent::kMetaTimeSignature);
    // Drawn from the recorder beforehand, because the operation creates a time signature event
    // where the system has none.
    const DWORD eventId = f.recorder.NewId();
    ASSERT_TRUE(f.Record(std::make_unique<COpMidiTimeSignatureChg>(f.model, f.System(1), SMidiTimeSignature{ 3, 4, 24, 8 },
                                                                   eventId)));
    EXPECT_EQ(f.System(0).GetNumerator(), 4);
    EXPECT_EQ(f.System(1).GetNumerator(), 3);
    EXPECT_EQ(f.System(2).GetNumerator(), 3);
    EXPECT_EQ(f.System(3).GetNumerator(), 4);
    EXPECT_NE(f.model.FindEvent(*f.System(1).GetFirstMeasure(), eventId), nullptr)
        << "its event under the document's id, in the system's first measure";
    // One undo must reset the changed system and also the one the change was carried to.
    f.history.Undo();
    EXPECT_EQ(f.System(1).GetNumerator(), 4);
    EXPECT_EQ(f.System(2).GetNumerator(), 4);
}

// The operation can also start from an existing time signature event. It then changes the system
// that holds the event and those that follow.
TEST(MidiValueOperationsTest, TimeSignatureFromItsEventChangesItsSystem)
{
    MidiOperationsFixture f;
    CMidiTrackEvent& event = f.AddEventTo(f.Measure(0, 1), 2001, 255, 0, CMidiTrackEvent::kMetaTimeSignature);
    // The event id is 0 here, since the event is already there and none has to be created.
    ASSERT_TRUE(f.Record(COpMidiTimeSignatureChg::FromEvent(f.model, event, SMidiTimeSignature{ 6, 8, 36, 8 }, 0)));
    EXPECT_EQ(f.System(1).GetNumerator(), 6);
    EXPECT_EQ(f.System(2).GetDenominator(), 8);
    f.history.Undo();
    // Compares the whole record with the default one, not just the numerator.
    EXPECT_TRUE(f.System(1).GetTimeSignatureRecord() == SMidiTimeSignature());
    // A denominator of 0 is no valid time signature, so the operation refuses it.
    COpMidiTimeSignatureChg zero(f.model, f.System(0), SMidiTimeSignature{ 3, 0, 24, 8 }, 0);
    EXPECT_FALSE(zero.Apply()) << "a denominator of 0";
}

// An event gets its channel through its instrument. Moving it to channel 9, which no instrument
// uses, makes a new instrument in the same transaction; moving it to channel 2 takes the one
// already there.
TEST(MidiValueOperationsTest, ChannelWithoutInstrumentRecordsTheNewInstrument)
{
    MidiOperationsFixture f;
    const std::string before = f.Dump();
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventChannel(f.recorder, f.model, *f.note, 9); }));
    // The fixture starts with one instrument, so a count of 2 means exactly one was added.
    ASSERT_EQ(f.instruments.GetCount(), 2);
    const DWORD created = f.model.GetEventInstrument(*f.note);
    EXPECT_NE(created, MidiOperationsFixture::kInstrument);
    EXPECT_GT(created, 5000U) << "id from the document's counter";
    SMidiInstrumentValues values;
    ASSERT_TRUE(f.model.GetInstrument(created, values));
    EXPECT_EQ(values.channel, 9);
    f.history.Undo();
    EXPECT_EQ(f.Dump(), before) << "the instrument goes with the change";

    // Nothing is created this time, so the count stays at 1 after the first change was undone.
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventChannel(f.recorder, f.model, *f.note, 2); }));
    EXPECT_EQ(f.model.GetEventInstrument(*f.note), MidiOperationsFixture::kInstrument) << "the instrument on the channel";
    EXPECT_EQ(f.instruments.GetCount(), 1);
}

// The event starts without an instrument. Undo has to return it to none, and must not look for, or
// make, an instrument for a channel number of 0.
TEST(MidiValueOperationsTest, ChannelOfAnEventWithoutInstrumentUndoesToNone)
{
    MidiOperationsFixture f;
    // A controller event, which shows that the channel change is not limited to notes.
    CMidiTrackEvent& event = f.AddEventTo(f.Measure(1, 0), 2001, 176, 0);
    const std::string before = f.Dump();
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventChannel(f.recorder, f.model, event, 2); }));
    EXPECT_EQ(f.model.GetEventInstrument(event), MidiOperationsFixture::kInstrument);
    f.history.Undo();
    EXPECT_EQ(f.Dump(), before) << "no instrument, and none made for channel 0";
}

// With the follow flag set, the operation changes two things: the program stored in the event and
// the program of the instrument the event refers to. Undo and redo have to move both together.
TEST(MidiValueOperationsTest, ProgramChangeThatFollowsSetsTheInstrument)
{
    MidiOperationsFixture f;
    CMidiTrackEvent& change = f.AddEventTo(f.Measure(0, 0), 2001, 192, 0);
    f.model.SetEventInstrument(change, MidiOperationsFixture::kInstrument);
    f.model.SetProgram(change, 5);
    // Reads the instrument anew at each call, so the checks after undo and redo see the current
    // value.
    const auto program = [&] {
        SMidiInstrumentValues values;
        f.model.GetInstrument(MidiOperationsFixture::kInstrument, values);
        return values.program;
    };
    // Only the low byte of the program is kept: 300 & 0xFF is 44. The last argument turns the
    // follow flag on.
    ASSERT_TRUE(f.Record(std::make_unique<COpMidiPChChg>(f.model, change, 300, true)));
    EXPECT_TRUE(f.model.GetFollowInstrument(change));
    EXPECT_EQ(f.model.GetProgram(change), 300 & 0xFF);
    EXPECT_EQ(program(), 300 & 0xFF);
    f.history.Undo();
    EXPECT_FALSE(f.model.GetFollowInstrument(change));
    EXPECT_EQ(f.model.GetProgram(change), 5);
    EXPECT_EQ(program(), 5) << "the instrument's program comes back too";
    f.history.Redo();
    EXPECT_EQ(program(), 300 & 0xFF);
}

// The operation is built while the note exists and applied after its removal. It looks the event
// up again by its path, does not find it and returns false.
TEST(MidiValueOperationsTest, ValueOfADeletedEventFails)
{
    MidiOperationsFixture f;
    COpMidiTextChg change(f.model, *f.note, "gone");
    // Removed directly from the measure, without a recorded operation, just as if something else
    // had deleted it in between.
    f.Measure(0, 0).RemoveEvent(*f.note, true);
    EXPECT_FALSE(change.Apply());
}

} // namespace
} // namespace ov
