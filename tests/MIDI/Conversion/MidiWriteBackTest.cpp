// The write-back of edited MIDI measures into the score they mirror: only
// the listed measures are rebuilt, positions and beams of what did not
// change stay, an emptied measure gets a hidden whole rest, a note that
// grows over the barline is tied, two staves keep their own properties, the
// synchronisation is off only while the notation is rebuilt, and one undo
// gives back both the score and the MIDI measures, one redo the rebuild.

#include "MIDI/Conversion/MidiWriteBack.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/MidiModelDump.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/TrillChunkData.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

// Score time of one quarter; the MIDI side of these tests counts 120 ticks for the same length.
constexpr int kQuarterTime = 43008;
// A head at this staff position plays MIDI pitch 60, as the test of the removed note reads back.
constexpr int kC5 = CNoteChunk::kOwnStaff | 0x7FFE;

// A column of one stem of the code with heads at the staff positions, in
// any measure of the grid (MidiScoreGrid::Chord serves the first staff).
CStemChunk* ChordIn(MidiScoreGrid& score, CMeasure& measure, int position, const std::vector<int>& heads,
                    int code = 4, int voice = -1)
{
    // The column gets its position before it joins the measure. Failures are reported by EXPECT,
    // so the helper runs on and may return null.
    auto* event = new CVerticalEventChunk(score.NewId());
    event->SetPositionDirect(position);
    EXPECT_TRUE(measure.AddChunk(*event));
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(score.direct, *event, voice, code));
    // A null stem is reported once for each head instead of being followed.
    for (int head : heads)
        EXPECT_NE(stem != nullptr ? CNoteChunk::Insert(score.direct, *stem, head) : nullptr, nullptr);
    return stem;
}

// The measure's timing and its MIDI notes brought up to date.
void Settle(MidiScoreGrid& score, CMeasure& measure)
{
    // The times of the columns are worked out first, because the MIDI notes are then brought in
    // line with them.
    measure.UpdateTiming();
    score.model.RefreshMeasure(measure);
}

// Time counts 43008 a quarter and says when the event sounds; position says where it stands in the
// measure, from 0 up to 0x8000. The two are kept apart because a rebuild may leave one and change
// the other. Codes 2 to 5 run from a whole to an eighth.
struct SEvent {
    int time;
    int position;
    int code;
    bool beamed;
    bool tied;
};

// Voice 0 of the measure, event by event.
std::vector<SEvent> VoiceZeroOf(const CMeasure& measure)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    std::vector<SEvent> result;
    for (const CVerticalEventChunk* event : events) {
        // Rests are duration chunks too, so they are listed along with the stems. The tests rely
        // on that when they count events.
        const auto* chunk = dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(0));
        if (chunk == nullptr)
            continue;
        const auto* stem = dynamic_cast<const CStemChunk*>(chunk);
        // A rest has no head and so counts as not tied. For a chord the first head speaks for all.
        const auto* head = stem != nullptr ? dynamic_cast<const CNoteChunk*>(stem->GetNote(0)) : nullptr;
        result.push_back(SEvent{ event->GetTimeOffset(), event->GetPosition(), chunk->GetDurationCode(),
                                 chunk->IsBeamed(), head != nullptr && head->GetTiedTo() != nullptr });
    }
    return result;
}

CMidiNote* NoteAt(const CMidiMeasure& measure, LONG time)
{
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        auto* note = dynamic_cast<CMidiNote*>(event);
        // The end of a note is an event of its own in the same list, so the status has to be
        // checked for the start to be found. The first match wins, and null means that no note
        // starts at that time.
        if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn && note->GetTime() == time)
            return note;
    }
    return nullptr;
}

