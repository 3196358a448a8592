// MIDI event value operations against the fake model: clamping and masking,
// moves that append systems, time signatures carried to the following
// systems, channel changes that need an instrument, program changes.

#include "Score/Operations/MidiValueOperations.h"

#include "Score/Operations/MidiOperationsTestSupport.h"
#include "Score/Operations/MidiRecordedEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace ov {
namespace {

using test::FakeMidiEvent;
using test::MidiOperationsFixture;

// Runs the MIDI value operations through a recorder and compares the model before and after. The
// common pattern is to build a MidiOperationsFixture, finish the setup, take a Dump, record an
// edit, check the stored values, then Undo and expect the same Dump. The table cases apply it to
// single values, many of which are clamped or masked to their range. The later tests include edits
// made by the SetMidi functions, which may add systems or an instrument in the same transaction,
// so that one Undo takes back the whole edit.
struct MidiClampCase {
    const char* name;
    int status;
    int subtype;
    std::function<std::unique_ptr<CAtomOperation>(MidiOperationsFixture&, FakeMidiEvent&)> make;
    // Boils the result down to one int; some cases pack two fields into it, so read expected
    // together with this function.
    std::function<int(const FakeMidiEvent&)> stored;
    // InstrumentNotListed expects 1 because a stored instrument of 0 is read as 0 + 1.
    int expected;
};

class MidiValueClampTest : public testing::TestWithParam<MidiClampCase> {};

TEST_P(MidiValueClampTest, StoresTheClampedValueAndUndoes)
{
    MidiOperationsFixture f;
    FakeMidiEvent& event = f.model.AddEventTo(f.Measure(0, 1), 2001, GetParam().status, 0, GetParam().subtype);
    // Set before the dump is taken, so that an undo which merely cleared the field would be
    // noticed.
    event.value = 64;
    const std::string before = f.model.Dump();
    ASSERT_TRUE(f.Record(GetParam().make(f, event)));
    EXPECT_EQ(GetParam().stored(event), GetParam().expected);
    f.history.Undo();
    EXPECT_EQ(f.model.Dump(), before);
}

// Out-of-range input is altered and the operation still succeeds. Controller values are masked:
// for number 40 the 300 becomes 300 & 127 = 44, while numbers 1 and 7 keep 14 bits and so 300.
// Other limits clamp to the nearest end: key 9 to 7, mode 5 to 1, pitch bend 20000 to 16383,
// channel pressure 300 to 127 (not 44), tempo 0 to 1. KeyPressureKey200 expects value 0 and key
// 127, packed as 0 * 1000 + 127.
const MidiClampCase kMidiClampCases[] = {
    { "Controller7Keeps14Bits", 176, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiControlChg>(f.model, e, 7, 300); },
      [](const FakeMidiEvent& e) { return e.controllerValue; }, 300 },
    { "Controller40Keeps7Bits", 176, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiControlChg>(f.model, e, 40, 300); },
      [](const FakeMidiEvent& e) { return e.controllerValue; }, 44 },
    { "Controller1Keeps14Bits", 176, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiControlChg>(f.model, e, 1, 300); },
      [](const FakeMidiEvent& e) { return e.controllerValue; }, 300 },
    { "ControllerNumberStored", 176, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiControlChg>(f.model, e, 31, 0x7FFF); },
      [](const FakeMidiEvent& e) { return e.value * 100000 + e.controllerValue; }, 31 * 100000 + 0x3FFF },
    { "KeyNine", 255, 0x59,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiKeySignatureChg>(f.model, e, 9, 1); },
      [](const FakeMidiEvent& e) { return e.keySignature * 10 + e.mode; }, 71 },
    { "KeyMinusNine", 255, 0x59,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiKeySignatureChg>(f.model, e, -9, 0); },
      [](const FakeMidiEvent& e) { return e.keySignature; }, -7 },
    { "ModeFive", 255, 0x59,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiKeySignatureChg>(f.model, e, 2, 5); },
      [](const FakeMidiEvent& e) { return e.mode; }, 1 },
    { "PitchBend20000", 224, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiPitchBendChg>(f.model, e, 20000); },
      [](const FakeMidiEvent& e) { return e.value; }, 16383 },
    { "ChannelPressure300", 208, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiChannelPressureChg>(f.model, e, 300); },
      [](const FakeMidiEvent& e) { return e.value; }, 127 },
    { "KeyPressureKey200", 160, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiKeyPressureChg>(f.model, e, -5, 200); },
      [](const FakeMidiEvent& e) { return e.value * 1000 + e.key; }, 127 },
    { "TempoZero", 255, 0x51,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiTempoChg>(f.model, e, 0); },
      [](const FakeMidiEvent& e) { return e.value; }, 1 },
    { "TempoAboveThreeBytes", 255, 0x51,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiTempoChg>(f.model, e, 0x7FFFFFFF); },
      [](const FakeMidiEvent& e) { return e.value; }, 16777215 },
    { "MetaNumber", 255, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiMetaNumberChg>(f.model, e, 42); },
      [](const FakeMidiEvent& e) { return e.number; }, 42 },
    { "Smpte", 255, 0x54,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiSMPTEChg>(f.model, e, 0x01020304, 7); },
      [](const FakeMidiEvent& e) { return static_cast<int>(e.smpte) + e.smpteFraction; }, 0x01020304 + 7 },
    { "SysExData", 240, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) {
          return std::make_unique<COpMidiSysExChg>(f.model, e, std::vector<BYTE>{ 0x7E, 0x7F, 0x09, 0x01, 0xF7 });
      },
      [](const FakeMidiEvent& e) { return static_cast<int>(e.data.size()); }, 5 },
    { "MetaData", 255, 0x7F,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) {
          return std::make_unique<COpMidiMetaDataChg>(f.model, e, std::vector<BYTE>{ 1, 2 });
      },
      [](const FakeMidiEvent& e) { return static_cast<int>(e.data.size()); }, 2 },
    { "InstrumentNotListed", 144, 0,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiEventInstrChg>(f.model, e, 99); },
      [](const FakeMidiEvent& e) { return static_cast<int>(e.instrument) + 1; }, 1 },
    { "TextInstrument", 255, 4,
      [](MidiOperationsFixture& f, FakeMidiEvent& e) { return std::make_unique<COpMidiTextInstrChg>(f.model, e, 7); },
      [](const FakeMidiEvent& e) { return static_cast<int>(e.textInstrument); }, 7 },
};

