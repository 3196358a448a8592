// The MIDI measure's services over its whole content: the key signature of
// its track, the voices its notes use, and the clean-up after note groups
// (overlapping repeated notes, duplicate tempos).

#include "MIDI/MidiMeasure.h"

#include "MIDI/MidiInstrument.h"
#include "MIDI/MidiMetaKeySignature.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiNote.h"
#include "MIDI/MidiScoreColumnFixture.h"
#include "MIDI/MidiTempo.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;

// The note gets its voice before the measure receives it. The returned pointer is good only while
// the measure keeps the note: tests of a clean-up that may remove it hold on to its id instead.
CMidiNote* AddNote(MidiOnlyModel& m, CMidiMeasure& measure, LONG time, LONG duration, int pitch, int voice)
{
    auto* note = new CMidiNote(m.model.NewId(), pitch, 80, time, duration);
    note->StoreVoice(voice);
    measure.AddEvent(*note);
    return note;
}

// Keys are set in system 0 and asked for in system 1, so every key found has been carried over
// from an earlier measure. Track 2 is the one asked; track 0 counts only with the fallback and
// only when track 2 has no key. With 3 on track 0 and none on track 2 the answer is 3 with the
// fallback and null without it.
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
        MidiOnlyModel m({ { 4, 4 }, { 4, 4 } }, 2);
        if (c.firstTrackKey != 99)
            m.Measure(0, 0)->SetTrackKeySignature(c.firstTrackKey, 0);
        if (c.ownKey != 99)
            m.Measure(0, 2)->SetTrackKeySignature(c.ownKey, 1);
        const CMidiMetaKeySignature* key = m.Measure(1, 2)->GetKeySignature(c.fallback);
        if (c.found == 99) {
            EXPECT_EQ(key, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(key, nullptr) << c.what;
        EXPECT_EQ(key->GetKey(), c.found) << c.what << ": in force from the system before";
    }
}

// Removal touches only a key event in the measure itself, whereas the lookup goes back through
// earlier systems. After the first removal the second measure therefore answers the key 2 of the
// first one, and a second removal finds nothing of its own to take away.
TEST(MidiMeasureTest, TrackKeySignatureSetAndRemovedInItsSystem)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CMidiMeasure& first = *m.Measure(0, 1);
    CMidiMeasure& second = *m.Measure(1, 1);
    first.SetTrackKeySignature(2, 0);
    second.SetTrackKeySignature(-4, 1);
    EXPECT_EQ(second.GetEventCount(), 1);
    second.RemoveKeySignature();
    EXPECT_EQ(second.GetEventCount(), 0);
    ASSERT_NE(second.GetKeySignature(false), nullptr);
    EXPECT_TRUE(second.GetKeySignature(false)->Is(2, 0)) << "the earlier key is in force again";
    second.RemoveKeySignature();
    EXPECT_EQ(first.GetEventCount(), 1) << "a key of an earlier system stays";
}

// With no score measure behind it, the MIDI measure edits its own events. The answer is the key
// event that was in force before the call: null the first time, when an event is inserted, and
// that same event the second time, when it is changed in place.
TEST(MidiMeasureTest, KeySignatureSetOnAnUnlinkedMeasure)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    test::FakeScoreDocument document;
    document.midi = &m.model;
    COperationHistory history;
    history.SetDocument(&document);
    COperationRecorder recorder(&document, &history, &m.document.idCounter);
    CMidiMeasure& measure = *m.Measure(1, 1);
    measure.AddEvent(*new CMidiNote(m.model.NewId(), 60, 80, 0, 120));

    // The callers make one step of the change.
    const auto set = [&](int key, int mode) {
        // Begin and End enclose one step, so each Undo below takes back exactly one call of set.
        recorder.Begin(0);
        CMidiMetaKeySignature* answer = measure.SetKeySignature(recorder, key, mode);
        recorder.End();
        return answer;
    };
    EXPECT_EQ(set(-3, 1), nullptr) << "none was in force";
    CMidiMetaKeySignature* inserted = measure.GetKeySignature(false);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetMeasure(), &measure);
    EXPECT_EQ(inserted->GetTime(), 0);
    EXPECT_TRUE(inserted->Is(-3, 1));
    EXPECT_EQ(measure.GetEvents().front(), inserted) << "in front of the note at its tick";

    EXPECT_EQ(set(2, 0), inserted) << "the key in force changes";
    EXPECT_TRUE(inserted->Is(2, 0));
    // The first undo restores the values of the changed event, the second takes the inserted event
    // out again.
    history.Undo();
    EXPECT_TRUE(inserted->Is(-3, 1));
    history.Undo();
    EXPECT_EQ(measure.GetKeySignature(false), nullptr);
}

