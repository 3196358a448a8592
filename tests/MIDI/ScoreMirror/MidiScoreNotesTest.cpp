// The MIDI notes of note heads in a real model: pitch and velocity taken
// from the head, tied heads chained only where their notes continue each
// other, a head's MIDI note following it between stems and measures and
// going with it; a linked note moved to another voice through its head.
// Every recorded edit, undone, gives back the saved bytes of the score.

#include "MIDI/MidiScoreTestSupport.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

// The recorded edit, its undo giving back the score's saved bytes.
void RecordNoteEditAndUndo(MidiScoreGrid& score, const std::string& what, const std::function<void()>& edit)
{
    // The bytes are taken before the recorder opens, so the last comparison covers everything the
    // score saves and not only the note under test.
    const std::vector<BYTE> before = score.Save();
    score.recorder.Begin(0);
    edit();
    score.recorder.End();
    // An edit that recorded nothing would leave the bytes equal by itself, so the history must
    // hold a step first. A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(score.history.CanUndo()) << what;
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done) << what;
    EXPECT_EQ(score.Save(), before) << what;
}

// Walks through the ways a pitch query can go: the head's own MIDI note, an object that is no
// note, a note of another model, and values outside the MIDI range.
TEST(MidiTest, ScoreNotesAnswerPitchOnlyForTheirMidiNotes)
{
    MidiScoreGrid score(1);
    CNoteChunk* head = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->GetMidiNote(), nullptr) << "the synchronisation made its MIDI note";
    // The arguments after the head are the column of the measure, the time inside that measure and
    // the duration. The note that comes back is the one the head is linked to, which the next line
    // relies on.
    CMidiNote* note = score.MidiNoteFor(*head, 0, 0, 120);
    ASSERT_EQ(head->GetMidiNote(), note);
    EXPECT_EQ(score.model.GetMidiNotePitch(*note), 67);

    // A bare sync object has no pitch. Reading gives -1, which no real pitch can be, and writing
    // must simply return.
    CMidiSyncObject notANote;
    EXPECT_EQ(score.model.GetMidiNotePitch(notANote), -1);
    score.model.SetMidiNotePitch(notANote, 50);
    {
        test::MidiOnlyModel other({ { 4, 4 } });
        // The foreign note is a valid note with pitch 60 placed in a measure, so only its
        // belonging to another model can be the ground for refusing it. The test never deletes it
        // after handing it to the measure.
        auto* foreign = new CMidiNote(other.model.NewId(), 60, 100, 0, 120);
        other.Measure(0, 1)->AddEvent(*foreign);
        EXPECT_EQ(score.model.GetMidiNotePitch(*foreign), -1) << "a note of another model";
        score.model.SetMidiNotePitch(*foreign, 50);
        EXPECT_EQ(foreign->GetPitch(), 60);
    }

    // Pitches are clamped to 0..127 when stored: 50 stays 50, 200 becomes 127 and -5 becomes 0.
    const std::pair<int, int> pitches[] = { { 50, 50 }, { 200, 127 }, { -5, 0 } };
    for (const auto& [given, stored] : pitches) {
        score.model.SetMidiNotePitch(*note, given);
        EXPECT_EQ(note->GetPitch(), stored) << given;
    }
    // SetMidiNotePitch wrote only to the MIDI note, which now holds 0 from the last pair. The head
    // still stands at G4, so refreshing from it brings back 67.
    head->RefreshMidiNote();
    EXPECT_EQ(note->GetPitch(), 67) << "the head gives its own pitch back";
}

