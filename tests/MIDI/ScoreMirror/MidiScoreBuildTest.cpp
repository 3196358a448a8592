// The MIDI mirror built from a score through a real model: parts, tracks
// for the staves that are no ossia, a system per column and a measure of
// every track in every system, the column settings and keys, the default
// tempo, the drum part, and the create operations the score runs as it
// grows, each leaving the model as a fresh build would.

#include "MIDI/ScoreMirror/MidiScoreBuild.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/ScoreMirror/MirroredScoreSupport.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/MeasureOperations.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MirroredScore;

// Gives null when the column has no MIDI object or one of another type. The checks below
// dereference the result directly, so they may only pass columns of a score that has been attached
// to a model.
CMidiSystem* MidiSystemOf(const CSystem& column)
{
    return dynamic_cast<CMidiSystem*>(column.GetMidiObject());
}

// Null for a measure without a MIDI measure, as for those of an ossia staff. The case about note
// heads only compares the pointer, while the repeat flag case reads through it.
CMidiMeasure* MidiMeasureOf(const CMeasure& measure)
{
    return dynamic_cast<CMidiMeasure*>(measure.GetMidiObject());
}

// Every track has one measure in every system, each in its own slot.
void ExpectWholeGrid(const CMidiPart& part, const std::string& what)
{
    // Track 0, the fixed track without a staff, is walked too: it needs a measure in every system
    // just as the staff tracks do.
    for (int index = 0; index < part.GetTrackCount(); ++index) {
        const CMidiTrack& track = *part.GetTrack(index);
        // The count alone would not notice two measures in one system and none in another, so the
        // walk below also checks the slot of each measure.
        EXPECT_EQ(track.GetMeasureCount(), part.GetSystemCount()) << what << " track " << index;
        int system = 0;
        // The counter runs along with the linked list, so the n-th measure of the track must stand
        // in system n. A swapped or skipped link shows as a wrong index.
        for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr;
             measure = measure->GetNext(), ++system) {
            // Has to be an ASSERT because the next lines read through the pointer. It leaves only
            // this helper; the calling test goes on.
            ASSERT_NE(measure->GetSystem(), nullptr) << what;
            EXPECT_EQ(measure->GetSystem()->GetIndex(), system) << what << " track " << index;
            // The way back: asked for this track, the system must return the very measure the walk
            // came from, so list and grid cannot disagree.
            EXPECT_EQ(measure->GetSystem()->GetTrackMeasure(track), measure) << what;
        }
    }
}

// One row of the build test. The prepare step shapes the score while no model is attached, then
// the loop attaches it, and the check step reads the finished mirror. A new case must keep to that
// split, or it would test the create operations instead of the build. An ASSERT inside a step ends
// only that step.
struct BuildCase {
    const char* what;
    std::function<void(MirroredScore&)> prepare;
    std::function<void(MirroredScore&)> check;
};

