// A vertical event and a real MIDI model: the MIDI notes of its notes follow
// it into, between and out of measures and go with a deleted voice or
// column; the arpeggio coming or going rolls the chord's notes or lets
// them strike together again. Also the nearest recognised note head of a
// column, and the boxes of hidden voices while hidden objects are shown.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "MIDI/NoteGroups/MidiArpeggio.h"
#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/MidiGridTestSupport.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ov {
namespace {

constexpr int kVeMidiG4 = CNoteChunk::kOwnStaff | 0x8002;
constexpr int kVeMidiB4 = CNoteChunk::kOwnStaff | 0x8004;

// Chords in the two-measure staff with MIDI measures.
struct VerticalEventMidiScore : test::MidiMeasureGrid {
    // A column outside any measure holding a chord of heads at the
    // positions in slot 0.
    CVerticalEventChunk* LooseChord(const std::vector<int>& positions)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(0x2000);
        auto* stem = new CStemChunk(grid.NewId(), 4);
        for (const int position : positions)
            EXPECT_TRUE(stem->AddNote(*new CNoteChunk(grid.NewId(), position, 0)));
        int slot = 0;
        EXPECT_TRUE(event->AddVoice(*stem, slot));
        return event;
    }
    CStemChunk* StemOf(const CVerticalEventChunk& event) const
    {
        return dynamic_cast<CStemChunk*>(event.GetVoiceChunk(0));
    }
};

TEST(VerticalEventChunkTest, TheMidiNotesFollowTheColumnBetweenMeasures)
{
    VerticalEventMidiScore score;
    CVerticalEventChunk* event = score.LooseChord({ kVeMidiG4, kVeMidiB4 });
    CStemChunk* stem = score.StemOf(*event);
    ASSERT_NE(stem, nullptr);
    CNoteChunk* low = stem->GetNoteHead(0);
    CNoteChunk* high = stem->GetNoteHead(1);
    EXPECT_EQ(low->GetMidiNote(), nullptr) << "no MIDI note outside a measure";

    struct Step {
        const char* what;
        int column;
    };
    const Step steps[] = {
        { "attached to the first measure", 0 },
        { "moved to the second measure", 1 },
        { "back in the first", 0 },
    };
    const CMidiNote* notes[2] = {};
    for (const Step& step : steps) {
        ASSERT_TRUE(event->AttachToMeasure(*score.grid.At(0, step.column))) << step.what;
        for (int index = 0; index < 2; ++index) {
            const CMidiNote* note = score.NoteOf(stem->GetNoteHead(index));
            ASSERT_NE(note, nullptr) << step.what;
            EXPECT_EQ(note->GetMeasure(), score.MidiMeasure(step.column)) << step.what;
            if (notes[index] != nullptr) {
                EXPECT_EQ(note, notes[index]) << step.what << ": each head keeps its one MIDI note";
            }
            notes[index] = note;
        }
        EXPECT_EQ(score.NoteCount(step.column), 2) << step.what;
        EXPECT_EQ(score.NoteCount(1 - step.column), 0) << step.what << ": the former MIDI measure let them go";
    }
    // The measure's pitch context pass reran: the notes sound their heads.
    EXPECT_EQ(score.NoteOf(low)->GetPitch(), 67);
    EXPECT_EQ(score.NoteOf(high)->GetPitch(), 71);

    // Taken out without deletion: the notes leave the MIDI measure, linked.
    ASSERT_TRUE(event->DetachFromMeasure(*score.grid.At(0, 0), false, nullptr));
    EXPECT_EQ(score.NoteOf(low)->GetMeasure(), nullptr);
    EXPECT_EQ(score.NoteOf(low), notes[0]);
    EXPECT_EQ(score.NoteOf(low)->GetScoreObject(), low);
    EXPECT_EQ(score.NoteCount(0), 0);
    ASSERT_TRUE(event->AttachToMeasure(*score.grid.At(0, 1)));
    EXPECT_EQ(score.NoteOf(low)->GetMeasure(), score.MidiMeasure(1));

    // A deleted column takes its notes' MIDI notes along.
    ASSERT_TRUE(event->Delete(score.direct));
    EXPECT_EQ(score.NoteCount(0), 0);
    EXPECT_EQ(score.NoteCount(1), 0);
}

TEST(VerticalEventChunkTest, AVoiceTakesItsMidiNotesAlong)
{
    VerticalEventMidiScore score;
    CVerticalEventChunk* first = score.LooseChord({ kVeMidiG4 });
    ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*first));
    auto* second = new CVerticalEventChunk(score.grid.NewId());
    second->SetPositionDirect(0x4000);
    ASSERT_TRUE(score.grid.At(0, 1)->AddChunk(*second));
    CStemChunk* stem = score.StemOf(*first);
    ASSERT_NE(stem, nullptr);
    CNoteChunk* head = stem->GetNoteHead(0);
    ASSERT_NE(score.NoteOf(head), nullptr);

    // The chord moves to the column of the next measure, then is deleted.
    ASSERT_TRUE(stem->MoveToEvent(score.direct, *second));
    EXPECT_EQ(score.NoteOf(head)->GetMeasure(), score.MidiMeasure(1));
    EXPECT_EQ(score.NoteCount(0), 0);
    ASSERT_TRUE(stem->Delete(score.direct));
    EXPECT_EQ(score.NoteCount(1), 0);
}

