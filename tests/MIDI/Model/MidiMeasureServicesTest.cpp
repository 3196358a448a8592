// The MIDI measure's services over its whole content: the key signature of
// its track, the voices its notes use, the clean-up after note groups
// (overlapping repeated notes, duplicate tempos), transposition, the split
// by channel, drum-pattern fills, lyrics, pitch range and statistics, and
// marks.

#include "MIDI/Model/MidiMeasure.h"

#include "Score/Parts/DrumPattern.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiMetaEOT.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiMetaText.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiScoreColumnFixture.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/LyricSyllable.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;

// Puts a new note of velocity 80 into the measure, which then holds it; the pointer is good until
// the measure drops the note. A voice of -1 means none.
CMidiNote* AddNote(MidiOnlyModel& m, CMidiMeasure& measure, LONG time, LONG duration, int pitch, int voice)
{
    auto* note = new CMidiNote(m.model.NewId(), pitch, 80, time, duration);
    note->StoreVoice(voice);
    measure.AddEvent(*note);
    return note;
}

// The number 99 marks an absent key. The keys are set in the first system and asked for in the
// second, so each lookup has to go back over a system.
TEST(MidiMeasureTest, KeySignatureOfTheTrackOrTheFirstTrack)
{
    const struct {
        const char* what;
        int firstTrackKey; // 99: none
        int ownKey;        // 99: none
        bool fallback;
        int found; // 99: none
    } cases[] = {
        { "own key", 3, -2, false, -2 },
        { "own key before the first track's", 3, -2, true, -2 },
        { "none of its own", 3, 99, false, 99 },
        { "the first track's", 3, 99, true, 3 },
        { "none anywhere", 99, 99, true, 99 },
    };
    for (const auto& c : cases) {
        // Two further tracks, so that the track under test, 2, is neither the fixed one nor next
        // to it.
        MidiOnlyModel m({ { 4, 4 }, { 4, 4 } }, 2);
        if (c.firstTrackKey != 99)
            m.Measure(0, 0)->SetTrackKeySignature(c.firstTrackKey, 0);
        if (c.ownKey != 99)
            m.Measure(0, 2)->SetTrackKeySignature(c.ownKey, 1);
        // With the fallback a key of the track itself still wins; track 0 is read only when the
        // track has none.
        const CMidiMetaKeySignature* key = m.Measure(1, 2)->GetKeySignature(c.fallback);
        if (c.found == 99) {
            EXPECT_EQ(key, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(key, nullptr) << c.what;
        EXPECT_EQ(key->GetKey(), c.found) << c.what << ": in force from the system before";
    }
}

TEST(MidiMeasureTest, TrackKeySignatureSetAndRemovedInItsSystem)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CMidiMeasure& first = *m.Measure(0, 1);
    CMidiMeasure& second = *m.Measure(1, 1);
    first.SetTrackKeySignature(2, 0);
    second.SetTrackKeySignature(-4, 1);
    EXPECT_EQ(second.GetEventCount(), 1);
    // Takes away just the event this measure holds, so the count drops from 1 to 0.
    second.RemoveKeySignature();
    EXPECT_EQ(second.GetEventCount(), 0);
    ASSERT_NE(second.GetKeySignature(false), nullptr);
    EXPECT_TRUE(second.GetKeySignature(false)->Is(2, 0)) << "the earlier key is in force again";
    // The key in force now comes from the first system. Removing it through the second measure
    // must not reach back there.
    second.RemoveKeySignature();
    EXPECT_EQ(first.GetEventCount(), 1) << "a key of an earlier system stays";
}

TEST(MidiMeasureTest, KeySignatureSetOnAnUnlinkedMeasure)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    test::FakeScoreDocument document;
    document.midi = &m.model;
    COperationHistory history;
    history.SetDocument(&document);
    // Uses the MIDI document's id counter, the one the model draws from, so that a new event can't
    // get an id the model has already given out.
    COperationRecorder recorder(&document, &history, &m.document.idCounter);
    CMidiMeasure& measure = *m.Measure(1, 1);
    // A note at tick 0, the tick of the new key signature, makes the order of the two visible.
    measure.AddEvent(*new CMidiNote(m.model.NewId(), 60, 80, 0, 120));

    // The callers make one step of the change.
    const auto set = [&](int key, int mode) {
        // Begin and End enclose one call, so each change is an undo step of its own and the two
        // undos below take back one change each.
        recorder.Begin(0);
        CMidiMetaKeySignature* answer = measure.SetKeySignature(recorder, key, mode);
        recorder.End();
        return answer;
    };
    // The answer is the event that was in force before the call. The first call has none to give
    // and inserts one; the second returns that same event, altered in place.
    EXPECT_EQ(set(-3, 1), nullptr) << "none was in force";
    CMidiMetaKeySignature* inserted = measure.GetKeySignature(false);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetMeasure(), &measure);
    EXPECT_EQ(inserted->GetTime(), 0);
    EXPECT_TRUE(inserted->Is(-3, 1));
    EXPECT_EQ(measure.GetEvents().front(), inserted) << "in front of the note at its tick";

    EXPECT_EQ(set(2, 0), inserted) << "the key in force changes";
    EXPECT_TRUE(inserted->Is(2, 0));
    history.Undo();
    EXPECT_TRUE(inserted->Is(-3, 1));
    // The second undo reaches the insertion and takes the event out again.
    history.Undo();
    EXPECT_EQ(measure.GetKeySignature(false), nullptr);
}