TEST(MidiTest, HeadEditsReachTheMidiNoteAndUndoGivesTheScoreBack)
{
    MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
    CNoteChunk* head = MidiScoreGrid::Head(stem);
    ASSERT_NE(head, nullptr);
    CMidiNote* note = score.MidiNoteFor(*head, 0, 0, 120);
    // The starting velocity is read and not assumed, so the check after the undo holds whatever
    // value the synchronisation chose.
    const int velocity = note->GetVelocity();

    // The helper undoes the edit before it returns, so what the edit did must be checked inside
    // the lambda, and what the undo did after the call.
    RecordNoteEditAndUndo(score, "sharp", [&] {
        head->SetAccidental(score.recorder, CNoteChunk::kSharp);
        EXPECT_EQ(note->GetPitch(), 68);
    });
    EXPECT_EQ(note->GetPitch(), 67) << "undo gives the MIDI note its pitch back";

    // One velocity set on the head goes into three values of the MIDI note: the velocity, its
    // second value and the release velocity.
    RecordNoteEditAndUndo(score, "velocity", [&] {
        head->SetVelocity(score.recorder, 40);
        EXPECT_EQ(note->GetVelocity(), 40);
        EXPECT_EQ(note->GetSecondVelocity(), 40);
        EXPECT_EQ(note->GetReleaseVelocity(), 40);
    });
    EXPECT_EQ(note->GetVelocity(), velocity);

    // The MIDI view's pitch edit goes to the head.
    RecordNoteEditAndUndo(score, "MIDI pitch", [&] {
        note->SetPitch(score.recorder, 69);
        EXPECT_EQ(note->GetPitch(), 69);
    });
    EXPECT_EQ(note->GetPitch(), 67);
    // Compares the link itself and not the values: an edit or undo that replaced the MIDI note by
    // an equal one would leave the pointers held by others stale.
    EXPECT_EQ(MidiScoreGrid::MidiNoteOf(*head), note) << "the edits keep the head's MIDI note";
}

TEST(MidiTest, VelocityWithTiedReachesTheWholeChain)
{
    MidiScoreGrid score(2);
    CNoteChunk* first = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
    CNoteChunk* second = MidiScoreGrid::Head(score.Chord(1, 0x1000, { MidiScoreGrid::kG4 }));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // The first note runs from 360 to 480, the end of its measure, and the second starts at 0 of
    // the next, so the two touch at the barline.
    CMidiNote* start = score.MidiNoteFor(*first, 0, 360, 120);
    CMidiNote* end = score.MidiNoteFor(*second, 1, 0, 120);
    // The chain is made between the MIDI notes directly, without a tie between the heads, so the
    // test depends on the MIDI chain alone.
    ASSERT_TRUE(start->SetNextTie(end));

    score.model.SetMidiNoteVelocity(*end, 30, false);
    EXPECT_EQ(end->GetVelocity(), 30);
    EXPECT_NE(start->GetVelocity(), 30) << "without tied: the note alone";
    // The call is made on the last piece and must still reach the first, so the chain has to be
    // followed backwards too. The value is clamped on the way: 200 becomes 127 in both pieces.
    score.model.SetMidiNoteVelocity(*end, 200, true);
    for (const CMidiNote* piece : { start, end }) {
        EXPECT_EQ(piece->GetVelocity(), 127);
        EXPECT_EQ(piece->GetSecondReleaseVelocity(), 127);
    }
}

