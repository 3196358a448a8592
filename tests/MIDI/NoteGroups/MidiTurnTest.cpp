// The turn group: main, lower, main, upper, main in five equal parts of
// the highest head.

#include "MIDI/NoteGroups/MidiTurn.h"

#include "MIDI/NoteGroups/MidiArticulationTestSupport.h"
#include "Score/Chunks/Durations/ArticulationSet.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using S = CArticulationSet;

TEST(MidiTurnTest, PlaysFiveEqualPartsAroundTheHighestHead)
{
    test::MidiArticulationScore score;
    CStemChunk* stem = score.Chord(4, { score.kB4, score.kD5 });
    ASSERT_NE(stem, nullptr);
    CArticulationSet record = stem->GetArticulations();
    record[S::kTurn] = -1;
    record[S::kOrnamentAccidentalBelow] = static_cast<signed char>(0x80);
    stem->ApplyArticulations(record);

    CMidiTurn turn(-1);
    EXPECT_EQ(turn.GetKind(), 18);
    turn.SetChunk(stem);
    EXPECT_TRUE(turn.ActsOn(*stem->LastNote()));
    EXPECT_FALSE(turn.ActsOn(*stem->FirstNote()));
    // D5 (74): C#5 below (the sharp), E5 above; 124 ticks: five parts of 24.
    const std::vector<SMidiPlayedNote> expected{
        { 0, 24, 74, 70 }, { 24, 24, 73, 70 }, { 48, 24, 74, 70 }, { 72, 24, 76, 70 }, { 96, 24, 74, 70 } };
    EXPECT_EQ(turn.Perform({ 0, 124, 74, 70 }, 120), expected);
    const SMidiPlayedNote shortNote{ 0, 4, 74, 70 };
    EXPECT_EQ(turn.Perform(shortNote, 120), std::vector<SMidiPlayedNote>{ shortNote });
    // A quarter at division 480: five parts of 96.
    const std::vector<SMidiPlayedNote> quarter480{
        { 0, 96, 74, 70 }, { 96, 96, 73, 70 }, { 192, 96, 74, 70 }, { 288, 96, 76, 70 }, { 384, 96, 74, 70 } };
    EXPECT_EQ(turn.Perform({ 0, 480, 74, 70 }, 480), quarter480);
    EXPECT_EQ(turn.Perform(shortNote, 480), std::vector<SMidiPlayedNote>{ shortNote });
}

} // namespace
} // namespace ov