TEST(VerticalEventChunkTest, TheArpeggioComingOrGoingRollsTheChordOrStrikesItAgain)
{
    VerticalEventMidiScore score;
    CVerticalEventChunk* event = score.LooseChord({ kVeMidiG4, kVeMidiB4 });
    ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*event));
    CStemChunk* stem = score.StemOf(*event);
    ASSERT_NE(stem, nullptr);
    // The times the chord's notes start at, lowest first.
    const auto starts = [&] {
        std::vector<LONG> times;
        for (int index = 0; index < stem->GetNoteCount(); ++index)
            times.push_back(score.NoteOf(stem->GetNoteHead(index))->GetTime());
        return times;
    };
    const std::vector<LONG> struck{ 0, 0 };
    ASSERT_EQ(starts(), struck);

    score.recorder.Begin(44118);
    CArpeggioChunk* arpeggio = CArpeggioChunk::InsertArpeggio(score.recorder, *event, CArpeggioChunk::kRollUp);
    score.recorder.End();
    ASSERT_NE(arpeggio, nullptr);
    const auto* group = dynamic_cast<const CMidiArpeggio*>(arpeggio->GetMidiObject());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMembers().size(), 2u) << "the new arpeggio rolls both heads";
    const std::vector<LONG> rolled = starts();
    ASSERT_EQ(rolled.size(), 2u);
    EXPECT_EQ(rolled[0], 0);
    EXPECT_GT(rolled[1], 0) << "upwards: the higher note comes later";

    ASSERT_TRUE(arpeggio->Delete(score.recorder));
    EXPECT_EQ(event->GetArpeggio(), nullptr);
    EXPECT_EQ(starts(), struck) << "the removal is performed too";

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(event->GetArpeggio(), nullptr);
    EXPECT_EQ(starts(), rolled) << "the arpeggio brought back rolls the heads again";
}

TEST(VerticalEventChunkTest, TheNearestRecognisedHeadWithinTheTolerance)
{
    VerticalEventMidiScore score;
    CVerticalEventChunk* event = score.LooseChord({ kVeMidiG4, kVeMidiB4, CNoteChunk::kOwnStaff | 0x8006 });
    ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*event));
    CStemChunk* stem = score.StemOf(*event);
    ASSERT_NE(stem, nullptr);
    // Centres (105, 205) and (105, 185); the third head was not recognised.
    stem->GetNoteHead(0)->SetRecogRect(CRecogRect(100, 200, 110, 210, 0));
    stem->GetNoteHead(1)->SetRecogRect(CRecogRect(100, 180, 110, 190, 0));

    struct Case {
        CPoint point;
        int tolerance;
        int head; // index in the chord, -1 none
        int distance;
    };
    const Case cases[] = {
        { CPoint(105, 205), 0, 0, 0 },
        { CPoint(108, 209), 5, 0, 5 },
        { CPoint(108, 209), 4, -1, -7 },
        { CPoint(105, 192), 10, 1, 7 },
        { CPoint(105, 195), 10, 0, 10 }, // equally near: the lower head, met first
        { CPoint(105, 140), 50, 1, 45 },
        { CPoint(105, 140), 44, -1, -7 },
    };
    for (const Case& c : cases) {
        int distance = -7;
        const CNoteChunk* found = event->FindNearestNote(c.point, c.tolerance, distance);
        EXPECT_EQ(found, c.head < 0 ? nullptr : stem->GetNoteHead(c.head)) << c.point.x << "," << c.point.y;
        EXPECT_EQ(distance, c.distance) << c.point.x << "," << c.point.y;
    }
}

TEST(VerticalEventChunkTest, HiddenVoicesGetBoxesWhileHiddenObjectsAreShown)
{
    VerticalEventMidiScore score;
    CVerticalEventChunk* event = score.LooseChord({ kVeMidiG4 });
    ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*event));
    CStemChunk* stem = score.StemOf(*event);
    ASSERT_NE(stem, nullptr);
    stem->SetHiddenState(true);
    CChunkBoxPool& boxes = score.boxes;
    for (const bool showHidden : { false, true }) {
        std::vector<int> chunkBoxes;
        std::vector<int> eventBoxes;
        score.grid.At(0, 0)->RegisterBoxes(boxes, 0, 609, chunkBoxes, eventBoxes, false, false, {}, showHidden);
        const bool stemBoxed = std::any_of(chunkBoxes.begin(), chunkBoxes.end(),
                                           [&](int index) { return boxes.GetRecord(index).GetChunk() == stem; });
        EXPECT_EQ(stemBoxed, showHidden);
        EXPECT_EQ(eventBoxes.size(), 1u) << "the column's own box either way";
    }
}

} // namespace
} // namespace ov
