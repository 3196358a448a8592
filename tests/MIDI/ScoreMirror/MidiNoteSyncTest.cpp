// The MIDI notes the synchronisation makes from note heads: performed and
// notated times and lengths around grace notes, cut at the measure's end;
// pitch and velocity from the head; tie links only where tied heads' notes
// continue each other at one pitch; the notes and lyric of a column moved
// in time by a column placed in front of it or taken away; nothing while
// the switch is off.

#include "MIDI/ScoreMirror/MidiEventSync.h"

#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/LyricSyllable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

using test::kQuarter;
using test::SyncSwitchGuard;

TEST(MidiNoteSyncTest, TimesAndLengthsAroundGraceNotesAndTheMeasureEnd)
{
    struct Case {
        const char* what;
        int code;
        int timeOffset;   // score units from the measure's start
        int eventBorrow;  // the grace notes' lead before the column
        int ownBorrow;    // taken from the stem itself
        LONG time, duration, secondTime, secondDuration;
    };
    const Case cases[] = {
        { "a half note on beat 4 is cut at the end", 3, 3 * kQuarter, 0, 0, 360, 120, 360, 120 },
        { "a quarter after grace notes of 60 ticks", 4, kQuarter, kQuarter / 2, 0, 120, 60, 60, 120 },
        { "a quarter lending 30 ticks itself", 4, 0, 0, kQuarter / 4, 0, 90, 0, 120 },
        { "a whole note from the start", 2, 0, 0, 0, 0, 480, 0, 480 },
        { "a quarter at the end is empty there", 4, 4 * kQuarter, 0, 0, 480, 0, 480, 0 },
        { "a half note with grace notes on beat 4", 3, 3 * kQuarter, kQuarter / 2, 0, 360, 120, 300, 180 },
    };
    for (const Case& c : cases) {
        MidiScoreGrid score(1);
        CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }, c.code);
        CNoteChunk* head = MidiScoreGrid::Head(stem);
        ASSERT_NE(head, nullptr) << c.what;
        CVerticalEventChunk* event = stem->GetVerticalEvent();
        event->SetTimeOffset(c.timeOffset);
        event->SetGraceBorrow(c.eventBorrow);
        stem->SetGraceBorrow(c.ownBorrow);
        CMidiNote* note = SyncMidiNote(*head, *score.MidiMeasure(0), MidiScoreGrid::MidiNoteOf(*head));
        ASSERT_NE(note, nullptr) << c.what;
        EXPECT_EQ(note, MidiScoreGrid::MidiNoteOf(*head)) << c.what << ": the head's own note, updated";
        EXPECT_EQ(note->GetTime(), c.time) << c.what;
        EXPECT_EQ(note->GetDuration(), c.duration) << c.what;
        EXPECT_EQ(note->GetSecondTime(), c.secondTime) << c.what;
        EXPECT_EQ(note->GetSecondDuration(), c.secondDuration) << c.what;
        EXPECT_EQ(note->GetPitch(), 67) << c.what;
        EXPECT_EQ(note->GetVelocity(), head->GetEffectiveVelocity()) << c.what;
        EXPECT_EQ(note->GetReleaseVelocity(), head->GetEffectiveVelocity()) << c.what;
        EXPECT_EQ(note->GetVoice(), 0) << c.what;
        EXPECT_EQ(score.NoteEventCount(0), c.duration > 0 ? 2 : 1) << c.what << ": one note, its note-off while it sounds";
    }
}