INSTANTIATE_TEST_SUITE_P(Values, MidiValueClampTest, testing::ValuesIn(kMidiClampCases),
                         [](const testing::TestParamInfo<MidiClampCase>& info) { return info.param.name; });

TEST(MidiValueOperationsTest, VelocityGoesOverTheWholeTieChain)
{
    MidiOperationsFixture f;
    FakeMidiEvent& middle = f.model.AddEventTo(f.Measure(0, 1), 2001, 144, 0);
    FakeMidiEvent& last = f.model.AddEventTo(f.Measure(0, 2), 2002, 144, 0);
    for (FakeMidiEvent* piece : { &middle, &last }) {
        piece->pitch = 60;
        piece->velocity = 100;
        piece->offVelocity = 100;
    }
    // The operation is aimed at the middle piece, so its values have to travel back to f.note and
    // on to last; the pieces are linked in both directions.
    f.note->tieNext = &middle;
    middle.tiePrevious = f.note;
    middle.tieNext = &last;
    last.tiePrevious = &middle;
    const std::string before = f.model.Dump();
    ASSERT_TRUE(f.Record(std::make_unique<COpMidiNoteChg>(f.model, middle, 300, 200)));
    for (const FakeMidiEvent* piece : { f.note, &middle, &last }) {
        EXPECT_EQ(piece->velocity, 127) << piece->id;
        EXPECT_EQ(piece->offVelocity, 127) << piece->id;
        EXPECT_EQ(piece->pitch, 127) << "no score note head: the pitch too";
    }
    f.history.Undo();
    EXPECT_EQ(f.model.Dump(), before) << "every piece of a chain of one pitch and velocity";

    // With a score note head on the middle piece, pitch 62 stays with that piece while velocity 90
    // still reaches the last one.
    middle.scoreHead = true;
    ASSERT_TRUE(f.Record(std::make_unique<COpMidiNoteChg>(f.model, middle, 62, 90)));
    EXPECT_EQ(middle.pitch, 62);
    EXPECT_EQ(f.note->pitch, 60) << "a note with a score note head keeps its chain's pitch";
    EXPECT_EQ(last.velocity, 90);
}