TEST(MidiScoreBuildTest, EdgeCasesOfTheBuild)
{
    const BuildCase cases[] = {
        { "a staff beside an ossia staff gives the fixed track and one more",
          [](MirroredScore& s) {
              s.AddPart(1, 2);
              // The last argument is the place among the staves: 1 puts the ossia staff behind
              // staff 0, so staff 0 keeps its index and the ossia is staff 1 in the checks.
              s.Grid()->AddStaff(s.direct, CStaff::kOssiaBelow, 1);
          },
          [](MirroredScore& s) {
              const CMidiPart& part = *s.model.GetPart(0);
              // Two staves, yet two tracks and not three: the fixed one and the one for staff 0. A
              // staff's index is therefore no guide to its track once an ossia staff stands before
              // it.
              ASSERT_EQ(part.GetTrackCount(), 2);
              EXPECT_TRUE(part.GetTrack(0)->IsFixed());
              EXPECT_EQ(part.GetTrack(1)->GetStaff(), s.Grid()->GetStaff(0));
              EXPECT_EQ(s.Grid()->GetStaff(1)->GetMidiObject(), nullptr);
              EXPECT_EQ(s.At(1, 0)->GetMidiObject(), nullptr) << "an ossia measure has no MIDI measure";
              ExpectWholeGrid(part, "ossia");
          } },
        { "a staff with fewer measures than columns has a measure in every system",
          [](MirroredScore& s) {
              s.AddPart(2, 4);
              // Only the second staff loses its measures in columns 2 and 3. The first staff still
              // has its own there, so the part keeps four systems and the second staff's track has
              // two slots to fill.
              ASSERT_TRUE(DeleteMeasure(*s.At(1, 2)));
              ASSERT_TRUE(DeleteMeasure(*s.At(1, 3)));
          },
          [](MirroredScore& s) {
              const CMidiPart& part = *s.model.GetPart(0);
              ASSERT_EQ(part.GetTrackCount(), 3);
              ExpectWholeGrid(part, "fewer measures");
              // Without ossia staves a track's index is the staff's plus one, so track 2 belongs
              // to staff 1.
              const CMidiTrack& track = *part.GetTrack(2);
              EXPECT_EQ(track.GetMeasureAt(1)->GetScoreMeasure(), s.At(1, 1));
              for (int column : { 2, 3 }) {
                  const CMidiMeasure* empty = track.GetMeasureAt(column);
                  // The filler measure has no score measure to take an id from. Its id comes from
                  // the document's counter, which is why it lies above kFreshIds.
                  EXPECT_EQ(empty->GetScoreObject(), nullptr) << column;
                  EXPECT_GT(empty->GetId(), MirroredScore::kFreshIds) << "a fresh id";
              }
              // Each filler draws an id of its own; one id shared by both would pass the check
              // above.
              EXPECT_NE(track.GetMeasureAt(2)->GetId(), track.GetMeasureAt(3)->GetId());
          } },
        { "no time signature gives 4/4 with 120 and 8",
          [](MirroredScore& s) { s.AddPart(1, 2); },
          [](MirroredScore& s) {
              for (int column = 0; column < 2; ++column) {
                  // Both columns carry the full record, although only the first has an event. Read
                  // the signature from the system, not from the event, which may be null.
                  const SMidiTimeSignature record = MidiSystemOf(*s.Grid()->GetSystem(column))->GetTimeSignatureRecord();
                  EXPECT_EQ(record.numerator, 4);
                  EXPECT_EQ(record.denominator, 4);
                  EXPECT_EQ(record.third, 120);
                  EXPECT_EQ(record.fourth, 8);
              }
              EXPECT_NE(MidiSystemOf(*s.Grid()->GetSystem(0))->GetTimeSignatureEvent(), nullptr);
              EXPECT_EQ(MidiSystemOf(*s.Grid()->GetSystem(1))->GetTimeSignatureEvent(), nullptr)
                  << "the same signature goes on without an event";
          } },
        { "a signature of 3/8 from the second column on",
          [](MirroredScore& s) {
              s.AddPart(1, 3);
              // Set on column 1 only: column 0 must stay at the default 4/4 and column 2 must
              // inherit the 3/8.
              CTimeSignatureChunk::InsertDirect(*s.Grid()->GetSystem(1), s.NewId())->SetSignature(3, 8, true);
          },
          [](MirroredScore& s) {
              const CMidiSystem* first = MidiSystemOf(*s.Grid()->GetSystem(0));
              const CMidiSystem* second = MidiSystemOf(*s.Grid()->GetSystem(1));
              const CMidiSystem* third = MidiSystemOf(*s.Grid()->GetSystem(2));
              EXPECT_EQ(first->GetNumerator(), 4);
              EXPECT_EQ(second->GetNumerator(), 3);
              EXPECT_EQ(second->GetDenominator(), 8);
              EXPECT_EQ(third->GetDenominator(), 8);
              EXPECT_NE(second->GetTimeSignatureEvent(), nullptr);
              // Ticks add up column by column: the first system of 4/4 lasts 4 * 120 = 480 ticks,
              // so the 3/8 one starts at 480.
              EXPECT_EQ(second->GetStartTick(), first->GetEndTick());
          } },
        { "a multi-measure rest of 5 gives a measure count of 5",
          [](MirroredScore& s) {
              s.AddPart(1, 3);
              s.Grid()->GetSystem(1)->SetMultiRestValue(5);
          },
          [](MirroredScore& s) {
              EXPECT_EQ(MidiSystemOf(*s.Grid()->GetSystem(0))->GetMeasureCount(), 1);
              const CMidiSystem* rest = MidiSystemOf(*s.Grid()->GetSystem(1));
              EXPECT_EQ(rest->GetMeasureCount(), 5);
              // The measure length is that of a single measure, and the count multiplies it. In
              // 4/4 the rest starts at 480 and the next system at 480 + 5 * 480 = 2880.
              EXPECT_EQ(MidiSystemOf(*s.Grid()->GetSystem(2))->GetStartTick(),
                        rest->GetStartTick() + 5 * rest->GetMeasureLength());
          } },
        { "a damaged multi-measure-rest count keeps the ticks in range",
          [](MirroredScore& s) {
              s.AddPart(1, 4);
              // Multiplied by 480 ticks a measure, this count is far beyond a 32-bit LONG, so
              // taking it over as it stands would overflow the start ticks of the columns behind
              // it.
              s.Grid()->GetSystem(1)->SetMultiRestValue(INT_MAX - 3);
          },
          [](MirroredScore& s) {
              LONG previous = 0;
              for (int column = 0; column < 4; ++column) {
                  const CMidiSystem* system = MidiSystemOf(*s.Grid()->GetSystem(column));
                  // An overflow would wrap to a negative or smaller tick, so rising starts, and
                  // ends not before their starts, are what shows it. The loop goes past the rest
                  // to columns 2 and 3, where the sum would have gone wrong.
                  EXPECT_GE(system->GetStartTick(), previous) << column;
                  EXPECT_GE(system->GetEndTick(), system->GetStartTick()) << column;
                  previous = system->GetStartTick();
              }
              // The count must have been lowered. The exact limit is left open here, so it can
              // change without touching this test.
              EXPECT_LT(MidiSystemOf(*s.Grid()->GetSystem(1))->GetMeasureCount(), INT_MAX - 3);
          } },
        { "3 flats give -3 and 2 sharps +2, major",
          [](MirroredScore& s) {
              s.AddPart(1, 3);
              CKeySignatureChunk* flats = CKeySignatureChunk::Insert(s.direct, s.NewId(), *s.At(0, 0));
              flats->Change(s.direct, 3, CKeySignatureChunk::kFlats, false);
              CKeySignatureChunk* sharps = CKeySignatureChunk::Insert(s.direct, s.NewId(), *s.At(0, 2));
              sharps->Change(s.direct, 2, CKeySignatureChunk::kSharps, false);
          },
          [](MirroredScore& s) {
              // Column 1 has no key chunk and must still answer -3 from column 0, while column 2
              // changes to +2. Flats count as negative, sharps as positive.
              for (const auto& [column, key] : { std::pair{ 0, -3 }, std::pair{ 1, -3 }, std::pair{ 2, 2 } }) {
                  // The argument is a track index: 1 is the track of staff 0, behind the fixed
                  // track.
                  const CMidiMetaKeySignature* event = MidiSystemOf(*s.Grid()->GetSystem(column))->GetKeySignature(1);
                  ASSERT_NE(event, nullptr) << column;
                  EXPECT_EQ(event->GetKey(), key) << column;
                  EXPECT_EQ(event->GetMode(), 0) << column;
              }
              // Compares pointers, not values: column 1 hands out the event of column 0. An equal
              // copy made for column 1 would fail here.
              EXPECT_EQ(MidiSystemOf(*s.Grid()->GetSystem(1))->GetKeySignature(1),
                        MidiSystemOf(*s.Grid()->GetSystem(0))->GetKeySignature(1))
                  << "the key goes on without an event of its own";
          } },
        { "every head of a measure gets its note",
          [](MirroredScore& s) {
              s.AddPart(1, 1);
              auto* event = new CVerticalEventChunk(s.NewId());
              event->SetPositionDirect(0x1000);
              ASSERT_TRUE(s.At(0, 0)->AddChunk(*event));
              // The 3 is the code for a half note, which gives the 240 ticks expected below (2 *
              // 120).
              auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(s.direct, *event, -1, 3));
              ASSERT_NE(stem, nullptr);
              // Two heads on one stem, so that a build which made one note per stem would be
              // caught by the loop in the check.
              for (int position : { CNoteChunk::kOwnStaff | 0x8002, CNoteChunk::kOwnStaff | 0x8004 })
                  ASSERT_NE(CNoteChunk::Insert(s.direct, *stem, position), nullptr);
              // Guards the premise of the case: inserting heads without a model makes no notes, so
              // the notes found later can only come from the build.
              EXPECT_EQ(stem->GetNote(0)->GetMidiObject(), nullptr) << "no model yet";
          },
          [](MirroredScore& s) {
              const auto* event = dynamic_cast<const CVerticalEventChunk*>(s.At(0, 0)->GetChunks().front());
              ASSERT_NE(event, nullptr);
              const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(0));
              ASSERT_NE(stem, nullptr);
              for (int index = 0; index < stem->GetNoteCount(); ++index) {
                  const auto* note = dynamic_cast<const CMidiNote*>(stem->GetNote(index)->GetMidiObject());
                  ASSERT_NE(note, nullptr) << index;
                  // The notes must lie in the mirror of the head's own measure; having a note
                  // linked to the head is not enough.
                  EXPECT_EQ(note->GetMeasure(), MidiMeasureOf(*s.At(0, 0))) << index;
                  EXPECT_EQ(note->GetTime(), 0) << index;
                  EXPECT_EQ(note->GetDuration(), 240) << index << ": a half note";
              }
          } },
        { "the repeat-the-previous-measure flag",
          [](MirroredScore& s) {
              s.AddPart(1, 2);
              s.At(0, 1)->SetRepeatLast(true);
          },
          [](MirroredScore& s) {
              EXPECT_FALSE(MidiMeasureOf(*s.At(0, 0))->RepeatsLast());
              EXPECT_TRUE(MidiMeasureOf(*s.At(0, 1))->RepeatsLast());
          } },
    };
    for (const BuildCase& c : cases) {
        // A fresh score and model for each case, so no ids, signatures or links carry over from
        // the one before.
        MirroredScore s;
        c.prepare(s);
        s.Attach();
        // The check steps take part 0 without testing it, so a failed build has to stop the test
        // here.
        ASSERT_EQ(s.model.GetPartCount(), 1) << c.what;
        c.check(s);
    }
}