TEST(MidiNoteSyncTest, ANewNoteJoinsTheMeasureLinkedWithItsHead)
{
    MidiScoreGrid score(1);
    CNoteChunk* head = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
    ASSERT_NE(head, nullptr);
    score.model.DeleteMidiNote(*head);
    ASSERT_EQ(score.NoteEventCount(0), 0);
    CMidiNote* made = SyncMidiNote(*head, *score.MidiMeasure(0), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(head->GetMidiNote(), made);
    EXPECT_EQ(made->GetMeasure(), score.MidiMeasure(0));
    EXPECT_EQ(score.NoteEventCount(0), 2);
}

// Two columns, a half note on beat 3 of the first tied to a quarter at the
// start of the second; the tie links the notes only where they continue.
TEST(MidiNoteSyncTest, TiedHeadsAreLinkedOnlyAtOnePitchAndWithoutAGap)
{
    struct Case {
        const char* what;
        int firstOffset;
        int secondOffset;
        int pitchShift;
        bool linked;
    };
    const Case cases[] = {
        { "across the barline", 2 * kQuarter, 0, 0, true },
        { "a gap before the barline", kQuarter, 0, 0, false },
        { "not at the next measure's start", 2 * kQuarter, kQuarter, 0, false },
        { "another pitch", 2 * kQuarter, 0, 2, false },
    };
    for (const Case& c : cases) {
        MidiScoreGrid score(2);
        CStemChunk* firstStem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }, 3);
        CStemChunk* secondStem = score.Chord(1, 0x1000, { MidiScoreGrid::kG4 });
        CNoteChunk* first = MidiScoreGrid::Head(firstStem);
        CNoteChunk* second = MidiScoreGrid::Head(secondStem);
        ASSERT_TRUE(first != nullptr && second != nullptr) << c.what;
        ASSERT_NE(first->CreateTieTo(score.direct, *second, false), nullptr) << c.what;
        firstStem->GetVerticalEvent()->SetTimeOffset(c.firstOffset);
        secondStem->GetVerticalEvent()->SetTimeOffset(c.secondOffset);
        CMidiNote* start = SyncMidiNote(*first, *score.MidiMeasure(0), MidiScoreGrid::MidiNoteOf(*first));
        CMidiNote* end = SyncMidiNote(*second, *score.MidiMeasure(1), MidiScoreGrid::MidiNoteOf(*second));
        ASSERT_TRUE(start != nullptr && end != nullptr) << c.what;
        if (c.pitchShift != 0) {
            end->StorePitch(end->GetPitch() + c.pitchShift);
            SyncMidiNote(*first, *score.MidiMeasure(0), start);
            // The head gives its own pitch back; the note of another pitch
            // stands for the one that does not continue.
            EXPECT_EQ(start->GetNextTie(), nullptr) << c.what;
            continue;
        }
        EXPECT_EQ(start->GetNextTie(), c.linked ? end : nullptr) << c.what;
        EXPECT_EQ(end->GetPrevTie(), c.linked ? start : nullptr) << c.what;
        EXPECT_EQ(score.CountNoteOffs(), c.linked ? 1 : 2) << c.what;
    }
}

// A note group linked a note to a piece that does not continue it (the
// link a trill leaves to the note after its own pieces): synchronised
// from its head, the note is free of it, the group links again as it
// applies.
TEST(MidiNoteSyncTest, ASyncedNoteLetsGoOfThePiecesAGroupLinkedItTo)
{
    MidiScoreGrid score(2);
    CNoteChunk* first = MidiScoreGrid::Head(score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }));
    CNoteChunk* second = MidiScoreGrid::Head(score.Chord(1, 0x1000, { MidiScoreGrid::kB4 }));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    CMidiNote* note = MidiScoreGrid::MidiNoteOf(*first);
    CMidiNote* later = MidiScoreGrid::MidiNoteOf(*second);
    ASSERT_TRUE(note != nullptr && later != nullptr);
    ASSERT_TRUE(note->SetNextPiece(later));
    EXPECT_EQ(SyncMidiNote(*second, *score.MidiMeasure(1), later), later);
    EXPECT_EQ(note->GetNextPiece(), nullptr) << "backward, from the later note";
    ASSERT_TRUE(note->SetNextPiece(later));
    EXPECT_EQ(SyncMidiNote(*first, *score.MidiMeasure(0), note), note);
    EXPECT_EQ(later->GetPrevPiece(), nullptr) << "forward, from the earlier note";
}

