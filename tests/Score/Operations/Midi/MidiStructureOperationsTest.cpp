// MIDI structure operations against a MIDI model: every insertion and
// deletion undone and redone, the drum-track link, failing paths and the
// event factory's statuses.

#include "Score/Operations/Midi/MidiStructureOperations.h"

#include "Score/Operations/Midi/MidiInstrumentOperations.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/MidiOperationsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace ov {
namespace {

using test::MidiOperationsFixture;

// One command of the table test. The function performs its operations through the fixture's
// recorder and returns false if one of them did not apply, which fails the test.
struct MidiStructureCase {
    const char* name;
    // Records the operations of one command; whether all applied.
    std::function<bool(MidiOperationsFixture&)> record;
};

class MidiStructureOperationsTest : public testing::TestWithParam<MidiStructureCase> {};

// Compares text dumps of the whole model, so a value that undo leaves behind is found even if the
// case never mentions it. A single Undo must take back all operations of the transaction, and a
// single Redo must bring them all back.
TEST_P(MidiStructureOperationsTest, UndoAndRedoGiveBackEachState)
{
    MidiOperationsFixture f;
    const std::string before = f.Dump();
    ASSERT_TRUE(f.Transaction([&] { return GetParam().record(f); }));
    const std::string after = f.Dump();
    // Without this check a command that does nothing would pass the undo and redo comparisons.
    EXPECT_NE(after, before);
    ASSERT_EQ(f.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(f.Dump(), before);
    ASSERT_EQ(f.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(f.Dump(), after);
}

// Performs the atoms in the given order and goes on after a failure. The result is true only if
// each of them applied, and true for an empty list.
bool PerformAll(MidiOperationsFixture& f, std::vector<std::unique_ptr<CAtomOperation>> atoms)
{
    bool all = true;
    // Perform stands to the left of the &&, so it still runs when an earlier atom has failed.
    for (auto& atom : atoms)
        all = f.recorder.Perform(std::move(atom)) && all;
    return all;
}

const MidiStructureCase kMidiStructureCases[] = {
    { "SystemAtTheStartWithItsMeasures",
      [](MidiOperationsFixture& f) {
          // The id is drawn first, because the new system is found by it afterwards.
          const DWORD id = f.recorder.NewId();
          if (!f.recorder.Perform(std::make_unique<COpMidiSystemIns>(f.model, *f.part, id, 0)))
              return false;
          // The measures go in after the system, since each one is inserted into an existing track
          // and system.
          IMidiPathObject* system = f.model.FindSystem(*f.part, id);
          return f.recorder.Perform(std::make_unique<COpMidiMeasureIns>(f.model, f.Track(0), *system, f.recorder.NewId()))
              && f.recorder.Perform(
                  std::make_unique<COpMidiMeasureIns>(f.model, f.Track(1), *system, f.recorder.NewId()));
      } },
    { "SystemWithItsMeasuresDeleted",
      [](MidiOperationsFixture& f) {
          // The measures go before their system, so undo, which runs backwards, has the system in
          // place before it puts the measures back. All targets are picked while the model is
          // still whole, so the indexes mean the same in each line.
          std::vector<std::unique_ptr<CAtomOperation>> atoms;
          atoms.push_back(std::make_unique<COpMidiMeasureDel>(f.model, f.Measure(0, 1)));
          atoms.push_back(std::make_unique<COpMidiMeasureDel>(f.model, f.Measure(1, 1)));
          atoms.push_back(std::make_unique<COpMidiMeasureDel>(f.model, *f.System(1).GetFirstMeasure()));
          atoms.push_back(std::make_unique<COpMidiSystemDel>(f.model, f.System(1)));
          return PerformAll(f, std::move(atoms));
      } },
    { "Measure",
      [](MidiOperationsFixture& f) {
          return f.recorder.Perform(std::make_unique<COpMidiMeasureDel>(f.model, f.Measure(1, 2)));
      } },
    { "TrackBeforeTheFirst",
      [](MidiOperationsFixture& f) {
          // Position 1 puts the new track behind the fixed one at index 0. The fixture's Track
          // numbers leave out the fixed track, so the new track becomes Track(0) and the former
          // Track(0) becomes Track(1), at model index 2.
          const DWORD id = f.recorder.NewId();
          if (!f.recorder.Perform(std::make_unique<COpMidiTrackIns>(f.model, *f.part, id, 1, "Drums")))
              return false;
          EXPECT_EQ(f.model.GetTrackIndex(*f.part, f.Track(1)), 2) << "Melody follows it";
          EXPECT_EQ(f.model.GetTrackIndex(*f.part, f.Track(2)), 3);
          IMidiPathObject* track = f.model.FindTrack(*f.part, id);
          // The new track gets a measure in each of the three systems. A failure is remembered in
          // all without ending the loop.
          bool all = true;
          for (int system = 0; system < 3; ++system)
              all = f.recorder.Perform(
                        std::make_unique<COpMidiMeasureIns>(f.model, *track, f.System(system), f.recorder.NewId()))
                  && all;
          return all;
      } },
    { "TrackWithItsMeasuresDeleted",
      [](MidiOperationsFixture& f) {
          // Same order as for a system: the track's measures first, the track last.
          std::vector<std::unique_ptr<CAtomOperation>> atoms;
          for (int system = 0; system < 3; ++system)
              atoms.push_back(std::make_unique<COpMidiMeasureDel>(f.model, f.Measure(1, system)));
          atoms.push_back(std::make_unique<COpMidiTrackDel>(f.model, f.Track(1)));
          return PerformAll(f, std::move(atoms));
      } },
    { "NoteEventDeletedAfterItsValues",
      [](MidiOperationsFixture& f) {
          // An event insertion takes only a time, a status and a subtype. Duration, pitch,
          // velocity and instrument are therefore set to 0 by operations of their own before the
          // deletion, and undo restores them after the event is back.
          std::vector<std::unique_ptr<CAtomOperation>> atoms;
          atoms.push_back(std::make_unique<COpMidiEventDurationChg>(f.model, *f.note, 0));
          atoms.push_back(std::make_unique<COpMidiNoteChg>(f.model, *f.note, 0, 0));
          atoms.push_back(std::make_unique<COpMidiEventInstrChg>(f.model, *f.note, 0));
          atoms.push_back(std::make_unique<COpMidiEventDel>(f.model, *f.note));
          return PerformAll(f, std::move(atoms));
      } },
    { "MetaEventInserted",
      [](MidiOperationsFixture& f) {
          // Time 960, status 255 for a meta event, subtype 1 for text. The text is a second
          // operation, on the event found again by its id.
          const DWORD id = f.recorder.NewId();
          if (!f.recorder.Perform(std::make_unique<COpMidiEventIns>(f.model, f.Measure(1, 1), id, 960, 255, 1)))
              return false;
          IMidiPathObject* event = f.model.FindEvent(f.Measure(1, 1), id);
          return f.recorder.Perform(std::make_unique<COpMidiTextChg>(f.model, *event, "Coda"));
      } },
    { "InstrumentInserted",
      [](MidiOperationsFixture& f) {
          return f.recorder.Perform(std::make_unique<COpMidiInstrumentIns>(
              f.model, f.recorder.NewId(), SMidiInstrumentValues{ 0x1FF, 3, 0x109, true, false }));
      } },
    { "InstrumentDeletedAfterItsNote",
      [](MidiOperationsFixture& f) {
          // The note lets go of the instrument before it is deleted; undo then restores the
          // instrument before the note refers to it again.
          std::vector<std::unique_ptr<CAtomOperation>> atoms;
          atoms.push_back(std::make_unique<COpMidiEventInstrChg>(f.model, *f.note, 0));
          atoms.push_back(std::make_unique<COpMidiInstrumentDel>(f.model, MidiOperationsFixture::kInstrument));
          return PerformAll(f, std::move(atoms));
      } },
    { "InstrumentProgram",
      [](MidiOperationsFixture& f) {
          return f.recorder.Perform(std::make_unique<COpMidiInstrumentChg>(f.model, 7, 255));
      } },
    { "Division",
      [](MidiOperationsFixture& f) {
          return f.recorder.Perform(std::make_unique<COpMidiDivisionChg>(f.model, 960));
      } },
};

INSTANTIATE_TEST_SUITE_P(Inverses, MidiStructureOperationsTest, testing::ValuesIn(kMidiStructureCases),
                         [](const testing::TestParamInfo<MidiStructureCase>& info) { return info.param.name; });

// The drum track is a link from the part to one of its tracks. Deleting that track must clear the
// link, and undo must set it to the track that comes back.
TEST(MidiStructureOperationsDrumTest, DeletedDrumTrackComesBackAsTheDrumTrack)
{
    MidiOperationsFixture f;
    // Set directly on the model, outside the transaction, so the link belongs to the state that
    // undo has to return to.
    f.model.SetDrumTrack(*f.part, &f.Track(1));
    const std::string before = f.Dump();
    ASSERT_TRUE(f.Transaction([&] {
        std::vector<std::unique_ptr<CAtomOperation>> atoms;
        for (int system = 0; system < 3; ++system)
            atoms.push_back(std::make_unique<COpMidiMeasureDel>(f.model, f.Measure(1, system)));
        atoms.push_back(std::make_unique<COpMidiTrackDel>(f.model, f.Track(1)));
        return PerformAll(f, std::move(atoms));
    }));
    EXPECT_EQ(f.model.GetDrumTrack(*f.part), nullptr);
    f.history.Undo();
    ASSERT_NE(f.model.GetDrumTrack(*f.part), nullptr);
    // 21 is the id of the deleted track: the link is checked by id, because undo may build a new
    // track object.
    EXPECT_EQ(f.model.GetDrumTrack(*f.part)->GetPathId(), 21U);
    EXPECT_EQ(f.Dump(), before);
}

// An operation that cannot find or accept its target returns false and leaves the model as it was.
TEST(MidiStructureOperationsFailTest, MissingTargetsChangeNothing)
{
    MidiOperationsFixture f;
    // Built while the measure still exists, because the constructor needs the live object. What is
    // kept is its path, which no longer resolves after the deletion below.
    COpMidiEventIns insert(f.model, f.Measure(0, 2), 6001, 0, 144, 0);
    COpMidiEventIns unknownStatus(f.model, f.Measure(0, 2), 6002, 0, 128, 0);
    // Id 7 is already taken by the fixture's instrument, and an id of 0 is refused as well.
    COpMidiInstrumentIns twice(f.model, 7, SMidiInstrumentValues{});
    COpMidiInstrumentIns noId(f.model, 0, SMidiInstrumentValues{});
    COpMidiInstrumentDel missing(f.model, 99);
    COpMidiInstrumentChg missingProgram(f.model, 99, 3);
    COpMidiDivisionChg zero(f.model, 0);
    COpMidiMeasureDel measure(f.model, f.Measure(0, 2));
    // Applied directly, without the recorder. The dump is taken after it, so the comparison at the
    // end covers only the operations that fail.
    EXPECT_TRUE(measure.Apply());
    const std::string before = f.Dump();
    EXPECT_FALSE(insert.Apply()) << "its measure was deleted";
    EXPECT_FALSE(unknownStatus.Apply());
    EXPECT_FALSE(twice.Apply());
    EXPECT_FALSE(noId.Apply());
    EXPECT_FALSE(missing.Apply());
    EXPECT_FALSE(missingProgram.Apply());
    EXPECT_FALSE(zero.Apply());
    EXPECT_FALSE(measure.Apply()) << "deleted already";
    EXPECT_EQ(f.Dump(), before);
}

// Runs through each byte value. Channel statuses are known only in their form with channel bits 0:
// 144 is accepted and 145 is not. Note-off, 128, is not among them.
TEST(MidiStructureOperationsFactoryTest, KnowsTheModelsStatuses)
{
    for (int status = 0; status < 256; ++status) {
        const bool known = status == 144 || status == 160 || status == 176 || status == 192 || status == 208
            || status == 224 || status == 240 || status == 247 || status == 255;
        EXPECT_EQ(IsMidiEventStatus(status), known) << status;
    }
}

} // namespace
} // namespace ov