TEST(MidiScoreBuildTest, TheDefaultTempoInQuarterNotes)
{
    // The unit uses the duration codes: 3 a half, 4 a quarter, 5 an eighth. The last field is the
    // same speed in quarters: 60 halves make 120, 80 dotted quarters 80 * 1.5 = 120, and 240
    // eighths 120.
    struct Case {
        int unit;
        int dots;
        int beatsPerMinute;
        int quarters;
    };
    // Half notes, dotted quarters, quarters, eighths.
    for (const Case& c : { Case{ 3, 0, 60, 120 }, Case{ 4, 1, 80, 120 }, Case{ 4, 0, 90, 90 }, Case{ 5, 0, 240, 120 } }) {
        EXPECT_EQ(QuarterTempoOf(c.unit, c.dots, c.beatsPerMinute), c.quarters) << c.unit << " " << c.dots;
        MirroredScore s;
        s.AddPart(1, 1);
        s.score.SetDefaultTempo(c.unit, c.dots, c.beatsPerMinute);
        s.Attach();
        ASSERT_NE(s.model.GetTempoEvent(), nullptr);
        // The model keeps the tempo in the unit of the tempo event, not in beats per minute, so
        // the expected value goes through the same conversion.
        EXPECT_EQ(s.model.GetTempo(), CMidiTempo::TempoOfQuarterBpm(c.quarters)) << c.beatsPerMinute;
        EXPECT_EQ(s.model.GetTempoEvent()->GetMeasure(), s.model.GetPart(0)->GetFirstSystem()->GetFirstMeasure())
            << "at tick 0 of the first track";
    }
    // The conversion the other way, from quarters back to the score's own unit.
    EXPECT_EQ(BeatsPerMinuteOf(5, 0, 120), 240) << "120 quarters are 240 eighths";
}