// The heads can be tied in each case; whether their MIDI notes chain depends on the MIDI times and
// pitches. The first must end exactly where the second begins, with the same pitch.
TEST(MidiTest, TiedHeadsChainTheirMidiNotesWhenTheyContinue)
{
    struct Case {
        const char* what;
        int endColumn;
        LONG startTime;
        LONG startDuration;
        LONG endTime;
        int endPitchShift;
        bool joined;
    };
    // A measure has 480 ticks. 360 + 120 = 480 reaches the barline and meets time 0 of the next
    // measure, while 360 + 60 = 420 leaves 60 ticks open. Within the measure, 0 + 120 meets 120,
    // but 0 + 60 does not. A second note at 60 of the next measure misses the barline as well.
    const Case cases[] = {
        { "across the barline", 1, 360, 120, 0, 0, true },
        { "within the measure", 0, 0, 120, 120, 0, true },
        { "a gap before the barline", 1, 360, 60, 0, 0, false },
        { "a gap within the measure", 0, 0, 60, 120, 0, false },
        { "another pitch", 1, 360, 120, 0, 2, false },
        { "not from the start of the next measure", 1, 360, 120, 60, 0, false },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(2);
        ASSERT_EQ(score.MidiMeasure(0)->GetLength(), 480) << "four-four at division 120";
        CNoteChunk* first = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
        // The position in the score is 0x3000 in each case. What differs between the cases is set
        // on the MIDI notes below, so the decision is shown to rest on their times.
        CNoteChunk* second = MidiScoreGrid::Head(score.Chord(test.endColumn, 0x3000, { MidiScoreGrid::kG4 }));
        ASSERT_TRUE(first != nullptr && second != nullptr) << test.what;
        CMidiNote* start = score.MidiNoteFor(*first, 0, test.startTime, test.startDuration);
        CMidiNote* end = score.MidiNoteFor(*second, test.endColumn, test.endTime, 120);
        // Shifts the pitch of the MIDI note alone; both heads stay at G4, so the tie between them
        // remains possible while the MIDI pitches differ, 67 against 69.
        end->StorePitch(end->GetPitch() + test.endPitchShift);
        EXPECT_EQ(score.CountNoteOffs(), 2) << test.what;

        const std::vector<BYTE> before = score.Save();
        score.recorder.Begin(0);
        // The tie between the heads must come about even where the MIDI notes do not join.
        ASSERT_NE(first->CreateTieTo(score.recorder, *second, false), nullptr) << test.what;
        score.recorder.End();
        EXPECT_EQ(start->GetNextTie(), test.joined ? end : nullptr) << test.what;
        EXPECT_EQ(score.CountNoteOffs(), test.joined ? 1 : 2) << test.what;
        // In a chain only the last piece has a note-off, so the first note loses its end event
        // exactly when the two are joined.
        EXPECT_EQ(start->GetEndEvent() == nullptr, test.joined) << test.what;

        // Undo has to split the chain on both sides and make the first note's note-off anew, since
        // joining took it away.
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done) << test.what;
        EXPECT_EQ(score.Save(), before) << test.what;
        EXPECT_EQ(start->GetNextTie(), nullptr) << test.what;
        EXPECT_EQ(end->GetPrevTie(), nullptr) << test.what;
        EXPECT_EQ(score.CountNoteOffs(), 2) << test.what << ": each note has its note-off again";
        ASSERT_NE(start->GetEndEvent(), nullptr) << test.what;
        // The end is counted in the note's own measure: for 360 + 120 the note-off stands at 480,
        // the measure's length, and not at 0 of the next one.
        EXPECT_EQ(start->GetEndEvent()->GetTime(), test.startTime + test.startDuration) << test.what;

        // Redo must decide as the first run did, which needs the undo to have restored the times
        // and pitches it compares.
        ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done) << test.what;
        EXPECT_EQ(start->GetNextTie(), test.joined ? end : nullptr) << test.what;
    }
}

TEST(MidiTest, ATiedHeadWithoutMidiNoteInAMirroredMeasureGetsOneAndJoins)
{
    MidiScoreGrid score(2);
    CNoteChunk* first = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
    CNoteChunk* second = MidiScoreGrid::Head(score.Chord(1, 0x1000, { MidiScoreGrid::kG4 }));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // The first note has to reach the barline, 360 + 120 = 480, or the note made later would have
    // nothing to continue.
    CMidiNote* start = score.MidiNoteFor(*first, 0, 360, 120);
    // Takes away the note that the synchronisation made, leaving a head without one in a measure
    // that is still mirrored. Tying to such a head must make the note first and join it
    // afterwards.
    score.model.DeleteMidiNote(*second);
    ASSERT_EQ(second->GetMidiNote(), nullptr);
    score.recorder.Begin(0);
    ASSERT_NE(first->CreateTieTo(score.recorder, *second, false), nullptr);
    score.recorder.End();
    CMidiNote* end = MidiScoreGrid::MidiNoteOf(*second);
    ASSERT_NE(end, nullptr) << "made in its column's measure";
    EXPECT_EQ(end->GetMeasure(), score.MidiMeasure(1));
    EXPECT_EQ(end->GetTime(), 0);
    EXPECT_EQ(start->GetNextTie(), end) << "it goes on at the barline";
    // The new note brings the only note-off, as the first note gave its own up when it was joined.
    EXPECT_EQ(score.CountNoteOffs(), 1);
}