class MidiMeasureLinkedTest : public test::MidiScoreColumnFixture {};

TEST_F(MidiMeasureLinkedTest, KeySignatureSetThroughTheScoreMeasure)
{
    // A bare event, with key and mode still 0, stands in the MIDI measure before the change, so
    // there is an event in force to answer with.
    auto* event = new CMidiMetaKeySignature(model.model.NewId());
    Measure().AddEvent(*event);
    recorder.Begin(0);
    EXPECT_EQ(Measure().SetKeySignature(recorder, -3, 1), event) << "the event in force";
    recorder.End();
    // The measure is linked, so the change arrives in the score as well: -3 becomes a count of 3
    // and the kind flats.
    const CKeySignatureChunk* key = grid.At(0, 0)->GetKeySignature();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetCount(), 3);
    EXPECT_EQ(key->GetAccidentalKind(), CKeySignatureChunk::kFlats);
    EXPECT_EQ(event->GetMode(), 1) << "the score has no mode: the event takes it";
    // One undo takes back both the score's key signature and the event's mode, since they were
    // recorded between one Begin and End.
    history.Undo();
    EXPECT_EQ(grid.At(0, 0)->GetKeySignature(), nullptr);
    EXPECT_EQ(event->GetMode(), 0);
}

TEST(MidiMeasureTest, VoicesOfItsNoteOns)
{
    const struct {
        const char* what;
        std::vector<int> voices;
        std::array<bool, 4> used;
    } cases[] = {
        { "none", {}, { false, false, false, false } },
        { "voices 0 and 2", { 2, 0, 2 }, { true, false, true, false } },
        { "a note without voice", { -1, 3 }, { false, false, false, true } },
    };
    for (const auto& c : cases) {
        MidiOnlyModel m({ { 4, 4 } });
        CMidiMeasure& measure = *m.Measure(0, 1);
        // A flag left over from before: no case has a note in voice 1, so collecting must clear it
        // and not just add to it.
        measure.SetVoiceUsed(1, true);
        LONG time = 0;
        // The time advances before it is used: notes start at 10, 20, 30 and last 5 ticks, so they
        // don't overlap. A voice of -1 sets no flag.
        for (const int voice : c.voices)
            AddNote(m, measure, time += 10, 5, 60, voice);
        measure.CollectVoices();
        for (int voice = 0; voice < CMidiMeasure::kVoiceCount; ++voice)
            EXPECT_EQ(measure.IsVoiceUsed(voice), c.used[static_cast<std::size_t>(voice)]) << c.what << ", " << voice;
    }
}


// A group that only lists notes and makes them its own; it outlives the
// model's events.
class ListingGroup : public CMidiNoteGroup {
public:
    // Apply does nothing, so when a measure runs its groups again no note is added, and what
    // changes comes from the clean-up alone.
    ListingGroup() : CMidiNoteGroup(CMidiNoteGroup::kSlur, -1) {}
    void Apply(CMidiMeasure& /*measure*/) override {}
};

