// The two-note tremolo group on real MIDI notes: the two notes alternating
// every division / 2^strokes ticks over the time of both, each two thirds
// of a step long, the second note in the last slot; over a barline; notes
// that do not follow each other or a step that does not fit play plain;
// the score's tremolo plays as it is made, deleted and undone.

#include "MIDI/NoteGroups/MidiAltTremolo.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

constexpr int kQuarter = CDurationChunk::kQuarterTicks;
constexpr int kHalfCode = 3;
constexpr int kQuarterCode = 4;
constexpr int kEighthCode = 5;

struct Slot {
    LONG tick; // absolute
    LONG duration;
    int pitch;
    bool operator==(const Slot& other) const
    {
        return tick == other.tick && duration == other.duration && pitch == other.pitch;
    }
};

std::ostream& operator<<(std::ostream& out, const Slot& slot)
{
    return out << "{" << slot.tick << ", " << slot.duration << ", " << slot.pitch << "}";
}

// The first note and the notes chained behind it.
std::vector<Slot> Chain(const CMidiNote& note)
{
    std::vector<Slot> played;
    for (const CMidiNote* piece = &note; piece != nullptr && played.size() < 64; piece = piece->GetNextPiece())
        played.push_back({ piece->GetAbsoluteTime(), piece->GetDuration(), piece->GetPitch() });
    return played;
}

// G4 (67) and B4 (71) alternating from the tick.
std::vector<Slot> Alternation(LONG from, int count, LONG step, LONG length)
{
    std::vector<Slot> played;
    for (int index = 0; index < count; ++index)
        played.push_back({ from + index * step, length, index % 2 == 0 ? 67 : 71 });
    return played;
}

// A stem with one head, after the stems of the column before it.
CStemChunk* Stem(MidiScoreGrid& score, int column, int position, int code)
{
    const int place = 0x1000 * (1 + static_cast<int>(score.Measure(column)->GetChunks().size()));
    return score.Chord(column, place, { position }, code);
}

// The tremolo of the stems with the strokes; as the editor does after
// making one, the measures are timed again (each stem now counts half) and
// perform again.
CLongTremoloChunkData* Tremolo(MidiScoreGrid& score, CStemChunk& first, CStemChunk& second,
                               COperationRecorder& recorder, int strokes = 1)
{
    CLongTremoloChunkData* tremolo = CLongTremoloChunkData::CreateTremolo(recorder, first, second);
    if (tremolo == nullptr)
        return nullptr;
    if (strokes != 1)
        tremolo->SetProperty(CLongTremoloChunkData::kPropertyStrokes, strokes);
    for (CStemChunk* stem : { &first, &second }) {
        stem->GetMeasure()->UpdateTiming();
        score.model.RefreshMeasure(*stem->GetMeasure());
    }
    return tremolo;
}

TEST(MidiAltTremoloTest, TheStepOfTheStrokes)
{
    struct Case {
        int strokes;
        int division;
        double step;
    };
    const Case cases[] = {
        { 1, 120, 60.0 },  { 2, 120, 30.0 },  { 3, 120, 15.0 }, { 4, 120, 7.5 },
        { 1, 480, 240.0 }, { 2, 480, 120.0 }, { 3, 480, 60.0 }, { 33, 480, 240.0 },
    };
    for (const Case& test : cases)
        EXPECT_EQ(CMidiAltTremolo::GetTremoloStep(test.strokes, test.division), test.step)
            << test.strokes << " " << test.division;
}

TEST(MidiAltTremoloTest, TheTwoNotesAlternate)
{
    struct Case {
        int strokes;
        std::vector<Slot> played;
    };
    // Two half notes in a tremolo, a quarter each, at division 120: 240
    // ticks in steps of 120 / 2^strokes, each note two thirds of a step;
    // the low five bits count. Without strokes the second note only moves
    // to its slot: no copy chains the two.
    const Case cases[] = {
        { 1, Alternation(0, 4, 60, 40) },
        { 2, Alternation(0, 8, 30, 20) },
        { 32, Alternation(0, 2, 120, 80) },
        { 33, Alternation(0, 4, 60, 40) },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        CStemChunk* firstStem = Stem(score, 0, MidiScoreGrid::kG4, kHalfCode);
        CStemChunk* secondStem = Stem(score, 0, MidiScoreGrid::kB4, kHalfCode);
        ASSERT_TRUE(firstStem != nullptr && secondStem != nullptr);
        ASSERT_NE(Tremolo(score, *firstStem, *secondStem, score.direct, test.strokes), nullptr);
        const CMidiNote* first = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(firstStem));
        const CMidiNote* second = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(secondStem));
        ASSERT_TRUE(first != nullptr && second != nullptr);
        const std::vector<Slot> chained =
            test.played.size() > 2 ? test.played : std::vector<Slot>{ test.played.front() };
        EXPECT_EQ(Chain(*first), chained) << test.strokes;
        EXPECT_EQ(Chain(*second).front(), test.played.back()) << test.strokes << ": the second note last";
        EXPECT_EQ(second->GetSecondTime(), 120) << test.strokes;
        EXPECT_EQ(second->GetSecondDuration(), 120) << test.strokes;
        EXPECT_EQ(first->GetSecondDuration(), 120) << test.strokes;
        EXPECT_EQ(score.NoteEventCount(0), 2 * static_cast<int>(test.played.size())) << test.strokes;

        score.model.RefreshMeasure(*score.Measure(0));
        EXPECT_EQ(Chain(*first), chained) << test.strokes << ": performed again";
        EXPECT_EQ(score.NoteEventCount(0), 2 * static_cast<int>(test.played.size())) << test.strokes;
    }
}