TEST(MidiTest, DeletingATiedHeadDeletesItsMidiNoteAndThePieceBeforeSoundsTheEnd)
{
    MidiScoreGrid score(3);
    std::vector<CNoteChunk*> heads;
    std::vector<CMidiNote*> notes;
    for (int column = 0; column < 3; ++column) {
        heads.push_back(MidiScoreGrid::Head(score.Chord(column, 0x1000, { MidiScoreGrid::kG4 })));
        ASSERT_NE(heads.back(), nullptr);
        // The pieces meet at both barlines: 240 + 240 = 480, then 0 + 480 fills the middle
        // measure, and the last sounds for 100 ticks.
        const LONG times[] = { 240, 0, 0 };
        const LONG durations[] = { 240, 480, 100 };
        notes.push_back(score.MidiNoteFor(*heads.back(), column, times[column], durations[column]));
    }
    // The ties are made before the recorded step begins, so the saved bytes below contain them and
    // the undo has only the deletion to take back.
    ASSERT_NE(heads[0]->CreateTieTo(score.direct, *heads[1], false), nullptr);
    ASSERT_NE(heads[1]->CreateTieTo(score.direct, *heads[2], false), nullptr);
    ASSERT_EQ(notes[0]->GetLastTiePiece(), notes[2]);
    // The first piece answers for the whole chain: 240 + 480 + 100 = 820 ticks.
    EXPECT_EQ(notes[0]->GetTiedDuration(0), 240 + 480 + 100);
    EXPECT_EQ(score.CountNoteOffs(), 1);

    const std::vector<BYTE> before = score.Save();
    score.recorder.Begin(0);
    ASSERT_TRUE(heads[2]->Delete(score.recorder));
    score.recorder.End();
    EXPECT_EQ(score.NoteEventCount(2), 0) << "the MIDI note went with its head";
    // Nothing may point to the deleted note any more; the middle piece is now the last of a chain
    // of two, which is why one note-off is still counted.
    EXPECT_EQ(notes[1]->GetNextTie(), nullptr);
    ASSERT_NE(notes[1]->GetEndEvent(), nullptr) << "the middle piece sounds the end";
    // The middle piece starts at 0 and lasts 480, so its new note-off stands at the end of its
    // measure.
    EXPECT_EQ(notes[1]->GetEndEvent()->GetTime(), 480);
    EXPECT_EQ(score.CountNoteOffs(), 1);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before);
}

TEST(MidiTest, AHeadsMidiNoteFollowsItIntoAndOutOfMidiMeasures)
{
    MidiScoreGrid score(2);
    CNoteChunk* head = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
    ASSERT_NE(head, nullptr);
    CMidiNote* note = score.MidiNoteFor(*head, 0, 120, 120);

    // Detaching names the measure to leave. The note lies in measure 0, so a call for measure 1
    // must not pull it out.
    score.model.DetachMidiNote(*score.Measure(1), *head);
    EXPECT_EQ(note->GetMeasure(), score.MidiMeasure(0)) << "another measure holds nothing of it";
    // Detaching takes the note and its note-off out of the measure but keeps the head's link, so
    // that a later attach can place the same note again.
    score.model.DetachMidiNote(*score.Measure(0), *head);
    EXPECT_EQ(note->GetMeasure(), nullptr);
    EXPECT_EQ(head->GetMidiNote(), note) << "the link stays";
    EXPECT_EQ(score.CountNoteOffs(), 0);

    score.model.AttachMidiNote(*score.Measure(1), *head);
    EXPECT_EQ(note->GetMeasure(), score.MidiMeasure(1));
    ASSERT_NE(note->GetEndEvent(), nullptr);
    EXPECT_EQ(note->GetEndEvent()->GetMeasure(), score.MidiMeasure(1));
    // No detach comes first here, so attaching must itself take the note and its note-off out of
    // the old measure; otherwise measure 1 would keep events.
    score.model.AttachMidiNote(*score.Measure(0), *head);
    EXPECT_EQ(note->GetMeasure(), score.MidiMeasure(0)) << "straight from one measure to another";
    EXPECT_EQ(score.NoteEventCount(1), 0);
    // Attaching to the measure that already holds the note must not add it again; the count of 2
    // is the note and its note-off.
    score.model.AttachMidiNote(*score.Measure(0), *head);
    EXPECT_EQ(score.NoteEventCount(0), 2) << "attached once, with its note-off";

    score.model.DeleteMidiNote(*head);
    EXPECT_EQ(head->GetMidiNote(), nullptr);
    EXPECT_EQ(score.NoteEventCount(0), 0);
    // The head has no MIDI note now, and deleting again must be harmless.
    score.model.DeleteMidiNote(*head);

    // An unplaced MIDI note goes too.
    note = score.MidiNoteFor(*head, 0, 0, 120);
    score.model.DetachMidiNote(*score.Measure(0), *head);
    score.model.DeleteMidiNote(*head);
    EXPECT_EQ(head->GetMidiNote(), nullptr);
}