// Notes of one pitch on a staff voice: what ResolveOverlaps does to a pair
// of notes, the earlier one P and the later one N.
TEST(MidiMeasureTest, OverlappingNotesOfOnePitch)
{
    // A plain note has no group, a note in a group is only listed by it, and a generated one was
    // made by it. The role decides whether a note may be moved, cut or removed.
    enum Role { kPlain, kInGroup, kGenerated };
    struct Note {
        Role role;
        LONG time;
        LONG duration;
        int pitch;
        int voice;
    };
    struct Case {
        const char* what;
        Note earlier;
        Note later;
        // Time and duration afterwards, -1 for a note that went.
        LONG earlierTime, earlierDuration, laterTime, laterDuration;
    };
    // The end of a note is its time plus its duration. In the first case the earlier ends at 40
    // and the later at 70, so the later becomes 40 with length 30. In the second both end at 120,
    // nothing is left and the later goes. For a group's later note behind a plain one, the ends
    // are 132 and 240, which leaves 132 with length 108. If the plain one lasts to 300, past 240,
    // the later note stays as it is.
    const Case cases[] = {
        { "a generated note moves behind", { kGenerated, 0, 40, 60, 0 }, { kGenerated, 30, 40, 60, 0 }, 0, 40, 40, 30 },
        { "a generated note with no length left goes", { kPlain, 0, 120, 60, 0 }, { kGenerated, 100, 20, 60, 0 },
          0, 120, -1, -1 },
        { "a generated earlier note is cut", { kGenerated, 0, 130, 60, 0 }, { kPlain, 120, 120, 60, 0 }, 0, 120, 120,
          120 },
        { "a generated earlier note with nothing left goes", { kGenerated, 120, 60, 60, 0 },
          { kPlain, 120, 120, 60, 0 }, -1, -1, 120, 120 },
        { "a lengthened note ends where the repetition starts", { kInGroup, 0, 132, 60, 0 },
          { kInGroup, 120, 120, 60, 0 }, 0, 120, 120, 120 },
        { "a lengthened note at the repetition's tick stays", { kInGroup, 120, 132, 60, 0 },
          { kPlain, 120, 120, 60, 0 }, 120, 132, 120, 120 },
        { "a group's later note moves behind a plain one", { kPlain, 0, 132, 60, 0 }, { kInGroup, 120, 120, 60, 0 },
          0, 132, 132, 108 },
        { "a group's later note inside a plain one stays", { kPlain, 0, 300, 60, 0 }, { kInGroup, 120, 120, 60, 0 },
          0, 300, 120, 120 },
        { "plain notes stay", { kPlain, 0, 132, 60, 0 }, { kPlain, 120, 120, 60, 0 }, 0, 132, 120, 120 },
        { "another pitch", { kGenerated, 0, 132, 60, 0 }, { kPlain, 120, 120, 62, 0 }, 0, 132, 120, 120 },
        { "another voice", { kGenerated, 0, 132, 60, 0 }, { kPlain, 120, 120, 60, 1 }, 0, 132, 120, 120 },
    };
    for (const Case& c : cases) {
        CStaff staff(77);
        // The instruments stand for two voices of one staff, which lets the last case differ from
        // the third in voice alone. Like the staff and the group they are declared before the
        // model, so they outlive the notes that point to them.
        std::array<CMidiInstrument, 2> voices;
        voices[0].SetStaff(&staff, 0);
        voices[1].SetStaff(&staff, 1);
        ListingGroup group;
        MidiOnlyModel m({ { 4, 4 } });
        CMidiMeasure& measure = *m.Measure(0, 1);
        const auto make = [&](const Note& n) {
            CMidiNote* note = AddNote(m, measure, n.time, n.duration, n.pitch, n.voice);
            note->SetInstrument(&voices[static_cast<std::size_t>(n.voice)]);
            if (n.role == kGenerated)
                note->SetGeneratingGroup(&group);
            if (n.role == kInGroup)
                note->AddNoteGroup(group);
            // The id is returned and not the pointer, because resolving may delete the note.
            return note->GetId();
        };
        const LONG earlier = make(c.earlier);
        const LONG later = make(c.later);
        measure.ResolveOverlaps();
        // Looks the note up again by id, where a missing one reads as null. A failed ASSERT leaves
        // only this lambda, so the other note is still checked.
        const auto expect = [&](LONG id, LONG time, LONG duration, const char* which) {
            const auto* note = dynamic_cast<const CMidiNote*>(measure.FindEventById(id));
            if (time < 0) {
                EXPECT_EQ(note, nullptr) << c.what << ": " << which << " goes";
                return;
            }
            ASSERT_NE(note, nullptr) << c.what << ": " << which;
            EXPECT_EQ(note->GetTime(), time) << c.what << ": " << which;
            EXPECT_EQ(note->GetDuration(), duration) << c.what << ": " << which;
        };
        expect(earlier, c.earlierTime, c.earlierDuration, "earlier");
        expect(later, c.laterTime, c.laterDuration, "later");
        measure.RemoveAllEvents(true);
    }
}

