// The accent group: every head of its stem, the stem's percentage for
// accents and soft accents, 30 % for sforzato and sforzando, at most 127.

#include "MIDI/MidiAccent.h"

#include "MIDI/MidiArticulationTestSupport.h"
#include "Score/Chunks/ArticulationSet.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using S = CArticulationSet;

TEST(MidiAccentTest, RaisesTheVelocityOfEveryHead)
{
    test::MidiArticulationScore score;
    // Two heads on one stem, and a second stem with the same pitch as one of them: a group has to
    // tell heads apart by their stem and not by their pitch.
    CStemChunk* chord = score.Chord(4, { score.kB4, score.kD5 });
    CStemChunk* other = score.Chord(4, { score.kB4 });
    ASSERT_NE(chord, nullptr);
    ASSERT_NE(other, nullptr);
    CArticulationSet record = chord->GetArticulations();
    record[S::kAccentVelocity] = 15;
    chord->ApplyArticulations(record);

    CMidiAccent accent(-1, CMidiAccent::kAccent);
    accent.SetChunk(chord);
    EXPECT_TRUE(accent.ActsOn(*chord->FirstNote()));
    EXPECT_TRUE(accent.ActsOn(*chord->LastNote()));
    EXPECT_FALSE(accent.ActsOn(*other->FirstNote())) << "a head of another stem";

    struct Case {
        int kind;
        int velocity;
        int played;
    };
    // 15 % on 80 and 100: 92 and 115; 30 % on 100 for sforzato: 127 at most.
    const Case cases[] = {
        { CMidiAccent::kAccent, 80, 92 },     { CMidiAccent::kAccent, 100, 115 },
        { CMidiAccent::kSoftAccent, 80, 92 }, { CMidiAccent::kSforzato, 100, 127 },
        { CMidiAccent::kSforzando, 50, 65 },  { CMidiAccent::kAccent, 0, 0 },
    };
    // Only the velocity may change; the other three fields come back as given. Sforzando does not
    // use the stem's 15 %: 50 plus 30 % is 65. Sforzato on 100 would reach 130 and is cut to 127,
    // the highest MIDI velocity. A velocity of 0 stays 0.
    for (const Case& test : cases) {
        CMidiAccent group(-1, test.kind);
        group.SetChunk(chord);
        const SMidiPlayedNote note{ 240, 120, 71, test.velocity };
        const std::vector<SMidiPlayedNote> played = group.Perform(note, 120);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], (SMidiPlayedNote{ 240, 120, 71, test.played })) << test.kind << " " << test.velocity;
    }
}

TEST(MidiAccentTest, ANoPlayBitLeavesOnlySforzatoAndSforzando)
{
    test::MidiArticulationScore score;
    CStemChunk* stem = score.Chord(4, { score.kB4 });
    ASSERT_NE(stem, nullptr);
    CArticulationSet record = stem->GetArticulations();
    // Bit 7 switches the percentage off while the 15 stays in the lower bits. The cast is needed
    // because the record holds signed bytes, in which this value is negative.
    record[S::kAccentVelocity] = static_cast<signed char>(0x80 | 15);
    stem->ApplyArticulations(record);
    const SMidiPlayedNote note{ 0, 120, 71, 100 };
    // A group without a chunk has no percentage to read, so it must return the note unchanged
    // instead of reaching through a null pointer.
    for (int kind : { CMidiAccent::kAccent, CMidiAccent::kSoftAccent })
        EXPECT_EQ(CMidiAccent(-1, kind).Perform(note, 120)[0].velocity, 100) << "no stem yet";
    // Now the stem is set and its bit counts: accents leave 100 alone, while the fixed 30 % still
    // applies and 130 is cut to 127.
    for (const auto& [kind, velocity] : { std::pair{ CMidiAccent::kAccent, 100 }, std::pair{ CMidiAccent::kSoftAccent, 100 },
                                          std::pair{ CMidiAccent::kSforzato, 127 },
                                          std::pair{ CMidiAccent::kSforzando, 127 } }) {
        CMidiAccent group(-1, kind);
        group.SetChunk(stem);
        EXPECT_EQ(group.Perform(note, 120)[0].velocity, velocity) << kind;
    }
}

} // namespace
} // namespace ov