// The timing pass moves a column behind a quarter placed in front of it:
// its MIDI note and its lyric follow it there, and back when the quarter
// goes; the measure's events stay in time order.
TEST(MidiNoteSyncTest, AColumnMovedInTimeTakesItsNoteAndLyricAlong)
{
    MidiScoreGrid score(1);
    CStemChunk* later = score.Chord(0, 0x5000, { MidiScoreGrid::kG4 });
    ASSERT_NE(later, nullptr);
    CVerticalEventChunk* column = later->GetVerticalEvent();
    ASSERT_TRUE(column->SetLyric(CLyricSyllable("la", '-', 0), 0));
    CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(later));
    const auto* lyric = dynamic_cast<const CMidiLyricText*>(column->GetMidiLyric());
    ASSERT_TRUE(note != nullptr && lyric != nullptr);
    const auto inTimeOrder = [&] {
        const std::list<CMidiTrackEvent*>& events = score.MidiMeasure(0)->GetEvents();
        return std::is_sorted(events.begin(), events.end(), [](const CMidiTrackEvent* a, const CMidiTrackEvent* b) {
            return a->GetTime() < b->GetTime();
        });
    };

    struct Step {
        const char* what;
        LONG time;
    };
    CStemChunk* earlier = nullptr;
    const Step steps[] = { { "alone", 0 }, { "behind a quarter", 120 }, { "the quarter gone", 0 } };
    for (const Step& step : steps) {
        if (step.time > 0) {
            earlier = score.Chord(0, 0x1000, { MidiScoreGrid::kB4 });
            ASSERT_NE(earlier, nullptr);
        } else if (earlier != nullptr) {
            ASSERT_TRUE(earlier->GetVerticalEvent()->Delete(score.direct));
        }
        EXPECT_EQ(column->GetTimeOffset(), step.time == 0 ? 0 : kQuarter) << step.what;
        EXPECT_EQ(note->GetTime(), step.time) << step.what;
        EXPECT_EQ(note->GetSecondTime(), step.time) << step.what;
        EXPECT_EQ(lyric->GetTime(), step.time) << step.what;
        EXPECT_TRUE(inTimeOrder()) << step.what;
    }
}

// A measure (a staff's track) refreshed by the score: its notes take their
// heads' velocities and their columns' times again.
TEST(MidiNoteSyncTest, RefreshedMeasuresAndTracksTakeTheirHeadsAgain)
{
    for (const bool wholeTrack : { false, true }) {
        MidiScoreGrid score(2);
        std::vector<CStemChunk*> stems;
        std::vector<CMidiNote*> notes;
        for (int column = 0; column < 2; ++column) {
            stems.push_back(score.Chord(column, 0x1000, { MidiScoreGrid::kG4 }));
            CNoteChunk* head = MidiScoreGrid::Head(stems.back());
            ASSERT_NE(head, nullptr);
            notes.push_back(score.MidiNoteFor(*head, column, 0, 120));
            head->SetVelocityRaw(40);
            stems.back()->GetVerticalEvent()->SetTimeOffset(kQuarter);
        }
        if (wholeTrack)
            score.model.RefreshTrack(*score.grid->GetStaff(0));
        else
            score.model.RefreshMeasure(*score.Measure(0));
        for (int column = 0; column < 2; ++column) {
            const bool refreshed = wholeTrack || column == 0;
            const CNoteChunk* head = MidiScoreGrid::Head(stems[static_cast<std::size_t>(column)]);
            EXPECT_EQ(notes[column]->GetVelocity() == head->GetEffectiveVelocity(), refreshed) << column;
            EXPECT_EQ(notes[column]->GetTime(), refreshed ? 120 : 0) << column;
        }
    }
}

TEST(MidiNoteSyncTest, NothingChangesWhileTheSwitchIsOff)
{
    SyncSwitchGuard guard;
    MidiScoreGrid score(1);
    EXPECT_TRUE(MidiSyncEnabled()) << "on once a model took the score";
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
    CNoteChunk* head = MidiScoreGrid::Head(stem);
    ASSERT_NE(head, nullptr);
    CMidiNote* note = score.MidiNoteFor(*head, 0, 240, 60);
    stem->GetVerticalEvent()->SetTimeOffset(0);

    SetMidiSyncEnabled(false);
    EXPECT_EQ(SyncMidiNote(*head, *score.MidiMeasure(0), note), note);
    EXPECT_EQ(note->GetTime(), 240);
    EXPECT_EQ(note->GetDuration(), 60);
    EXPECT_EQ(SyncMidiNote(*head, *score.MidiMeasure(0), nullptr), nullptr);
    EXPECT_EQ(score.NoteEventCount(0), 2);
    CNoteChunk* other = MidiScoreGrid::Head(score.Chord(0, 0x4000, { MidiScoreGrid::kB4 }));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetMidiNote(), nullptr) << "a head placed meanwhile gets no note";

    SetMidiSyncEnabled(true);
    SyncMidiNote(*head, *score.MidiMeasure(0), note);
    EXPECT_EQ(note->GetTime(), 0);
}

} // namespace
} // namespace ov