// Quarters spaced unevenly in the first column, two beamed eighths, a half
// and a quarter in the second, any further columns empty.
struct WrittenScore {
    // At least two columns are needed, since the second measure is written whatever the count.
    // Tests that add a note to an empty measure ask for three.
    explicit WrittenScore(int columns = 2) : score(columns)
    {
        score.document.midi = &score.model;
        // The gaps are 0x1800, 0x1400 and 0x3800, where even spacing of four quarters would give
        // 0x2000 each. A rebuild that spaced the measure afresh would therefore be noticed.
        const int positions[] = { 0x0400, 0x1C00, 0x3000, 0x6800 };
        for (int position : positions)
            ChordIn(score, *score.Measure(0), position, { kC5 });
        // Two eighths, a half and a quarter add up to the four quarters of the measure.
        ChordIn(score, *score.Measure(1), 0x0800, { kC5 }, 5);
        ChordIn(score, *score.Measure(1), 0x1800, { kC5 }, 5);
        ChordIn(score, *score.Measure(1), 0x3000, { kC5 }, 3);
        ChordIn(score, *score.Measure(1), 0x6800, { kC5 });
        for (int column = 0; column < 2; ++column)
            Settle(score, *score.Measure(column));
        std::vector<CVerticalEventChunk*> events;
        score.Measure(1)->CollectVerticalEvents(events);
        // The beam joins the first two events, the eighths. It is made after both measures have
        // been settled.
        score.Measure(1)->BeamVoice(score.direct, { dynamic_cast<CDurationChunk*>(events[0]->GetVoiceChunk(0)),
                                                    dynamic_cast<CDurationChunk*>(events[1]->GetVoiceChunk(0)) });
    }

    MidiScoreGrid score;
};

TEST(MidiWriteBackTest, MovedNoteRebuildsOnlyItsMeasure)
{
    WrittenScore written;
    MidiScoreGrid& score = written.score;
    // The second measure is recorded before the edit, to show later that writing back the first
    // leaves it alone.
    const std::vector<SEvent> untouched = VoiceZeroOf(*score.Measure(1));
    ASSERT_EQ(untouched.size(), 4U);
    ASSERT_TRUE(untouched[0].beamed);
    const std::vector<SEvent> before = VoiceZeroOf(*score.Measure(0));
    ASSERT_EQ(before.size(), 4U);

    // The last quarter starts an eighth later and lasts an eighth.
    CMidiNote* note = NoteAt(*score.MidiMeasure(0), 360);
    ASSERT_NE(note, nullptr);
    // Tick 360 is the fourth quarter, 420 the eighth after it, and 60 ticks more reach the barline
    // at 480. The new time and length are set first; then the note is put in its place among the
    // events, and its end event follows.
    note->SetTimes(420, 420);
    note->SetDurations(60, 60);
    score.MidiMeasure(0)->PlaceEvent(*note, nullptr);
    note->UpdateEndEvent();

    score.recorder.Begin(0);
    WriteBackMidiMeasures({ score.MidiMeasure(0) }, score.recorder);
    score.recorder.End();
    EXPECT_TRUE(MidiSyncEnabled());

    const std::vector<SEvent> after = VoiceZeroOf(*score.Measure(0));
    // Three quarters, the new eighth rest and the eighth note make five events where there were
    // four.
    ASSERT_EQ(after.size(), 5U);
    // Untouched columns keep the places their times had, the first one too.
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(after[static_cast<std::size_t>(index)].time, before[static_cast<std::size_t>(index)].time);
        EXPECT_EQ(after[static_cast<std::size_t>(index)].position, before[static_cast<std::size_t>(index)].position)
            << "an untouched column keeps its place " << index;
    }
    EXPECT_EQ(after[3].time, 3 * kQuarterTime) << "an eighth rest where the note was";
    EXPECT_EQ(after[3].position, before[3].position);
    // 3 * 43008 + 21504 = 150528, the second half of the fourth quarter.
    EXPECT_EQ(after[4].time, 3 * kQuarterTime + kQuarterTime / 2);
    // No old column had this time, so there is no place to take over. The new column has to fit
    // between the rest at 0x6800 and the end of the measure at 0x8000.
    EXPECT_GT(after[4].position, before[3].position);
    EXPECT_LT(after[4].position, 0x8000);
    EXPECT_EQ(after[4].code, 5);

    const std::vector<SEvent> other = VoiceZeroOf(*score.Measure(1));
    ASSERT_EQ(other.size(), untouched.size());
    for (std::size_t index = 0; index < other.size(); ++index) {
        EXPECT_EQ(other[index].position, untouched[index].position) << index;
        EXPECT_EQ(other[index].beamed, untouched[index].beamed) << index;
    }
    // Four notes count as eight events, a start and an end each. The rest adds none.
    EXPECT_EQ(score.NoteEventCount(0), 8) << "the MIDI measure is filled from the new notation";
    EXPECT_EQ(score.MidiMeasure(0)->GetScoreMeasure(), score.Measure(0));
}

