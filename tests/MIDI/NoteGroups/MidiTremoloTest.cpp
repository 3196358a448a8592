// The single-note tremolo group: the highest head repeated every
// division / 2^strokes ticks, each repeat two thirds of a step long.

#include "MIDI/NoteGroups/MidiTremolo.h"

#include "MIDI/NoteGroups/MidiArticulationTestSupport.h"
#include "Score/Chunks/Durations/ArticulationSet.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using S = CArticulationSet;

TEST(MidiTremoloTest, RepeatsTheHighestHeadByItsStrokes)
{
    test::MidiArticulationScore score;
    CStemChunk* stem = score.Chord(3, { score.kB4, score.kD5 });
    ASSERT_NE(stem, nullptr);
    CMidiTremolo tremolo(-1);
    EXPECT_EQ(tremolo.GetKind(), 16);
    tremolo.SetChunk(stem);
    EXPECT_TRUE(tremolo.ActsOn(*stem->LastNote()));
    EXPECT_FALSE(tremolo.ActsOn(*stem->FirstNote()));
    // Applying a record rebuilds the stem's groups: the group attaches again.

    struct Case {
        int strokes;
        int length;
        int notes;   // played notes, the note itself first
        int spacing; // ticks between them
        int each;    // length of each
    };
    // Division 120: a half note (240) with 2 strokes gives 8 notes 30 apart,
    // 20 long; one stroke on an eighth (60), or on 100 ticks where no repeat
    // fits, leaves it whole.
    const Case cases[] = {
        { 2, 240, 8, 30, 20 }, { 1, 240, 4, 60, 40 }, { 1, 60, 1, 0, 60 }, { 1, 100, 1, 0, 100 },
        { 3, 120, 8, 15, 10 }, { 0, 240, 2, 120, 80 },
    };
    for (const Case& test : cases) {
        CArticulationSet record = stem->GetArticulations();
        record[S::kTremolo] = static_cast<signed char>(test.strokes);
        stem->ApplyArticulations(record);
        EXPECT_EQ(tremolo.GetChunk(), nullptr);
        tremolo.SetChunk(stem);
        const std::vector<SMidiPlayedNote> played = tremolo.Perform({ 480, test.length, 74, 85 }, 120);
        ASSERT_EQ(played.size(), static_cast<std::size_t>(test.notes)) << test.strokes << " " << test.length;
        for (std::size_t index = 0; index < played.size(); ++index) {
            const int time = 480 + static_cast<int>(index) * test.spacing;
            EXPECT_EQ(played[index], (SMidiPlayedNote{ time, test.each, 74, 85 })) << test.strokes << " " << index;
        }
    }

    // Four strokes at division 120: steps of 7.5 ticks, each start rounded;
    // a count beyond 4 counts as 4.
    for (int strokes : { 4, 100 }) {
        CArticulationSet record = stem->GetArticulations();
        record[S::kTremolo] = static_cast<signed char>(strokes);
        stem->ApplyArticulations(record);
        tremolo.SetChunk(stem);
        std::vector<SMidiPlayedNote> expected;
        for (int time : { 480, 488, 495, 503, 510, 518, 525, 533 })
            expected.push_back({ time, 5, 74, 85 });
        EXPECT_EQ(tremolo.Perform({ 480, 60, 74, 85 }, 120), expected) << strokes;
    }
}

// At division 480 the steps are four times as long: a half note (960) with
// 2 strokes gives 8 notes 120 apart, 80 long; one stroke on an eighth (240)
// leaves it whole.
TEST(MidiTremoloTest, TheDivisionSetsTheStep)
{
    test::MidiArticulationScore score;
    CStemChunk* stem = score.Chord(3, { score.kD5 });
    ASSERT_NE(stem, nullptr);
    struct Case {
        int strokes;
        int length;
        int notes;
        int spacing;
        int each;
    };
    const Case cases[] = { { 2, 960, 8, 120, 80 }, { 1, 240, 1, 0, 240 }, { 3, 480, 8, 60, 40 } };
    for (const Case& test : cases) {
        CArticulationSet record = stem->GetArticulations();
        record[S::kTremolo] = static_cast<signed char>(test.strokes);
        stem->ApplyArticulations(record);
        CMidiTremolo tremolo(-1);
        tremolo.SetChunk(stem);
        const std::vector<SMidiPlayedNote> played = tremolo.Perform({ 0, test.length, 74, 85 }, 480);
        ASSERT_EQ(played.size(), static_cast<std::size_t>(test.notes)) << test.strokes << " " << test.length;
        for (std::size_t index = 0; index < played.size(); ++index) {
            const int time = static_cast<int>(index) * test.spacing;
            EXPECT_EQ(played[index], (SMidiPlayedNote{ time, test.each, 74, 85 })) << test.strokes << " " << index;
        }
    }
}

} // namespace
} // namespace ov