TEST(MidiScoreBuildTest, AScoreWithoutPartsBuildsNothing)
{
    MirroredScore s;
    // A score without parts is reported by the return value and leaves the model empty. The same
    // model can be built into afterwards, once the score has a part.
    EXPECT_FALSE(BuildMidiFromScore(s.score, s.model));
    EXPECT_EQ(s.model.GetPartCount(), 0);
    s.AddPart(1, 1);
    EXPECT_TRUE(BuildMidiFromScore(s.score, s.model));
    EXPECT_EQ(s.model.GetPartCount(), 1);
}

// Two parts, the first of a staff with an ossia staff and a second staff,
// three columns, a 3/4 signature and two sharps; the second of one staff
// with a multi-measure rest of 2. The second part carries the drum track.
std::vector<BYTE> TwoPartFile()
{
    // This score is never attached; it serves only to produce the bytes. The order of the calls
    // below matters, because the objects draw their ids as they are made and the expected text of
    // the test names those ids.
    MirroredScore s;
    s.AddPart(2, 3);
    // Placed at index 1, between the two normal staves. The second normal staff becomes staff 2 of
    // the grid but still gets track 2, since the ossia takes no track.
    s.Grid()->AddStaff(s.direct, CStaff::kOssiaAbove, 1);
    CTimeSignatureChunk::InsertDirect(*s.Grid()->GetSystem(0), s.NewId())->SetSignature(3, 4, true);
    // The key stands on staff 0 alone, so only track 1 has a key event in the expected text.
    CKeySignatureChunk* key = CKeySignatureChunk::Insert(s.direct, s.NewId(), *s.At(0, 0));
    key->Change(s.direct, 2, CKeySignatureChunk::kSharps, false);
    s.AddPart(1, 2);
    // Grid(1) is the second part's grid. Its two systems stand for three measures: one, then a
    // rest of two.
    s.Grid(1)->GetSystem(1)->SetMultiRestValue(2);
    // Only a drum track with notes is built: four clicks a measure.
    CDrumTrackSettings drums;
    drums.AddPattern({ 0, CDrumTrackSettings::kOpenEnd, "Click 4_4" });
    s.score.SetDrumTrack(&drums, s.score.GetPart(1));
    return test::SavedScoreBytes(s.score);
}