TEST(MidiNoteVoiceTest, ALinkedNoteMovesItsHeadToTheVoice)
{
    struct Case {
        const char* what;
        int heads;       // heads of the note's chord in voice 0
        bool otherStem;  // voice 1 holds a stem already
        int chordSlot;   // the slot of the note's chord afterwards (-1 gone)
        int voiceHeads;  // heads of the stem in voice 1 afterwards
    };
    // A lone head moves with its chord, so the same stem object turns up in slot 1. With a second
    // head the chord stays in slot 0. If voice 1 has a stem with one head, the moved head makes it
    // two, and a chord left without heads is removed.
    const Case cases[] = {
        { "a single head takes its chord along", 1, false, 1, 1 },
        { "a chord gives the head to a new stem", 2, false, 0, 1 },
        { "a single head joins the voice's stem and its chord goes", 1, true, -1, 2 },
        { "a chord gives the head to the voice's stem", 2, true, 0, 2 },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        std::vector<int> positions = { MidiScoreGrid::kG4 };
        if (test.heads == 2)
            positions.push_back(MidiScoreGrid::kB4);
        CStemChunk* chord = score.Chord(0, 0x1000, positions, 3);
        ASSERT_NE(chord, nullptr) << test.what;
        CVerticalEventChunk* event = chord->GetVerticalEvent();
        if (test.otherStem) {
            // The second stem stands in the same column event, so the moved head has a stem to
            // join. It is built before the recorded step and is therefore part of the saved bytes.
            auto* other = dynamic_cast<CStemChunk*>(CStemChunk::Insert(score.direct, *event, 1, 3));
            ASSERT_NE(other, nullptr) << test.what;
            ASSERT_NE(CNoteChunk::Insert(score.direct, *other, MidiScoreGrid::kE4), nullptr) << test.what;
            // Kept in its voice when it stands alone in the column.
            other->SetPermanentVoice(score.direct, 1);
        }
        CNoteChunk* head = MidiScoreGrid::Head(chord);
        // In a chord of two, the head under test must be the G4, since the note fetched next and
        // the voice change both go through it.
        ASSERT_EQ(head->GetPosition(), MidiScoreGrid::kG4) << test.what;
        CMidiNote* note = score.MidiNoteFor(*head, 0, 0, 240);
        ASSERT_EQ(note->GetVoice(), 0) << test.what;

        // Setting the voice the note already has is tried in a step of its own, so that an empty
        // history proves it recorded nothing.
        score.recorder.Begin(0);
        note->SetVoice(score.recorder, 0);
        score.recorder.End();
        EXPECT_FALSE(score.history.CanUndo()) << test.what << ": the voice it has records nothing";

        // A failed ASSERT in the lambda leaves the lambda only; the helper still closes the
        // recorder and undoes the step.
        RecordNoteEditAndUndo(score, test.what, [&] {
            note->SetVoice(score.recorder, 1);
            EXPECT_EQ(note->GetVoice(), 1) << test.what;
            EXPECT_EQ(head->GetMidiNote(), note) << test.what;
            EXPECT_EQ(note->GetMeasure(), score.MidiMeasure(0)) << test.what << ": the note stays in its measure";
            ASSERT_NE(note->GetEndEvent(), nullptr) << test.what;
            auto* moved = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(1));
            ASSERT_NE(moved, nullptr) << test.what;
            EXPECT_EQ(moved->GetNoteCount(), test.voiceHeads) << test.what;
            // The stem in voice 1 has the chord's duration code 3, whether it was moved, newly
            // made or there before.
            EXPECT_EQ(moved->GetDurationCode(), 3) << test.what;
            if (test.chordSlot < 0)
                EXPECT_EQ(event->GetVoiceChunk(0), nullptr) << test.what << ": the empty chord went";
            else
                EXPECT_EQ(event->GetVoiceChunk(test.chordSlot), chord) << test.what;
        });
        // The same head object is asked after the undo, so the undo must put it back and not build
        // another in its place.
        EXPECT_EQ(head->GetVoice(), 0) << test.what;
        EXPECT_EQ(note->GetMeasure(), score.MidiMeasure(0)) << test.what;
    }
}