TEST(MidiWriteBackTest, BeamsOfTheOldNotationAreMadeAgain)
{
    WrittenScore written;
    MidiScoreGrid& score = written.score;
    score.recorder.Begin(0);
    // Nothing was edited here, so a beam or a position that differs afterwards comes from the
    // rebuild itself.
    WriteBackMidiMeasures({ score.MidiMeasure(1) }, score.recorder);
    score.recorder.End();
    const std::vector<SEvent> after = VoiceZeroOf(*score.Measure(1));
    ASSERT_EQ(after.size(), 4U);
    EXPECT_TRUE(after[0].beamed);
    EXPECT_TRUE(after[1].beamed);
    EXPECT_FALSE(after[2].beamed);
    EXPECT_EQ(after[1].position, 0x1800);
    EXPECT_EQ(after[2].position, 0x3000);
    EXPECT_EQ(after[3].position, 0x6800);
}

TEST(MidiWriteBackTest, EmptiedMeasureGetsAHiddenWholeRest)
{
    WrittenScore written;
    MidiScoreGrid& score = written.score;
    // The notes are collected before they are removed, because removing an event changes the list
    // this loop walks.
    std::vector<CMidiNote*> notes;
    for (CMidiTrackEvent* event : score.MidiMeasure(0)->GetEvents()) {
        if (auto* note = dynamic_cast<CMidiNote*>(event); note != nullptr && event->GetStatus() == CMidiTrackEvent::kNoteOn)
            notes.push_back(note);
    }
    ASSERT_EQ(notes.size(), 4U);
    for (CMidiNote* note : notes)
        score.MidiMeasure(0)->RemoveEvent(*note, true);

    score.recorder.Begin(0);
    WriteBackMidiMeasures({ score.MidiMeasure(0) }, score.recorder);
    score.recorder.End();
    // The measure is hidden, yet voice 0 still holds one event, the whole rest, so its time stays
    // filled. The MIDI side has no notes left.
    EXPECT_FALSE(score.Measure(0)->IsVisible());
    const std::vector<SEvent> after = VoiceZeroOf(*score.Measure(0));
    ASSERT_EQ(after.size(), 1U);
    EXPECT_NE(score.Measure(0)->FindWholeRest(), nullptr);
    EXPECT_EQ(score.NoteEventCount(0), 0);
}

TEST(MidiWriteBackTest, NoteLengthenedOverTheBarlineIsTied)
{
    // The second measure starts empty, so whatever it holds after the write-back comes from the
    // lengthened note.
    MidiScoreGrid score(2);
    score.document.midi = &score.model;
    for (int position : { 0x0400, 0x1C00, 0x3000, 0x6800 })
        ChordIn(score, *score.Measure(0), position, { kC5 });
    Settle(score, *score.Measure(0));
    CMidiNote* note = NoteAt(*score.MidiMeasure(0), 360);
    ASSERT_NE(note, nullptr);
    // From 360 the note now lasts to 600. The track splits it at 480 into two tied MIDI notes of
    // 120 ticks.
    ASSERT_TRUE(score.MidiMeasure(0)->GetTrack()->SetNoteDuration(*note, 240));
    ASSERT_NE(note->GetNextTie(), nullptr);

    std::vector<CMidiMeasure*> measures;
    // Both pieces lie in measures of their own, and both measures have to be written back. With
    // the first alone, the tie would have no second head to lead to.
    CollectNoteMeasures(*note, measures);
    ASSERT_EQ(measures.size(), 2U);
    EXPECT_EQ(measures[0], score.MidiMeasure(0));
    score.recorder.Begin(0);
    WriteBackMidiMeasures(measures, score.recorder);
    score.recorder.End();

    const std::vector<SEvent> first = VoiceZeroOf(*score.Measure(0));
    ASSERT_EQ(first.size(), 4U);
    EXPECT_EQ(first[3].code, 4);
    EXPECT_TRUE(first[3].tied) << "tied over the barline";
    const std::vector<SEvent> second = VoiceZeroOf(*score.Measure(1));
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0].time, 0);
    EXPECT_EQ(second[0].code, 4);
    // The note is looked up again by its time, since the rebuild refills the MIDI measure and the
    // earlier pointer may no longer hold.
    CMidiNote* rebuilt = NoteAt(*score.MidiMeasure(0), 360);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->GetNextTie(), nullptr) << "the refilled MIDI notes are tied again";
    // The length over the whole chain, 120 + 120, is that of the edited note.
    EXPECT_EQ(rebuilt->GetTiedDuration(0), 240);
}