TEST(MidiValueOperationsTest, MoveIntoTheThirdMeasureAndBack)
{
    MidiOperationsFixture f;
    const std::string before = f.model.Dump();
    // Target 2 * 1920 + 100 = 3940 lies in the third system, which starts at 3840, so the note
    // lands in that measure at 100: event times count from the start of their measure.
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventTime(f.recorder, f.model, *f.note, 2 * 1920 + 100, false); }));
    EXPECT_EQ(f.note->measure, &f.Measure(0, 2));
    EXPECT_EQ(f.note->time, 100);
    EXPECT_EQ(f.part.systems.size(), 3U) << "the third system covers it";
    ASSERT_EQ(f.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(f.model.Dump(), before);
    EXPECT_EQ(f.note->measure, &f.Measure(0, 0));
    EXPECT_EQ(f.note->time, 240);
}

TEST(MidiValueOperationsTest, MoveBeyondThePartAppendsRecordedSystems)
{
    MidiOperationsFixture f;
    const std::string before = f.model.Dump();
    // Three systems end at 3 * 1920 = 5760 and a fourth at 7680, so 7685 needs a fifth.
    const LONG target = 4 * 1920 + 5;
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventTime(f.recorder, f.model, *f.note, target, false); }));
    ASSERT_EQ(f.part.systems.size(), 5U) << "only a second new system covers the time";
    // Appending a system has to give both tracks a measure in it. An id below the counter is one
    // that the counter has already passed.
    for (const auto& system : f.part.systems) {
        EXPECT_NE(f.Track(0).MeasureIn(system.get()), nullptr);
        EXPECT_NE(f.Track(1).MeasureIn(system.get()), nullptr);
        EXPECT_LT(system->id, f.model.ownCounter) << "ids from the document's counter";
    }
    EXPECT_EQ(f.model.GetAbsoluteTime(*f.note), target);
    const std::string after = f.model.Dump();
    ASSERT_EQ(f.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(f.model.Dump(), before) << "the appended systems go with the move";
    ASSERT_EQ(f.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(f.model.Dump(), after);
}

TEST(MidiValueOperationsTest, LongerNoteAppendsRecordedSystems)
{
    MidiOperationsFixture f;
    const std::string before = f.model.Dump();
    // The note starts at 240, so a length of 5760 ends it at 6000, past the 5760 ticks that three
    // systems hold; a fourth is enough.
    ASSERT_TRUE(f.Transaction([&] { return SetMidiNoteDuration(f.recorder, f.model, *f.note, 3 * 1920); }));
    EXPECT_EQ(f.part.systems.size(), 4U);
    EXPECT_EQ(f.note->duration, 3 * 1920);
    f.history.Undo();
    EXPECT_EQ(f.model.Dump(), before);
}

TEST(MidiValueOperationsTest, EndOfTrackAtTheMeasureEndStays)
{
    MidiOperationsFixture f;
    FakeMidiEvent& end = f.model.AddEventTo(f.Measure(1, 0), 2001, 255, 0, 0x2F);
    // Time 1920 is both the end of the first measure and the start of the second. With the last
    // argument true the event stays in the first measure at 1920 and does not become time 0 of the
    // next.
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventTime(f.recorder, f.model, end, 1920, true); }));
    EXPECT_EQ(end.measure, &f.Measure(1, 0));
    EXPECT_EQ(end.time, 1920);
}

TEST(MidiValueOperationsTest, TimeSignatureStopsAtASystemWithItsOwn)
{
    MidiOperationsFixture f;
    f.model.AddSystem(f.part, 400);
    f.model.AddEventTo(f.Measure(0, 3), 2001, 255, 0, test::FakeMidiEditModel::kTimeSignatureMeta);
    // The id is drawn before the operation is built, because the operation takes it as the id of
    // the event it adds.
    const DWORD eventId = f.recorder.NewId();
    ASSERT_TRUE(f.Record(std::make_unique<COpMidiTimeSignatureChg>(f.model, f.System(1), SMidiTimeSignature{ 3, 4, 24, 8 },
                                                                   eventId)));
    // The 3/4 set at index 1 also reaches index 2; index 0 lies before it and index 3 has its own
    // event, so both keep 4.
    EXPECT_EQ(f.System(0).signature.numerator, 4);
    EXPECT_EQ(f.System(1).signature.numerator, 3);
    EXPECT_EQ(f.System(2).signature.numerator, 3);
    EXPECT_EQ(f.System(3).signature.numerator, 4);
    EXPECT_NE(f.model.FindEvent(f.Measure(0, 1), eventId), nullptr) << "its event under the document's id";
    f.history.Undo();
    EXPECT_EQ(f.System(1).signature.numerator, 4);
    EXPECT_EQ(f.System(2).signature.numerator, 4);
}