// The third note, pitch 60 from 30 to 40, lies inside the first, which also ends at 40, so no
// length is left for it. The two notes of pitch 62 only touch at 40 and both stay.
TEST(MidiMeasureTest, ARemovedGeneratedNoteLeavesItsChainLinked)
{
    CStaff staff(77);
    CMidiInstrument instrument;
    instrument.SetStaff(&staff, 0);
    ListingGroup trill;
    MidiOnlyModel m({ { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(0, 1);
    // Main, upper, main, upper: the second main note would sound only while
    // the first still does.
    const struct {
        LONG time;
        LONG duration;
        int pitch;
    } notes[] = { { 0, 40, 60 }, { 30, 10, 62 }, { 30, 10, 60 }, { 40, 30, 62 } };
    std::vector<CMidiNote*> chain;
    for (const auto& n : notes) {
        CMidiNote* note = AddNote(m, measure, n.time, n.duration, n.pitch, 0);
        note->SetInstrument(&instrument);
        note->SetGeneratingGroup(&trill);
        // Links the notes in playing order, as pieces of one chain.
        if (!chain.empty())
            chain.back()->SetNextPiece(note);
        chain.push_back(note);
    }
    // The group lists the measure, and the call below runs groups and clean-up together.
    trill.AddMeasure(measure);
    // Read before the clean-up: the note is gone afterwards and its pointer must not be used.
    const LONG repeated = chain[2]->GetId();
    measure.ReapplyNoteGroups();
    EXPECT_EQ(measure.FindEventById(repeated), nullptr);
    EXPECT_EQ(chain[1]->GetNextPiece(), chain[3]) << "the neighbours are linked";
    EXPECT_EQ(chain[3]->GetPrevPiece(), chain[1]);
    int noteOffs = 0;
    for (const CMidiTrackEvent* event : measure.GetEvents())
        noteOffs += event->GetStatus() == CMidiTrackEvent::kNoteOff ? 1 : 0;
    // Four notes brought four note-offs, and one note was removed.
    EXPECT_EQ(noteOffs, 3) << "the removed note's note-off went with it";
    measure.RemoveAllEvents(true);
}

TEST(MidiMeasureTest, DuplicateTemposAtOneTick)
{
    struct Tempo {
        LONG time;
        bool generated;
    };
    // Seen over these cases, a generated tempo goes when another tempo follows it at the same
    // tick, while the score's own stay in any position. With one own and two generated at tick 0,
    // the middle one goes and the last stays.
    const struct {
        const char* what;
        std::vector<Tempo> tempos;
        std::vector<bool> stay;
    } cases[] = {
        { "the score's first, two generated", { { 0, false }, { 0, true }, { 0, true } }, { true, false, true } },
        { "the score's last", { { 0, true }, { 0, true }, { 0, false } }, { false, false, true } },
        { "the score's own all stay", { { 0, false }, { 0, false } }, { true, true } },
        { "one per tick", { { 0, true }, { 240, true } }, { true, true } },
        { "the measure's last tick too", { { 0, true }, { 480, true }, { 480, true } }, { true, false, true } },
    };
    for (const auto& c : cases) {
        ListingGroup accelerando;
        MidiOnlyModel m({ { 4, 4 } });
        // Tempos are placed on track 0, the fixed one.
        CMidiMeasure& conductor = *m.Measure(0, 0);
        std::vector<LONG> ids;
        int tempo = 400000;
        for (const Tempo& t : c.tempos) {
            // The value rises by 1000 with each event, from 401000 on, so no two tempos of a case
            // are equal: only their tick makes them duplicates.
            auto* event = new CMidiTempo(m.model.NewId(), tempo += 1000);
            event->SetTimes(t.time, t.time);
            if (t.generated)
                event->SetGeneratingGroup(&accelerando);
            conductor.AddEvent(*event);
            ids.push_back(event->GetId());
        }
        conductor.RemoveDuplicateTempos();
        // Checked by id, as a removed event can't be asked any more.
        for (std::size_t index = 0; index < ids.size(); ++index)
            EXPECT_EQ(conductor.FindEventById(ids[index]) != nullptr, c.stay[index]) << c.what << ", " << index;
        conductor.RemoveAllEvents(true);
    }
}

// Twelve semitones up, with and without the restriction to marked notes. 120 + 12 would be 132 and
// stops at 127, the highest MIDI pitch. A generated note stays even when marked.
TEST(MidiMeasureTest, TransposeMarkedNotes)
{
    const struct {
        const char* what;
        int pitch;
        bool marked;
        bool generated;
        bool markedOnly;
        int transposed;
    } cases[] = {
        { "marked", 60, true, false, true, 72 },
        { "marked at 120", 120, true, false, true, 127 },
        { "not marked", 50, false, false, true, 50 },
        { "not marked, every note", 50, false, false, false, 62 },
        { "an effect's note", 60, true, true, true, 60 },
    };
    ListingGroup trill;
    MidiOnlyModel m({ { 4, 4 } });
    test::FakeScoreDocument document;
    document.midi = &m.model;
    COperationHistory history;
    history.SetDocument(&document);
    COperationRecorder recorder(&document, &history, &m.document.idCounter);
    for (const auto& c : cases) {
        CMidiMeasure& measure = *m.Measure(0, 1);
        CMidiNote* note = AddNote(m, measure, 0, 120, c.pitch, 0);
        if (c.marked)
            note->Mark();
        if (c.generated)
            note->SetGeneratingGroup(&trill);
        // Transpose records into a step that is already open, so the caller opens and closes it.
        recorder.Begin(0);
        measure.Transpose(recorder, 12, c.markedOnly);
        recorder.End();
        EXPECT_EQ(note->GetPitch(), c.transposed) << c.what;
        // For the capped note this undo must give 120. Taking 12 away from 127 would give 115, so
        // the old pitch has to be remembered.
        if (c.transposed != c.pitch) {
            history.Undo();
            EXPECT_EQ(note->GetPitch(), c.pitch) << c.what << ", undone";
        }
        // The cases share one model: a note left behind would be transposed with the next one.
        measure.RemoveAllEvents(true);
    }
}

TEST(MidiMeasureTest, ATiedNoteTransposesWithItsFirstPiece)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    test::FakeScoreDocument document;
    document.midi = &m.model;
    // No history is given, so these changes are made without undo.
    COperationRecorder direct(&document, nullptr, &m.document.idCounter);
    // Starts at 360 and lasts 120, so it ends at 480, the end of the 4/4 measure, and the second
    // piece goes on from tick 0 of the next.
    CMidiNote* first = AddNote(m, *m.Measure(0, 1), 360, 120, 60, 0);
    CMidiNote* second = AddNote(m, *m.Measure(1, 1), 0, 120, 60, 0);
    ASSERT_TRUE(first->SetNextTie(second));
    direct.Begin(0);
    // Only the second measure is transposed, yet its note keeps its pitch because a tie leads into
    // it.
    m.Measure(1, 1)->Transpose(direct, 2, false);
    direct.End();
    EXPECT_EQ(second->GetPitch(), 60) << "the second piece follows its first";
    direct.Begin(0);
    // The first piece carries the second along, 60 to 62 for both. If a tied piece also moved by
    // itself, transposing both measures would raise it twice, to 64.
    m.Measure(0, 1)->Transpose(direct, 2, false);
    direct.End();
    EXPECT_EQ(first->GetPitch(), 62);
    EXPECT_EQ(second->GetPitch(), 62);
}

TEST(MidiMeasureTest, ChannelsSplitIntoTracks)
{
    // Declared before the model, so that they outlive the events pointing to them.
    std::array<CMidiInstrument, 3> instruments; // channels 0, 9 and 1
    instruments[0].SetChannel(0);
    instruments[1].SetChannel(9);
    instruments[2].SetChannel(1);
    MidiOnlyModel m({ { 4, 4 } }, 3);
    // All events start on track 0, and the split leaves there only what concerns the whole part.
    CMidiMeasure& source = *m.Measure(0, 0);
    const auto note = [&](CMidiInstrument& instrument, LONG time) {
        CMidiNote* made = AddNote(m, source, time, 60, 60, -1);
        made->SetInstrument(&instrument);
        return made;
    };
    CMidiNote* melody = note(instruments[0], 0);
    CMidiNote* drum = note(instruments[1], 120);
    auto* program = new CMidiProgramChange(m.model.NewId());
    source.AddEvent(*program);
    program->SetInstrument(&instruments[1]);
    auto* tempo = new CMidiTempo(m.model.NewId());
    source.AddEvent(*tempo);
    auto* key = new CMidiMetaKeySignature(m.model.NewId());
    key->SetKey(-2);
    source.AddEvent(*key);
    auto* name = new CMidiInstrumentNameText(m.model.NewId());
    name->SetInstrument(&instruments[2]);
    source.AddEvent(*name);
    auto* text = new CMidiMetaText(m.model.NewId(), 1);
    source.AddEvent(*text);
    auto* end = new CMidiMetaEOT(m.model.NewId());
    // At 480, the end of the 4/4 measure.
    end->SetTimes(480, 480);
    source.AddEvent(*end);
    // It answers channel 0, which has track 1, but carries no instrument. That it lands on track 3
    // shows that the instrument decides, not the channel the event reports.
    auto* loose = new test::TestMidiEvent(m.model.NewId(), CMidiTrackEvent::kControlChange);
    source.AddEvent(*loose);

    // Entries without a track stay null. Channel 9 is one of them, so its events go to the track
    // given as the second argument.
    std::array<CMidiTrack*, 16> byChannel{};
    byChannel[0] = m.part->GetTrack(1);
    byChannel[1] = m.part->GetTrack(2);
    source.MoveEventsToTracks(byChannel, *m.part->GetTrack(3));

    const struct {
        const char* what;
        const CMidiTrackEvent* event;
        int track;
    } placed[] = {
        { "channel 0", melody, 1 },
        { "its note-off", melody->GetEndEvent(), 1 },
        { "channel 9, no track of its own", drum, 3 },
        { "its note-off", drum->GetEndEvent(), 3 },
        { "a program change of channel 9", program, 3 },
        { "tempo", tempo, 0 },
        { "key signature", key, 0 },
        { "the name of the channel-1 instrument", name, 2 },
        { "another text", text, 3 },
        { "the end of track", end, 0 },
        { "a channel event without instrument", loose, 3 },
    };
    // The notes' end events are checked as well: a note-off left on the old track would be parted
    // from its note.
    for (const auto& p : placed) {
        ASSERT_NE(p.event, nullptr) << p.what;
        ASSERT_NE(p.event->GetMeasure(), nullptr) << p.what;
        EXPECT_EQ(p.event->GetMeasure()->GetTrack(), m.part->GetTrack(p.track)) << p.what;
    }
    // The original key signature stays on track 0, and the other tracks get copies. They must be
    // events of their own, as an event belongs to one measure.
    for (int track = 1; track <= 3; ++track) {
        const CMidiMetaKeySignature* copy = m.Measure(0, track)->GetKeySignature(false);
        ASSERT_NE(copy, nullptr) << track;
        EXPECT_NE(copy, key) << track;
        EXPECT_TRUE(copy->Is(-2, 0)) << "every track reads the key, track " << track;
    }
    for (int track = 0; track <= 3; ++track)
        m.Measure(0, track)->RemoveAllEvents(true);
}

// A pattern of bars of hits; a number past the last bar starts again at the
// first. It records the measure length and numerator it was asked with.
class TestDrumPattern : public IDrumPattern {
public:
    // Needs at least one bar, since the bar number is taken modulo their count.
    explicit TestDrumPattern(std::vector<std::vector<SDrumHit>> bars) : m_bars(std::move(bars)) {}

    void SelectBar(int bar) override
    {
        // Keeps the number as asked, before it wraps, so a test sees how the measure counts its
        // bars.
        selected.push_back(bar);
        m_bar = static_cast<std::size_t>(bar) % m_bars.size();
        m_hit = 0;
    }
    // Notes down its arguments on every call, also on the one that finds no hit left. In that case
    // it leaves hit untouched and answers false, which ends the bar.
    bool NextHit(LONG measureLength, int numerator, SDrumHit& hit) override
    {
        lengths.push_back(measureLength);
        numerators.push_back(numerator);
        if (m_hit >= m_bars[m_bar].size())
            return false;
        hit = m_bars[m_bar][m_hit++];
        return true;
    }

    std::vector<int> selected;
    std::vector<LONG> lengths;
    std::vector<int> numerators;

private:
    std::vector<std::vector<SDrumHit>> m_bars;
    std::size_t m_bar = 0;
    std::size_t m_hit = 0;
};

// The order here is time, key, velocity, duration, while the pattern's hits are written as key,
// velocity, time, duration. { 38, 90, 120, 60 } in a pattern is { 120, 38, 90, 60 } here.
struct Struck {
    LONG time;
    int key;
    int velocity;
    LONG duration;
    bool operator==(const Struck& other) const
    {
        return time == other.time && key == other.key && velocity == other.velocity && duration == other.duration;
    }
};

// Lets a failed comparison print the hits readably. It has to be in the namespace of Struck for
// the test library to find it.
std::ostream& operator<<(std::ostream& out, const Struck& s)
{
    return out << s.key << "@" << s.time << "+" << s.duration << " v" << s.velocity;
}

std::vector<Struck> HitsOf(const CMidiMeasure& measure)
{
    std::vector<Struck> hits;
    for (const CMidiTrackEvent* event : measure.GetEvents()) {
        if (const auto* note = dynamic_cast<const CMidiNote*>(event))
            hits.push_back({ note->GetTime(), note->GetPitch(), note->GetVelocity(), note->GetDuration() });
    }
    return hits;
}

TEST(MidiMeasureTest, AnInnerMeasureFilledFromAPattern)
{
    CMidiInstrumentList instruments;
    MidiOnlyModel m({ { 3, 4 }, { 3, 4 } });
    m.document.instruments = &instruments;
    // One MIDI measure now covers two bars of 3/4, 360 ticks each. The system before it holds bar
    // 0, so this one asks for bars 1 and 2.
    m.part->GetSystemAt(1)->SetMeasureCount(2);
    CMidiMeasure& inner = *m.Measure(1, 1);
    // An old note-on and a volume event: both must be gone after the fill.
    m.Add(inner, 30, CMidiTrackEvent::kNoteOn);
    m.Add(inner, 0, CMidiTrackEvent::kControlChange, CMidiControlEvent::kVolumeController, 90);
    // In bar 1 the hit at 300 with length 200 is cut to 60, since the bar ends at 360. The one of
    // length 0 is passed over. The hit at 360 lies past the end and stops the bar, so the one
    // listed after it is not used even though its time is 0. Bar 2 starts 360 ticks later, which
    // puts its hit at 360.
    TestDrumPattern pattern({
        { { 36, 100, 0, 60 } },
        { { 38, 90, 120, 60 }, { 42, 70, 300, 200 }, { 46, 50, 200, 0 }, { 49, 80, 360, 10 }, { 51, 80, 0, 10 } },
        { { 36, 110, 0, 30 } },
    });
    inner.FillFromDrumPattern(&pattern);
    EXPECT_EQ(pattern.selected, (std::vector<int>{ 1, 2 })) << "bars counted from the part's first measure";
    // The pattern is asked with the length of one bar, not with the 720 ticks of the whole MIDI
    // measure.
    EXPECT_EQ(pattern.lengths.front(), 360);
    EXPECT_EQ(pattern.numerators.front(), 3);
    EXPECT_EQ(HitsOf(inner), (std::vector<Struck>{ { 120, 38, 90, 60 }, { 300, 42, 70, 60 }, { 360, 36, 110, 30 } }))
        << "cut at the bar's end, no length skipped, a hit past the end ends the bar";
    for (const CMidiTrackEvent* event : inner.GetEvents()) {
        EXPECT_NE(event->GetStatus(), CMidiTrackEvent::kControlChange) << "an inner measure keeps no mix";
        if (event->GetStatus() == CMidiTrackEvent::kNoteOn) {
            // The fill gives its notes the list's percussion instrument.
            EXPECT_EQ(event->GetInstrument(), instruments.GetPercussionInstrument());
        }
    }
    // Without a pattern the old content is still cleared, and nothing takes its place.
    inner.FillFromDrumPattern(nullptr);
    EXPECT_EQ(inner.GetEventCount(), 0) << "no pattern: silence";
}

TEST(MidiMeasureTest, TheFirstMeasureKeepsItsMix)
{
    CMidiInstrumentList instruments;
    MidiOnlyModel m({ { 4, 4 } });
    m.document.instruments = &instruments;
    // The missing volume event takes its value from here.
    instruments.GetPercussionInstrument()->SetVolume(80);
    CMidiMeasure& first = *m.Measure(0, 1);
    // The measure has a pan event but no volume event, which tests keeping and making in one fill.
    auto* pan = new CMidiControlEvent(m.model.NewId());
    pan->StoreController(CMidiControlEvent::kPanController);
    pan->StoreCoarse(20);
    first.AddEvent(*pan);
    TestDrumPattern pattern({ { { 36, 100, 0, 60 } } });
    first.FillFromDrumPattern(&pattern);
    const auto* kept = dynamic_cast<const CMidiControlEvent*>(
        first.FindNext(nullptr, CMidiTrackEvent::kControlChange, CMidiControlEvent::kPanController));
    // The same object is expected, not a new event of equal value.
    EXPECT_EQ(kept, pan) << "the pan event stays";
    const auto* volume = dynamic_cast<const CMidiControlEvent*>(
        first.FindNext(nullptr, CMidiTrackEvent::kControlChange, CMidiControlEvent::kVolumeController));
    ASSERT_NE(volume, nullptr) << "a missing volume event is made";
    EXPECT_EQ(volume->GetCoarseValue(), 80);
    EXPECT_EQ(volume->GetInstrument(), instruments.GetPercussionInstrument());
    EXPECT_EQ(HitsOf(first), (std::vector<Struck>{ { 0, 36, 100, 60 } }));
    first.RemoveAllEvents(true);
}

TEST(MidiMeasureTest, LyricsOfAnUnlinkedMeasure)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(0, 1);
    // The last character of each text becomes the separator and leaves the syllable: "Hal-" gives
    // "Hal" and '-', "jah " gives "jah" and a space.
    const struct {
        LONG time;
        const char* text;
    } events[] = { { 0, "Hal-" }, { 120, "le-" }, { 240, "lu-" }, { 360, "jah " }, { 480, "next " } };
    for (const auto& e : events) {
        auto* lyric = new CMidiLyricText(m.model.NewId());
        lyric->SetString(e.text);
        lyric->SetTimes(e.time, e.time);
        measure.AddEvent(*lyric);
    }
    // The outer list has one entry per moment, the inner one an entry per lyric line. This measure
    // has one line throughout.
    const std::vector<std::vector<TMidiLyric>> lyrics = measure.GetLyrics();
    ASSERT_EQ(lyrics.size(), 4u) << "the event at the measure's end is the next measure's";
    const struct {
        const char* text;
        char separator;
        LONG time;
    } expected[] = { { "Hal", '-', 0 }, { "le", '-', 120 }, { "lu", '-', 240 }, { "jah", ' ', 360 } };
    for (std::size_t index = 0; index < lyrics.size(); ++index) {
        ASSERT_EQ(lyrics[index].size(), 1u);
        EXPECT_STREQ(static_cast<LPCSTR>(lyrics[index][0].syllable.text), expected[index].text);
        EXPECT_EQ(lyrics[index][0].syllable.separator, expected[index].separator);
        EXPECT_EQ(lyrics[index][0].time, expected[index].time);
    }
}

TEST(MidiMeasureTest, LyricsOfTheScoreMeasure)
{
    test::MidiScoreGrid score(1);
    // One entry per chord. The null leaves the third column without a lyric.
    const char* const syllables[] = { "Hal", "le", nullptr, "jah" };
    for (int index = 0; index < 4; ++index)
        score.Chord(0, 0x1000 * (index + 1), { test::MidiScoreGrid::kG4 });
    int index = 0;
    for (CScoreObject* object : score.Measure(0)->GetChunks()) {
        // The measure's chunks also include others than event columns; those give null and don't
        // use up a syllable.
        CVerticalEventChunk* column = AsVerticalEvent(object);
        if (column == nullptr)
            continue;
        const char* text = syllables[index++];
        // The last syllable ends its word and gets a space, the others a hyphen.
        if (text != nullptr)
            column->SetLyric(CLyricSyllable(text, text[0] == 'j' ? ' ' : '-', 0), 0);
        // The index has already moved on, so 1 means the first column: it alone gets a second
        // line.
        if (index == 1)
            column->SetLyric(CLyricSyllable("Praise", ' ', 1), 1);
    }
    const std::vector<std::vector<TMidiLyric>> lyrics = score.MidiMeasure(0)->GetLyrics();
    ASSERT_EQ(lyrics.size(), 3u) << "a column without lyrics gives none";
    const struct {
        std::vector<const char*> lines;
        char separator;
        // The chords are quarters of 120 ticks. The silent third one still takes its time, so
        // "jah" starts at 360 and not at 240.
        LONG time;
    } expected[] = { { { "Hal", "Praise" }, '-', 0 }, { { "le" }, '-', 120 }, { { "jah" }, ' ', 360 } };
    for (std::size_t n = 0; n < lyrics.size(); ++n) {
        ASSERT_EQ(lyrics[n].size(), expected[n].lines.size()) << n;
        for (std::size_t line = 0; line < lyrics[n].size(); ++line) {
            EXPECT_STREQ(static_cast<LPCSTR>(lyrics[n][line].syllable.text), expected[n].lines[line]) << n;
            EXPECT_EQ(lyrics[n][line].time, expected[n].time) << n;
            EXPECT_EQ(lyrics[n][line].length, 120) << n;
        }
        // Only the first line is compared: "Praise" on the second ends with a space while "Hal"
        // above it has a hyphen.
        EXPECT_EQ(lyrics[n][0].syllable.separator, expected[n].separator) << n;
    }
}

TEST(MidiMeasureTest, PitchRangeOfItsSoundingNotes)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, LONG>> notes; // pitch, duration
        int lowest;
        int highest;
    } cases[] = {
        { "no notes", {}, -1, -1 },
        { "one note", { { 64, 120 } }, 64, 64 },
        { "a zero-length note between", { { 64, 120 }, { 50, 0 }, { 72, 120 }, { 40, 60 } }, 40, 72 },
        { "a zero-length note first", { { 30, 0 }, { 64, 120 } }, 64, 64 },
    };
    for (const auto& c : cases) {
        MidiOnlyModel m({ { 4, 4 } });
        CMidiMeasure& measure = *m.Measure(0, 1);
        LONG time = 0;
        for (const auto& [pitch, duration] : c.notes)
            AddNote(m, measure, time += 10, duration, pitch, 0);
        measure.UpdatePitchRange();
        EXPECT_EQ(measure.GetLowestPitch(), c.lowest) << c.what;
        EXPECT_EQ(measure.GetHighestPitch(), c.highest) << c.what;
    }
}