TEST(MidiWriteBackTest, TwoStavesKeepTheirOwnProperties)
{
    MidiScoreGrid score(1);
    score.document.midi = &score.model;
    score.grid->AddStaff(score.direct, CStaff::kNormal, 1);
    CMeasure* upper = score.grid->GetSystem(0)->GetMeasure(0);
    CMeasure* lower = score.grid->GetSystem(0)->GetMeasure(1);
    ASSERT_NE(lower, nullptr);
    // Both staves get the same whole note at the same position, so stem length and head shape are
    // all that tells them apart. If the rebuild mixed up the staves, the values 2 and 5 would show
    // it.
    CStemChunk* upperStem = ChordIn(score, *upper, 0x2000, { kC5 }, 2);
    CStemChunk* lowerStem = ChordIn(score, *lower, 0x2000, { kC5 }, 2);
    upperStem->SetStemLength(score.direct, -1792);
    lowerStem->SetStemLength(score.direct, 2048);
    Settle(score, *upper);
    Settle(score, *lower);
    MidiScoreGrid::Head(upperStem)->SetHeadShape(score.direct, 2);
    MidiScoreGrid::Head(lowerStem)->SetHeadShape(score.direct, 5);
    // Each staff's measure has its own MIDI measure, and both are written back in one call.
    auto* upperMidi = dynamic_cast<CMidiMeasure*>(upper->GetMidiObject());
    auto* lowerMidi = dynamic_cast<CMidiMeasure*>(lower->GetMidiObject());
    ASSERT_NE(upperMidi, nullptr);
    ASSERT_NE(lowerMidi, nullptr);

    score.recorder.Begin(0);
    WriteBackMidiMeasures({ upperMidi, lowerMidi }, score.recorder);
    score.recorder.End();
    struct Row {
        CMeasure* measure;
        int shape;
        int stemLength;
    };
    for (const Row& row : { Row{ upper, 2, -1792 }, Row{ lower, 5, 2048 } }) {
        std::vector<CVerticalEventChunk*> events;
        row.measure->CollectVerticalEvents(events);
        ASSERT_EQ(events.size(), 1U);
        const auto* stem = dynamic_cast<const CStemChunk*>(events[0]->GetVoiceChunk(0));
        ASSERT_NE(stem, nullptr);
        // The values are read from the stem now in the measure and not from the pointers above, as
        // the rebuild makes the notation anew.
        EXPECT_EQ(MidiScoreGrid::Head(stem)->GetHeadShape(), row.shape) << "each staff reads its own snapshot";
        EXPECT_EQ(stem->GetStoredStemLength(), row.stemLength);
    }
}

// The notes of the staff's track as "id:pitch@time+duration", measure by
// measure, and whether each is linked to a head.
std::string NotesOf(const MidiScoreGrid& score)
{
    std::string text;
    for (int column = 0; column < score.grid->GetSystemCount(); ++column) {
        text += "|";
        // The lambda is called on the spot and returns the starts of the notes without their end
        // events. The loop keeps the returned vector alive until it is done.
        for (const CMidiNote* note : [&] {
                 std::vector<const CMidiNote*> notes;
                 for (const CMidiTrackEvent* event : score.MidiMeasure(column)->GetEvents()) {
                     const auto* found = dynamic_cast<const CMidiNote*>(event);
                     if (found != nullptr && event->GetStatus() == CMidiTrackEvent::kNoteOn)
                         notes.push_back(found);
                 }
                 return notes;
             }()) {
            // The id is part of the text, so two results are equal just when the notes have the
            // same ids as well as the same values. A question mark stands for a note without a
            // score object.
            text += " " + std::to_string(note->GetId()) + ":" + std::to_string(note->GetPitch()) + "@"
                + std::to_string(note->GetTime()) + "+" + std::to_string(note->GetDuration())
                + (note->GetScoreObject() != nullptr ? "" : "?");
        }
    }
    return text;
}