class MidiMeasureLinkedTest : public test::MidiScoreColumnFixture {};

// Here the key goes through the linked score measure: -3 becomes a score key signature of three
// flats. The mode 1 has no place there and is kept on the MIDI event, so one undo has to restore
// both sides.
TEST_F(MidiMeasureLinkedTest, KeySignatureSetThroughTheScoreMeasure)
{
    auto* event = new CMidiMetaKeySignature(model.model.NewId());
    // Added outside the recorded step, so the undo below leaves the event in place and only resets
    // its mode.
    Measure().AddEvent(*event);
    recorder.Begin(0);
    EXPECT_EQ(Measure().SetKeySignature(recorder, -3, 1), event) << "the event in force";
    recorder.End();
    const CKeySignatureChunk* key = grid.At(0, 0)->GetKeySignature();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetCount(), 3);
    EXPECT_EQ(key->GetAccidentalKind(), CKeySignatureChunk::kFlats);
    EXPECT_EQ(event->GetMode(), 1) << "the score has no mode: the event takes it";
    history.Undo();
    EXPECT_EQ(grid.At(0, 0)->GetKeySignature(), nullptr);
    EXPECT_EQ(event->GetMode(), 0);
}

// CollectVoices builds the marks anew from the notes. Order and repetition don't matter, so voices
// 2, 0, 2 mark 0 and 2, and a note with voice -1 marks none.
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
        // A stale mark: no case has a note in voice 1, so it must be gone after the collection.
        measure.SetVoiceUsed(1, true);
        LONG time = 0;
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
    ListingGroup() : CMidiNoteGroup(CMidiNoteGroup::kSlur, -1) {}
    // Applying the group changes no note, so a test sees only what the clean-up around it does.
    void Apply(CMidiMeasure& /*measure*/) override {}
};

// Notes of one pitch on a staff voice: what ResolveOverlaps does to a pair
// of notes, the earlier one P and the later one N.
TEST(MidiMeasureTest, OverlappingNotesOfOnePitch)
{
    // A plain note belongs to no group, a note in a group is a score note the group lists, and a
    // generated note was made by the group. Only generated notes may be removed; the others are at
    // most shortened or moved.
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
    // In the first row the notes cover 0 to 40 and 30 to 70: the later one starts at 40 and keeps
    // its end, leaving 30 ticks. A group's note at 120 to 240 behind a plain one ending at 132
    // likewise keeps 240 - 132 = 108. Where the plain note lasts until 300 nothing would be left,
    // and since the later note isn't generated it stays as it was.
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
        // Staff, instruments and group are declared before the model, so they are destroyed after
        // it; the notes refer to them.
        CStaff staff(77);
        std::array<CMidiInstrument, 2> voices;
        voices[0].SetStaff(&staff, 0);
        voices[1].SetStaff(&staff, 1);
        ListingGroup group;
        MidiOnlyModel m({ { 4, 4 } });
        CMidiMeasure& measure = *m.Measure(0, 1);
        const auto make = [&](const Note& n) {
            CMidiNote* note = AddNote(m, measure, n.time, n.duration, n.pitch, n.voice);
            // The instrument ties the note to a staff voice, so the row with another voice needs a
            // second instrument on the same staff.
            note->SetInstrument(&voices[static_cast<std::size_t>(n.voice)]);
            if (n.role == kGenerated)
                note->SetGeneratingGroup(&group);
            if (n.role == kInGroup)
                note->AddNoteGroup(group);
            // The id is returned, not the pointer, because ResolveOverlaps may remove the note.
            return note->GetId();
        };
        // The order of adding matters in the rows where both notes start at tick 120: nothing in
        // their times tells which is the earlier.
        const LONG earlier = make(c.earlier);
        const LONG later = make(c.later);
        measure.ResolveOverlaps();
        const auto expect = [&](LONG id, LONG time, LONG duration, const char* which) {
            // A missing event gives null here too, since dynamic_cast passes a null pointer
            // through.
            const auto* note = dynamic_cast<const CMidiNote*>(measure.FindEventById(id));
            if (time < 0) {
                EXPECT_EQ(note, nullptr) << c.what << ": " << which << " goes";
                return;
            }
            // A failed ASSERT returns from the lambda only, so the other note of the pair is still
            // checked.
            ASSERT_NE(note, nullptr) << c.what << ": " << which;
            EXPECT_EQ(note->GetTime(), time) << c.what << ": " << which;
            EXPECT_EQ(note->GetDuration(), duration) << c.what << ": " << which;
        };
        expect(earlier, c.earlierTime, c.earlierDuration, "earlier");
        expect(later, c.laterTime, c.laterDuration, "later");
        // The measure is emptied while the group and the instruments still exist.
        measure.RemoveAllEvents(true);
    }
}