TEST(MidiValueOperationsTest, TimeSignatureFromItsEventChangesItsSystem)
{
    MidiOperationsFixture f;
    FakeMidiEvent& event = f.model.AddEventTo(f.Measure(0, 1), 2001, 255, 0, test::FakeMidiEditModel::kTimeSignatureMeta);
    // FromEvent takes the system from the measure that holds the event, here index 1, and the
    // change then carries on to index 2.
    ASSERT_TRUE(f.Record(COpMidiTimeSignatureChg::FromEvent(f.model, event, SMidiTimeSignature{ 6, 8, 36, 8 }, 0)));
    EXPECT_EQ(f.System(1).signature.numerator, 6);
    EXPECT_EQ(f.System(2).signature.denominator, 8);
    f.history.Undo();
    EXPECT_TRUE(f.System(1).signature == SMidiTimeSignature());
    COpMidiTimeSignatureChg zero(f.model, f.System(0), SMidiTimeSignature{ 3, 0, 24, 8 }, 0);
    EXPECT_FALSE(zero.Apply()) << "a denominator of 0";
}

TEST(MidiValueOperationsTest, ChannelWithoutInstrumentRecordsTheNewInstrument)
{
    MidiOperationsFixture f;
    const std::string before = f.model.Dump();
    // The fixture's only instrument, 7, sits on channel 2, so channel 9 has none and a new one is
    // added in the same transaction. Counted from 0, channel 9 is the percussion channel of
    // General MIDI, which fits the percussion flag expected below.
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventChannel(f.recorder, f.model, *f.note, 9); }));
    ASSERT_EQ(f.model.instruments.size(), 2U);
    const DWORD created = f.note->instrument;
    EXPECT_NE(created, 7U);
    EXPECT_LT(created, f.model.instrumentCounter) << "id from the document's counter";
    EXPECT_TRUE(f.model.instruments[created].percussion);
    f.history.Undo();
    EXPECT_EQ(f.model.Dump(), before) << "the instrument goes with the change";

    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventChannel(f.recorder, f.model, *f.note, 2); }));
    EXPECT_EQ(f.note->instrument, 7U) << "the instrument on the channel";
    EXPECT_EQ(f.model.instruments.size(), 1U);
}

TEST(MidiValueOperationsTest, ChannelOfAnEventWithoutInstrumentUndoesToNone)
{
    MidiOperationsFixture f;
    FakeMidiEvent& event = f.model.AddEventTo(f.Measure(1, 0), 2001, 176, 0);
    const std::string before = f.model.Dump();
    // The event starts with no instrument. An undo that merely set channel 0 again would need an
    // instrument for that channel, and the dump would differ.
    ASSERT_TRUE(f.Transaction([&] { return SetMidiEventChannel(f.recorder, f.model, event, 2); }));
    EXPECT_EQ(event.instrument, 7U);
    f.history.Undo();
    EXPECT_EQ(f.model.Dump(), before) << "no instrument, and none made for channel 0";
}

TEST(MidiValueOperationsTest, ProgramChangeThatFollowsSetsTheInstrument)
{
    MidiOperationsFixture f;
    FakeMidiEvent& change = f.model.AddEventTo(f.Measure(0, 0), 2001, 192, 0);
    change.instrument = 7;
    change.program = 5;
    // The program is cut to its low byte: 300 & 0xFF = 44. With the last argument true the event
    // follows its instrument, and the same 44 goes to instrument 7 as well.
    ASSERT_TRUE(f.Record(std::make_unique<COpMidiPChChg>(f.model, change, 300, true)));
    EXPECT_TRUE(change.follow);
    EXPECT_EQ(change.program, 300 & 0xFF);
    EXPECT_EQ(f.model.instruments[7].program, 300 & 0xFF);
    f.history.Undo();
    EXPECT_FALSE(change.follow);
    EXPECT_EQ(change.program, 5);
    EXPECT_EQ(f.model.instruments[7].program, 5) << "the instrument's program comes back too";
    f.history.Redo();
    EXPECT_EQ(f.model.instruments[7].program, 300 & 0xFF);
}

TEST(MidiValueOperationsTest, ValueOfADeletedEventFails)
{
    MidiOperationsFixture f;
    // The operation is built while the note is still in the measure. Once the measure is emptied,
    // Apply must notice that the event is gone and return false rather than use the reference
    // passed in here.
    COpMidiTextChg change(f.model, *f.note, "gone");
    f.Measure(0, 0).events.clear();
    EXPECT_FALSE(change.Apply());
}

} // namespace
} // namespace ov