TEST(MidiMeasureTest, PitchStatisticsAndMarks)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(0, 1);
    EXPECT_FALSE(measure.HasMarkedEvent());
    EXPECT_FALSE(measure.HasPickedEvent());
    CMidiNote* low = AddNote(m, measure, 0, 60, 48, 0);
    AddNote(m, measure, 60, 60, 60, 0);
    AddNote(m, measure, 120, 60, 60, 0);
    // Starting above zero shows that the totals are added to and not set anew: 5 + 168 = 173, and
    // 1 + 3 = 4 notes.
    LONG sum = 5;
    LONG count = 1;
    std::array<bool, 128> used{};
    measure.GetPitchStatistics(sum, count, used);
    EXPECT_EQ(sum, 5 + 48 + 60 + 60) << "added to what the caller had";
    EXPECT_EQ(count, 4);
    // Three notes but two pitches, as 60 is struck twice.
    EXPECT_EQ(std::count(used.begin(), used.end(), true), 2);
    EXPECT_TRUE(used[48] && used[60]);

    low->SetPicked(true);
    EXPECT_TRUE(measure.HasPickedEvent());
    EXPECT_FALSE(measure.HasMarkedEvent()) << "picked is not marked";
    // No event is marked at this point, so the answer comes from the measure's own mark.
    measure.Mark();
    EXPECT_TRUE(measure.HasMarkedEvent()) << "the measure itself";
    // Clears the measure's mark first; otherwise the last check would pass without the event's.
    measure.UnmarkAll(true);
    low->Mark();
    EXPECT_TRUE(measure.HasMarkedEvent()) << "an event";
}

} // namespace
} // namespace ov