// The first main note lasts until 40, so the second one, 30 to 40, would have to start at 40 with
// no length left and is removed. The upper notes, 30 to 40 and 40 to 70, only touch and both stay.
// The chain must then lead from the first upper note straight to the second.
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
        if (!chain.empty())
            chain.back()->SetNextPiece(note);
        chain.push_back(note);
    }
    // The group has to be known to the measure before its groups are reapplied.
    trill.AddMeasure(measure);
    // Read beforehand, because the third note is gone after the call and its pointer in the chain
    // must not be followed any more.
    const LONG repeated = chain[2]->GetId();
    measure.ReapplyNoteGroups();
    EXPECT_EQ(measure.FindEventById(repeated), nullptr);
    EXPECT_EQ(chain[1]->GetNextPiece(), chain[3]) << "the neighbours are linked";
    EXPECT_EQ(chain[3]->GetPrevPiece(), chain[1]);
    // Note-offs are events of their own in the measure, so a forgotten one would show here as a
    // fourth.
    int noteOffs = 0;
    for (const CMidiTrackEvent* event : measure.GetEvents())
        noteOffs += event->GetStatus() == CMidiTrackEvent::kNoteOff ? 1 : 0;
    EXPECT_EQ(noteOffs, 3) << "the removed note's note-off went with it";
    measure.RemoveAllEvents(true);
}

// A generated tempo goes when another tempo follows it at the same tick; the score's own tempos
// are never removed. With one of the score's and two generated at tick 0, the middle one goes and
// the last stays, so the last tempo at a tick is the one that remains in force.
TEST(MidiMeasureTest, DuplicateTemposAtOneTick)
{
    struct Tempo {
        LONG time;
        bool generated;
    };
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
        // Declared before the model, so the group is still there when the model and its events are
        // destroyed.
        ListingGroup accelerando;
        MidiOnlyModel m({ { 4, 4 } });
        CMidiMeasure& conductor = *m.Measure(0, 0);
        std::vector<LONG> ids;
        int tempo = 400000;
        for (const Tempo& t : c.tempos) {
            // Each tempo gets another value, 401000, 402000 and so on, so what counts as a
            // duplicate is the shared tick and not an equal tempo.
            auto* event = new CMidiTempo(m.model.NewId(), tempo += 1000);
            event->SetTimes(t.time, t.time);
            if (t.generated)
                event->SetGeneratingGroup(&accelerando);
            conductor.AddEvent(*event);
            ids.push_back(event->GetId());
        }
        conductor.RemoveDuplicateTempos();
        // Looked up by id, since the pointers of removed tempos are no longer valid.
        for (std::size_t index = 0; index < ids.size(); ++index)
            EXPECT_EQ(conductor.FindEventById(ids[index]) != nullptr, c.stay[index]) << c.what << ", " << index;
        conductor.RemoveAllEvents(true);
    }
}

} // namespace
} // namespace ov