TEST(MidiNoteVoiceTest, AnUnlinkedNoteOrAVoiceOutOfRangeChangesNothing)
{
    MidiScoreGrid score(1);
    CNoteChunk* head = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
    ASSERT_NE(head, nullptr);
    CMidiNote* note = score.MidiNoteFor(*head, 0, 0, 240);
    // The note lies in a measure like any other and lacks only a head.
    auto* unlinked = new CMidiNote(score.model.NewId(), 60, 100, 0, 120);
    score.MidiMeasure(0)->AddEvent(*unlinked);
    score.recorder.Begin(0);
    // 4 and -1 lie just outside the range on both sides. The unlinked note gets 2, a value other
    // than its own trouble-free start, so its missing head is what the last call tests.
    note->SetVoice(score.recorder, 4);
    note->SetVoice(score.recorder, -1);
    unlinked->SetVoice(score.recorder, 2);
    score.recorder.End();
    EXPECT_FALSE(score.history.CanUndo());
    EXPECT_EQ(head->GetVoice(), 0);
}

// While the model's instruments are locked, a new head locks the first free
// instrument of its track for itself, and gives it back when asked.
TEST(MidiTest, ANewHeadLocksAFreeInstrumentOfItsTrackOnlyWhileAllAreLocked)
{
    MidiScoreGrid score(1);
    CNoteChunk* head = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
    ASSERT_NE(head, nullptr);
    CMidiInstrument* instrument = MidiScoreGrid::MidiNoteOf(*head)->GetInstrument();
    ASSERT_NE(instrument, nullptr);
    instrument->SetLocked(false);
    EXPECT_EQ(score.model.LockNoteInstrument(*head), 0u) << "nothing while the instruments are free";
    EXPECT_FALSE(instrument->IsLocked());

    // The lock on the whole model stays in force when a single instrument is freed afterwards, so
    // there is one free instrument to find.
    score.model.SetAllInstrumentsLocked(true);
    instrument->SetLocked(false);
    // The number returned is the id of the instrument that was locked, to be given back to
    // UnlockInstrument later; 0 means that none was locked.
    const DWORD number = score.model.LockNoteInstrument(*head);
    EXPECT_EQ(number, static_cast<DWORD>(instrument->GetId()));
    EXPECT_TRUE(instrument->IsLocked());
    EXPECT_EQ(score.model.LockNoteInstrument(*head), 0u) << "no free instrument is left on the track";

    score.model.UnlockInstrument(number);
    EXPECT_FALSE(instrument->IsLocked());
    score.model.UnlockInstrument(number + 1000);
    EXPECT_FALSE(instrument->IsLocked()) << "an unknown number changes nothing";
}

// A recorded head insertion locks the free instrument while all are locked,
// its undo unlocks it and gives the staff's record back, its redo locks
// it again.
TEST(MidiTest, ARecordedHeadInsertionLocksItsInstrumentUntilUndone)
{
    MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
    ASSERT_NE(stem, nullptr);
    CMidiInstrument* instrument = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem))->GetInstrument();
    ASSERT_NE(instrument, nullptr);
    // As above, one free instrument under the lock of the whole model; the saved bytes are taken
    // in that state, so the undo has to return to it.
    score.model.SetAllInstrumentsLocked(true);
    instrument->SetLocked(false);
    const std::vector<BYTE> before = score.Save();

    score.recorder.Begin(1);
    // The new head joins a stem that already has one, and its MIDI note gets the same instrument
    // as the first head's.
    CNoteChunk* added = CNoteChunk::Insert(score.recorder, *stem, MidiScoreGrid::kB4);
    score.recorder.End();
    ASSERT_NE(added, nullptr);
    ASSERT_NE(MidiScoreGrid::MidiNoteOf(*added), nullptr);
    EXPECT_EQ(MidiScoreGrid::MidiNoteOf(*added)->GetInstrument(), instrument) << "the voice's instrument";
    EXPECT_TRUE(instrument->IsLocked());
    const std::vector<BYTE> after = score.Save();

    // The lock is checked on the instrument object and the rest through the saved bytes, so the
    // model and the staff's record must go back together, and forward together in the redo.
    score.history.Undo();
    EXPECT_FALSE(instrument->IsLocked());
    EXPECT_EQ(score.Save(), before);
    score.history.Redo();
    EXPECT_TRUE(instrument->IsLocked());
    EXPECT_EQ(score.Save(), after);
}

} // namespace
} // namespace ov