TEST(MidiWriteBackTest, OneUndoGivesBackScoreAndMidi)
{
    WrittenScore written(3);
    MidiScoreGrid& score = written.score;
    // Three views are taken before the recording begins: the saved score, the dump of the MIDI
    // model, and the notes with their ids and links.
    const std::vector<BYTE> saved = score.Save();
    const std::string midi = test::DumpMidiModel(score.model, true);
    const std::string notes = NotesOf(score);

    score.recorder.Begin(0);
    // The insertion goes through the recorder inside the same bracket as the write-back. That is
    // what lets one undo take back both.
    CMidiNote* added = CMidiNote::Insert(score.recorder, *score.MidiMeasure(2), nullptr, 120, 240, 76, 90);
    ASSERT_NE(added, nullptr);
    std::vector<CMidiMeasure*> measures{ score.MidiMeasure(0) };
    // The list already holds measure 0, and the new note, which runs from tick 120 to 360, adds
    // measure 2. Measure 0 is thus rebuilt without having been edited.
    CollectNoteMeasures(*added, measures);
    ASSERT_EQ(measures.size(), 2U);
    WriteBackMidiMeasures(measures, score.recorder);
    score.recorder.End();
    EXPECT_TRUE(MidiSyncEnabled());
    EXPECT_NE(score.Save(), saved);
    EXPECT_TRUE(score.Measure(2)->IsVisible());
    EXPECT_EQ(score.NoteEventCount(2), 2) << "the new note, written in the first voice";
    EXPECT_EQ(score.NoteEventCount(0), 8);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(MidiSyncEnabled());
    EXPECT_EQ(score.Save(), saved);
    EXPECT_EQ(test::DumpMidiModel(score.model, true), midi);
    EXPECT_EQ(NotesOf(score), notes) << "the notes, their values and their links are back";
    // An empty history after one undo shows that the insertion and both rebuilt measures formed a
    // single step.
    EXPECT_FALSE(score.history.CanUndo()) << "one step";

    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(MidiSyncEnabled());
    EXPECT_EQ(score.NoteEventCount(2), 2);
    EXPECT_EQ(score.NoteEventCount(0), 8);
}

// The events of the track that are no notes, one line each: id, status,
// time and whether a score object still stands behind it.
std::string LinksOfOtherEvents(const MidiScoreGrid& score)
{
    std::string text;
    for (int column = 0; column < score.grid->GetSystemCount(); ++column) {
        for (const CMidiTrackEvent* event : score.MidiMeasure(column)->GetEvents()) {
            const int status = event->GetStatus();
            if (status == CMidiTrackEvent::kNoteOn || status == CMidiTrackEvent::kNoteOff)
                continue;
            const auto* control = dynamic_cast<const CMidiControlEvent*>(event);
            // A control event can be tied to the score through its source instead of a score
            // object, so either counts as linked.
            const bool linked = event->GetScoreObject() != nullptr || (control != nullptr && control->GetSource() != nullptr);
            text += std::to_string(column) + ":" + std::to_string(event->GetId()) + "/" + std::to_string(status) + "@"
                + std::to_string(event->GetTime()) + (linked ? " linked\n" : "\n");
        }
    }
    return text;
}

// The values of the model without the ids the refill draws anew.
std::string ValuesWithoutIds(CMidi& model)
{
    // An entry such as "id 17" becomes "id #". Rebuilding gives new ids, so results of a rebuild
    // and a redo can be compared just in this form, while an undo is compared with its ids.
    static const std::regex ids("(id|event|of) [0-9]+");
    return std::regex_replace(test::DumpMidiModelValues(model), ids, "$1 #");
}