// The first note ends at the barline, the second starts the next measure:
// the first note's measure makes the notes of both; performing either
// measure again gives the same.
TEST(MidiAltTremoloTest, OverTheBarline)
{
    MidiScoreGrid score(2);
    ASSERT_NE(Stem(score, 0, MidiScoreGrid::kE4, kHalfCode), nullptr);
    ASSERT_NE(Stem(score, 0, MidiScoreGrid::kE4, kQuarterCode), nullptr);
    CStemChunk* firstStem = Stem(score, 0, MidiScoreGrid::kG4, kHalfCode);
    CStemChunk* secondStem = Stem(score, 1, MidiScoreGrid::kB4, kHalfCode);
    ASSERT_TRUE(firstStem != nullptr && secondStem != nullptr);
    ASSERT_NE(Tremolo(score, *firstStem, *secondStem, score.direct), nullptr);
    const CMidiNote* first = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(firstStem));
    const CMidiNote* second = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(secondStem));
    const std::vector<Slot> played = Alternation(360, 4, 60, 40);
    for (const int column : { -1, 0, 1 }) {
        if (column >= 0)
            score.model.RefreshMeasure(*score.Measure(column));
        EXPECT_EQ(Chain(*first), played) << column;
        EXPECT_EQ(second->GetMeasure(), score.MidiMeasure(1)) << column;
        EXPECT_EQ(second->GetTime(), 60) << column;
        EXPECT_EQ(second->GetSecondTime(), 0) << column;
        EXPECT_EQ(score.NoteEventCount(0), 2 * 4) << column << ": two notes before, the first note, a copy";
        EXPECT_EQ(score.NoteEventCount(1), 2 * 2) << column;
    }
}

TEST(MidiAltTremoloTest, NotesTheTremoloDoesNotFitPlayPlain)
{
    struct Case {
        const char* name;
        int code;
        int gap; // score units the second note is moved later
        int strokes;
        std::vector<Slot> plain;
    };
    const Case cases[] = {
        { "a gap between the notes", kHalfCode, kQuarter / 2, 1, { { 0, 120, 67 }, { 180, 120, 71 } } },
        { "a step below a tick", kHalfCode, 0, 31, { { 0, 120, 67 }, { 120, 120, 71 } } },
        { "a step longer than the notes", kEighthCode, 0, 1, { { 0, 30, 67 }, { 30, 30, 71 } } },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        CStemChunk* firstStem = Stem(score, 0, MidiScoreGrid::kG4, test.code);
        CStemChunk* secondStem = Stem(score, 0, MidiScoreGrid::kB4, test.code);
        ASSERT_TRUE(firstStem != nullptr && secondStem != nullptr) << test.name;
        ASSERT_NE(Tremolo(score, *firstStem, *secondStem, score.direct, test.strokes), nullptr) << test.name;
        if (test.gap != 0) {
            CVerticalEventChunk* column = secondStem->GetVerticalEvent();
            column->SetTimeOffset(column->GetTimeOffset() + test.gap);
            score.model.RefreshMeasure(*score.Measure(0));
        }
        const CMidiNote* first = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(firstStem));
        const CMidiNote* second = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(secondStem));
        EXPECT_EQ(Chain(*first), std::vector<Slot>{ test.plain.front() }) << test.name;
        EXPECT_EQ(Chain(*second), std::vector<Slot>{ test.plain.back() }) << test.name;
        EXPECT_EQ(score.NoteEventCount(0), 4) << test.name;
    }
}

TEST(MidiAltTremoloTest, DeletingTheTremoloUndoAndRedo)
{
    MidiScoreGrid score(1);
    CStemChunk* firstStem = Stem(score, 0, MidiScoreGrid::kG4, kHalfCode);
    CStemChunk* secondStem = Stem(score, 0, MidiScoreGrid::kB4, kHalfCode);
    ASSERT_TRUE(firstStem != nullptr && secondStem != nullptr);
    CLongTremoloChunkData* tremolo = Tremolo(score, *firstStem, *secondStem, score.recorder);
    ASSERT_NE(tremolo, nullptr);
    const CMidiNote* first = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(firstStem));
    ASSERT_EQ(Chain(*first).size(), 4u) << "made";

    ASSERT_TRUE(tremolo->Delete(score.recorder, 0));
    EXPECT_EQ(Chain(*first).size(), 1u) << "deleted";
    EXPECT_EQ(first->GetDuration(), 240) << "deleted: the first note whole again";
    EXPECT_EQ(score.NoteEventCount(0), 4);
    EXPECT_TRUE(first->GetNoteGroups().empty());
    EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Chain(*first).size(), 4u) << "undone";
    EXPECT_EQ(score.NoteEventCount(0), 8);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Chain(*first).size(), 1u) << "redone";
    EXPECT_EQ(score.NoteEventCount(0), 4);
    EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
}

} // namespace
} // namespace ov