TEST(MidiScoreBuildTest, ALoadedTwoPartScoreWithADrumPart)
{
    // The score goes through a file so that the mirror is built from loaded chunks, not from ones
    // the test has just made.
    const std::vector<BYTE> file = TwoPartFile();
    MirroredScore s;
    CENFReader reader(file.data(), static_cast<int>(file.size()), &s.document);
    ASSERT_TRUE(s.score.Load(&s.document, reader));
    // Saving before the attach proves the loaded score is the one written, ids included. Without
    // that, the literal ids in the expected text would mean nothing.
    ASSERT_EQ(test::SavedScoreBytes(s.score), file) << "the file loads and saves byte for byte";
    s.Attach();

    // The ossia staff has no track; the signature's, key's, tempo's and
    // ends' events; the rest of two measures; the drum track in part 1.
    const std::string expected =
        "part 0 id 1 linked\n"
        "  system 0 id 3 start 0 3/4 x1 own\n"
        "  system 1 id 9 start 360 3/4 x1 own\n"
        "  system 2 id 13 start 720 3/4 x1 own\n"
        "  track 0 id * fixed\n"
        "    measure id * system 0\n"
        "      event id * status 255/88 tick 0\n"
        "      event id * status 255/81 tick 0\n"
        "    measure id * system 1\n"
        "    measure id * system 2\n"
        "      event id * status 255/47 tick 1080\n"
        "  track 1 id 2 staff\n"
        "    measure id 4 system 0\n"
        "      event id * status 255/89 tick 0\n"
        "    measure id 11 system 1\n"
        "    measure id 15 system 2\n"
        "      event id * status 255/47 tick 1080\n"
        "  track 2 id 7 staff\n"
        "    measure id 8 system 0\n"
        "    measure id 12 system 1\n"
        "    measure id 16 system 2\n"
        "      event id * status 255/47 tick 1080\n"
        "part 1 id 23 linked\n"
        "  system 0 id 25 start 0 4/4 x1 own\n"
        "  system 1 id 29 start 480 4/4 x2 own\n"
        "  track 0 id * fixed\n"
        "    measure id * system 0\n"
        "      event id * status 255/88 tick 0\n"
        "    measure id * system 1\n"
        "      event id * status 255/47 tick 1440\n"
        "  track 1 id 24 staff\n"
        "    measure id 26 system 0\n"
        "    measure id 31 system 1\n"
        "      event id * status 255/47 tick 1440\n"
        "  track 2 id * drums\n"
        "    measure id * system 0\n";
    // The pattern's click on every beat, a tenth of a beat long, in the
    // measure and in both measures of the rest.
    std::string drums;
    // Twelve clicks are four for the first measure and eight for the two measures of the rest,
    // which are a single system.
    for (int click = 0; click < 12; ++click) {
        // Click 4 is at tick 4 * 120 = 480, where the second system starts, so its heading goes in
        // before that click.
        if (click == 4)
            drums += "    measure id * system 1\n";
        const int tick = click * 120;
        // Each click is a note-on with its note-off 12 ticks later, a tenth of the 120 ticks of a
        // beat: the click at 480 ends at 492.
        drums += "      event id * status 144/0 tick " + std::to_string(tick) + "\n      end of * status 128/0 tick "
                 + std::to_string(tick + 12) + "\n";
    }
    // The drum track ends with the other tracks of its part, at 480 + 2 * 480 = 1440, not at its
    // last note-off, 1320 + 12 = 1332.
    drums += "      event id * status 255/47 tick 1440\n";
    EXPECT_EQ(test::StructureOf(s.model, true), expected + drums);
    // Taken before linking again: a track, measure or event made a second time would show as a
    // difference from this text.
    const std::string built = test::DumpMidiModel(s.model);
    s.score.LinkMidi(s.model, true);
    s.model.AttachScore(s.score);
    EXPECT_EQ(test::DumpMidiModel(s.model), built) << "attaching the same score again changes nothing";
}