TEST(MidiWriteBackTest, UndoGivesOtherEventsBackWithTheirValues)
{
    WrittenScore written(3);
    MidiScoreGrid& score = written.score;
    CMidiMeasure& measure = *score.MidiMeasure(0);
    // These three events are inserted directly and not through the recorder. They are part of the
    // state that the undo must return to, and the undo does not take them away.
    ASSERT_NE(CMidiControlEvent::Insert(score.direct, measure, nullptr, 60, 7, 93), nullptr);
    ASSERT_NE(CMidiProgramChange::Insert(score.direct, measure, nullptr, 130, false, 41), nullptr);
    ASSERT_NE(CMidiPitchBend::Insert(score.direct, measure, nullptr, 250, -1234), nullptr);
    const std::string values = test::DumpMidiModelValues(score.model);
    // Makes sure that the dump shows the values at all; otherwise the comparisons below could pass
    // without testing them.
    ASSERT_NE(values.find("controller 93"), std::string::npos);
    ASSERT_NE(values.find("program 41"), std::string::npos);
    const std::string links = LinksOfOtherEvents(score);
    const std::vector<BYTE> saved = score.Save();

    score.recorder.Begin(0);
    CMidiNote* added = CMidiNote::Insert(score.recorder, *score.MidiMeasure(2), nullptr, 120, 240, 76, 90);
    ASSERT_NE(added, nullptr);
    // The list starts with the measure that holds the three events, so that measure is refilled
    // although just the third one receives a note.
    std::vector<CMidiMeasure*> measures{ &measure };
    CollectNoteMeasures(*added, measures);
    WriteBackMidiMeasures(measures, score.recorder);
    score.recorder.End();
    const std::string rebuilt = ValuesWithoutIds(score.model);
    EXPECT_NE(rebuilt.find("controller 93"), std::string::npos) << "the rebuild keeps the controller";

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), saved);
    EXPECT_EQ(test::DumpMidiModelValues(score.model), values) << "every event with its own values";
    EXPECT_EQ(LinksOfOtherEvents(score), links) << "and with the score object it stands for";

    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(ValuesWithoutIds(score.model), rebuilt) << "one redo rebuilds";
    EXPECT_EQ(score.NoteEventCount(2), 2);
    // The second undo starts from what the redo built, with its new ids, and must still bring back
    // the original events.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::DumpMidiModelValues(score.model), values) << "undone again";
}

TEST(MidiWriteBackTest, UndoGivesANoteRemovedWithoutRecordItsNoteBack)
{
    WrittenScore written;
    MidiScoreGrid& score = written.score;
    const std::vector<BYTE> saved = score.Save();
    CMidiNote* note = NoteAt(*score.MidiMeasure(0), 240);
    ASSERT_NE(note, nullptr);
    // The note at tick 240, the third quarter, is removed before the recording begins, so the
    // history has no entry for it. The undo can bring it back through the restored notation, from
    // which the MIDI measure is filled.
    score.MidiMeasure(0)->RemoveEvent(*note, true);

    score.recorder.Begin(0);
    WriteBackMidiMeasures({ score.MidiMeasure(0) }, score.recorder);
    score.recorder.End();
    // Three remaining notes give six events, a start and an end each.
    EXPECT_EQ(score.NoteEventCount(0), 6);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), saved);
    EXPECT_EQ(score.NoteEventCount(0), 8);
    // The removed note's pointer is not used again; the restored one is found by its time.
    CMidiNote* back = NoteAt(*score.MidiMeasure(0), 240);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->GetScoreObject(), nullptr) << "linked with its head";
    EXPECT_EQ(back->GetPitch(), 60);
}

// The notes the note groups of the measure made.
int GeneratedNotesOf(const CMidiMeasure& measure)
{
    int count = 0;
    for (const CMidiTrackEvent* event : measure.GetEvents()) {
        const auto* note = dynamic_cast<const CMidiNote*>(event);
        // Only starts are counted, so each generated note adds one and its end event none.
        if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn && note->IsGenerated())
            ++count;
    }
    return count;
}

