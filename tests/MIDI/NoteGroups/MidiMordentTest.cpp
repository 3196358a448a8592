// The mordent group: main, the step above (below for the inverted
// mordent) with the record's ornament accidental, main, on the highest head.

#include "MIDI/NoteGroups/MidiMordent.h"

#include "MIDI/NoteGroups/MidiArticulationTestSupport.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Notes/NoteChunk.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using S = CArticulationSet;

// Perform is called directly with a hand-made note, so no MIDI measure is involved: the stem
// supplies the pitches and the articulation record, the call supplies time, length and velocity.
TEST(MidiMordentTest, PlaysTheAuxiliaryForAnEighthOfTheHighestHead)
{
    test::MidiArticulationScore score;
    // B4 and D5 (74) in the treble clef: C5 above, C#5 with a sharp; C5
    // below, Cb5 with a flat.
    CStemChunk* stem = score.Chord(4, { score.kB4, score.kD5 });
    ASSERT_NE(stem, nullptr);
    // The notes given to Perform below carry pitch 74 as a literal, so this head must really sound
    // 74 for the steps of 76 above and 72 below to be its neighbours.
    ASSERT_EQ(static_cast<CNoteChunk*>(stem->LastNote())->GetMidiPitch(true), 74);

    struct Case {
        int which;
        int accidentalAbove;
        int accidentalBelow;
        int auxiliary;
    };
    // Each variant reads the accidental of its own side only: with 0x20 above and 0x80 below, the
    // step above drops from 76 to 75, while the step below rises from 72 to 73.
    const Case cases[] = {
        { CMidiMordent::kWhichMordent, 0, 0, 76 },
        { CMidiMordent::kWhichMordent, 0x20, 0x80, 75 },
        { CMidiMordent::kWhichInverted, 0, 0, 72 },
        { CMidiMordent::kWhichInverted, 0x20, 0x80, 73 },
    };
    for (const Case& test : cases) {
        // This is a copy, so the changed accidentals reach the stem only through
        // ApplyArticulations.
        CArticulationSet record = stem->GetArticulations();
        record[S::kOrnamentAccidentalAbove] = static_cast<signed char>(test.accidentalAbove);
        record[S::kOrnamentAccidentalBelow] = static_cast<signed char>(test.accidentalBelow);
        stem->ApplyArticulations(record);
        CMidiMordent mordent(-1, test.which);
        EXPECT_EQ(mordent.GetKind(), 14 + test.which);
        mordent.SetChunk(stem);
        EXPECT_TRUE(mordent.ActsOn(*stem->LastNote()));
        EXPECT_FALSE(mordent.ActsOn(*stem->FirstNote())) << "only the highest head";

        // The first two notes take 120 / 8 = 15 ticks each and the last takes the remaining 90, so
        // the three still end at 1120, where the plain note would.
        const std::vector<SMidiPlayedNote> played = mordent.Perform({ 1000, 120, 74, 85 }, 120);
        const std::vector<SMidiPlayedNote> expected{
            { 1000, 15, 74, 85 }, { 1015, 15, test.auxiliary, 85 }, { 1030, 90, 74, 85 } };
        EXPECT_EQ(played, expected) << test.which << " " << test.accidentalAbove;
    }
}

TEST(MidiMordentTest, ANoteShorterThanEightTicksStaysWhole)
{
    test::MidiArticulationScore score;
    CStemChunk* stem = score.Chord(4, { score.kB4 });
    ASSERT_NE(stem, nullptr);
    CMidiMordent mordent(-1, CMidiMordent::kWhichMordent);
    const SMidiPlayedNote note{ 0, 7, 71, 85 };
    const SMidiPlayedNote whole{ 0, 120, 71, 85 };
    // This has to run before SetChunk: without a stem there is no step to look up, and even a full
    // quarter comes back unsplit.
    EXPECT_EQ(mordent.Perform(whole, 120), std::vector<SMidiPlayedNote>{ whole }) << "no stem";
    mordent.SetChunk(stem);
    EXPECT_EQ(mordent.Perform(note, 120), std::vector<SMidiPlayedNote>{ note });
    // Eight ticks is the shortest length that splits, since 8 / 8 gives the short notes one tick
    // each, while 7 / 8 rounds down to nothing.
    EXPECT_EQ(mordent.Perform({ 0, 8, 71, 85 }, 120).size(), 3u);
    // A quarter at division 480: 60, 60 and 360; 7 ticks stay whole there too.
    const std::vector<SMidiPlayedNote> quarter480{ { 0, 60, 71, 85 }, { 60, 60, 72, 85 }, { 120, 360, 71, 85 } };
    EXPECT_EQ(mordent.Perform({ 0, 480, 71, 85 }, 480), quarter480);
    EXPECT_EQ(mordent.Perform(note, 480), std::vector<SMidiPlayedNote>{ note });
}

} // namespace
} // namespace ov