// After each growth of the score the model equals one built afresh.
TEST(MidiScoreBuildTest, CreateOperationsLeaveTheModelAsAFreshBuild)
{
    // The grow step runs on a score already attached, the reverse of the build cases above: here
    // each change has to reach the model by itself.
    struct Case {
        const char* what;
        std::function<void(MirroredScore&)> grow;
    };
    const Case cases[] = {
        { "a staff at the end", [](MirroredScore& s) { s.Grid()->AddStaff(s.direct, CStaff::kNormal, 2); } },
        { "a staff at the top", [](MirroredScore& s) { s.Grid()->AddStaff(s.direct, CStaff::kNormal, 0); } },
        { "an ossia staff", [](MirroredScore& s) { s.Grid()->AddStaff(s.direct, CStaff::kOssiaBelow, 1); } },
        { "a column at the end", [](MirroredScore& s) { s.Grid()->AddSystem(s.direct, 3, false); } },
        { "a column in the middle", [](MirroredScore& s) { s.Grid()->AddSystem(s.direct, 1, true); } },
        { "a part in front",
          [](MirroredScore& s) { s.score.InsertPartAt(0, s.NewId(), s.NewId(), s.NewId(), s.NewId(), s.NewId(), s.NewId()); } },
        { "a measure made again",
          [](MirroredScore& s) {
              // The id is noted first to show that the column outlives the loss of one staff's
              // measure, and that the new measure joins the same column instead of a new one.
              const DWORD column = s.Grid()->GetSystem(1)->GetId();
              ASSERT_TRUE(DeleteMeasure(*s.At(1, 1)));
              ASSERT_TRUE(CreateMeasure(*s.Grid()->GetStaff(1), *s.Grid()->GetSystem(1), s.NewId()));
              EXPECT_EQ(s.Grid()->GetSystem(1)->GetId(), column);
          } },
        { "a time signature and a key",
          [](MirroredScore& s) {
              // Two changes with different reach: the signature applies to whole columns from
              // column 1 on, the key only to staff 1 from column 2 on.
              CTimeSignatureChunk::InsertDirect(*s.Grid()->GetSystem(1), s.NewId())->SetSignature(6, 8, true);
              CKeySignatureChunk* key = CKeySignatureChunk::Insert(s.direct, s.NewId(), *s.At(1, 2));
              key->Change(s.direct, 4, CKeySignatureChunk::kFlats, false);
          } },
        { "a multi-measure rest", [](MirroredScore& s) { s.Grid()->GetSystem(2)->SetMultiRestValue(3); } },
    };
    for (const Case& c : cases) {
        MirroredScore s;
        s.AddPart(2, 3);
        s.Attach();
        c.grow(s);
        // Kept as text before the same score is linked to a second model below, so the comparison
        // does not depend on what that linking does to the first.
        const std::string grown = test::StructureOf(s.model);
        // Goes over all parts because a case may add one in front, and then the grown grid is no
        // longer part 0.
        for (int part = 0; part < s.model.GetPartCount(); ++part)
            ExpectWholeGrid(*s.model.GetPart(part), c.what);

        // Declared before the model that holds a pointer to it, so it is destroyed after it.
        test::FakeMidiDocument freshDocument;
        // The second document counts from the same start, so ids made for the fresh model lie in
        // the same range as those in the grown one.
        freshDocument.idCounter = MirroredScore::kFreshIds;
        CMidi fresh(&freshDocument);
        s.score.LinkMidi(fresh, true);
        EXPECT_EQ(grown, test::StructureOf(fresh)) << c.what;
    }
}

} // namespace
} // namespace ov