// A trill on the first or the second quarter of a rebuilt measure: its
// markers keep bracketing the rebuilt column, which plays the trill again,
// as it does after one undo and one redo.
TEST(MidiWriteBackTest, ATrillOverARebuiltColumnPlaysAgainThroughUndoAndRedo)
{
    // The trill's notes are made anew each time it plays: their ids differ.
    static const std::regex generatedIds(" [0-9]+:([^ |]*\\?)");
    // The first position tests a column at the start of the measure, the second one with a
    // neighbour on either side.
    for (const int column : { 0x0400, 0x1C00 }) {
        SCOPED_TRACE(column);
        WrittenScore written(3);
        MidiScoreGrid& score = written.score;
        // The markers stand one unit before and one after the column, at 0x03FF and 0x0401 for the
        // first. They enclose it as long as the rebuild puts the column back at exactly its old
        // position.
        CTrillChunkData* trill =
            CTrillChunkData::Create(score.direct, *score.Measure(0), column - 1, *score.Measure(0), column + 1);
        ASSERT_NE(trill, nullptr);
        trill->SetTrillValue(8);
        const int trilled = GeneratedNotesOf(*score.MidiMeasure(0));
        ASSERT_EQ(trilled, 7) << "a quarter trilled at eight notes a quarter";
        // The pattern replaces ids just where the entry ends in a question mark, so "
        // 17:62@15+15?" becomes " #:62@15+15?". Notes linked to a head keep their ids in the text
        // and must come back with them after the undo.
        const auto played = [&score] { return std::regex_replace(NotesOf(score), generatedIds, " #:$1"); };
        const std::string notes = played();

        score.recorder.Begin(0);
        CMidiNote* added = CMidiNote::Insert(score.recorder, *score.MidiMeasure(2), nullptr, 120, 240, 76, 90);
        ASSERT_NE(added, nullptr);
        std::vector<CMidiMeasure*> measures{ score.MidiMeasure(0) };
        CollectNoteMeasures(*added, measures);
        WriteBackMidiMeasures(measures, score.recorder);
        score.recorder.End();
        EXPECT_EQ(GeneratedNotesOf(*score.MidiMeasure(0)), trilled) << "the rebuilt column plays its trill";
        // One stem means that the trill has let go of the old column and did not take in a
        // neighbour.
        EXPECT_EQ(trill->GetStems().size(), 1U);
        const std::string rebuilt = played();

        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(GeneratedNotesOf(*score.MidiMeasure(0)), trilled) << "undone";
        EXPECT_EQ(played(), notes);
        ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(GeneratedNotesOf(*score.MidiMeasure(0)), trilled) << "redone";
        EXPECT_EQ(score.NoteEventCount(2), 2);
    }
}

TEST(MidiWriteBackTest, MeasuresWithoutScoreMeasureAreLeftOut)
{
    test::MidiOnlyModel model({ { 4, 4 } });
    // The recorder has nothing behind it. A measure without a score measure, a null entry and an
    // empty list must all be passed over, and a depth of 0 shows that no bracket stays open.
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    WriteBackMidiMeasures({ model.Measure(0, 1), nullptr }, recorder);
    EXPECT_EQ(recorder.GetDepth(), 0);
    WriteBackMidiMeasures({}, recorder);
}

TEST(MidiWriteBackTest, CollectedMeasuresFollowSystemsThenTracksDownward)
{
    test::MidiOnlyModel model({ { 4, 4 }, { 4, 4 }, { 4, 4 } }, 2);
    auto* note = new CMidiNote(model.model.NewId(), 60, 100, 240, 0);
    model.Measure(0, 1)->AddEvent(*note);
    // The lengthened note runs over the barline and becomes a chain of tied pieces, one to a
    // measure.
    ASSERT_TRUE(model.part->GetTrack(1)->SetNoteDuration(*note, 1000));
    // The list is out of order on purpose and already holds two measures the note passes through,
    // which must not appear twice.
    std::vector<CMidiMeasure*> measures{ model.Measure(2, 1), model.Measure(1, 2), model.Measure(1, 1) };
    // The search starts from the second piece, yet the first measure must be found too, so the
    // chain is followed backward as well as forward. Within system 1, track 2 comes before track
    // 1.
    CollectNoteMeasures(*note->GetNextTie(), measures);
    const std::vector<CMidiMeasure*> expected{ model.Measure(0, 1), model.Measure(1, 2), model.Measure(1, 1),
                                               model.Measure(2, 1) };
    EXPECT_EQ(measures, expected);
}

} // namespace
} // namespace ov
