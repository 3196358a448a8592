// The accent group on real MIDI notes: every head of its stem from the
// head's velocity, the stem's percentage for accents and soft accents, 30 %
// for sforzato and sforzando, at most 127; tied pieces sound with it.

#include "MIDI/NoteGroups/MidiAccent.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/Durations/ArticulationSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using S = CArticulationSet;
using test::MidiScoreGrid;

TEST(MidiAccentTest, RaisesTheVelocityOfEveryHead)
{
    struct Case {
        const char* name;
        S::EByte mark;
        int markValue;
        int percent;
        std::vector<int> velocities;
        std::vector<int> played;
    };
    // At 15 %, 80 becomes 92 and 100 becomes 115. The sforzato mark, with value 1 or 2, ignores
    // the stored percentage and takes 30 %: 50 becomes 65, and 100 would be 130 but stops at 127.
    // The bit 0x80 in the percentage silences accents and soft accents only, so the sforzato rows
    // still raise 80 to 104. A velocity of 0 stays 0.
    const Case cases[] = {
        { "accent 15 %", S::kAccent, -1, 15, { 80, 100 }, { 92, 115 } },
        { "soft accent 20 %", S::kSoftAccent, 1, 20, { 80, 50 }, { 96, 60 } },
        { "sforzato", S::kSforzato, 1, 15, { 100, 50 }, { 127, 65 } },
        { "sforzando", S::kSforzato, 2, 0, { 100, 10 }, { 127, 13 } },
        { "accent, no-play bit", S::kAccent, -1, 0x80 | 15, { 80, 100 }, { 80, 100 } },
        { "soft accent, no-play bit", S::kSoftAccent, -1, 0x80 | 15, { 80, 100 }, { 80, 100 } },
        { "sforzato, no-play bit", S::kSforzato, 1, 0x80 | 15, { 100, 50 }, { 127, 65 } },
        { "sforzando, no-play bit", S::kSforzato, 2, 0x80 | 15, { 80, 0 }, { 104, 0 } },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kE4, MidiScoreGrid::kG4 });
        ASSERT_NE(stem, nullptr) << test.name;
        for (int index = 0; index < 2; ++index)
            MidiScoreGrid::Head(stem, index)->SetVelocityRaw(test.velocities[static_cast<std::size_t>(index)]);
        CArticulationSet record = stem->GetArticulations();
        record[test.mark] = static_cast<signed char>(test.markValue);
        // The field is a signed char, so 0x80 | 15 is stored as a negative number; the no-play bit
        // survives as its sign bit.
        record[S::kAccentVelocity] = static_cast<signed char>(test.percent);
        stem->ApplyArticulations(record);

        // One group is expected in the no-play rows too: it is made as usual and merely leaves the
        // velocities alone.
        ASSERT_EQ(stem->GetArticulationGroups().size(), 1u) << test.name;
        EXPECT_NE(dynamic_cast<CMidiAccent*>(stem->GetArticulationGroups()[0]), nullptr) << test.name;
        for (int index = 0; index < 2; ++index) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, index));
            ASSERT_NE(note, nullptr) << test.name;
            EXPECT_EQ(note->GetVelocity(), test.played[static_cast<std::size_t>(index)]) << test.name << " " << index;
            // The played velocity is kept apart from the notated one, so the percentage can always
            // start from the notated value instead of piling up on an earlier result.
            EXPECT_EQ(note->GetSecondVelocity(), test.velocities[static_cast<std::size_t>(index)])
                << test.name << ": the notated velocity stays";
        }
    }
}

TEST(MidiAccentTest, ReachesTheTiedPiecesAndLeavesOtherMeasures)
{
    MidiScoreGrid score(2);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
    // This note in the second measure is not tied to the first and serves as the control: it must
    // keep its 85.
    CStemChunk* other = score.Chord(1, 0x1000, { MidiScoreGrid::kG4 });
    ASSERT_NE(stem, nullptr);
    ASSERT_NE(other, nullptr);
    CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
    ASSERT_NE(note, nullptr);

    // The accent is built by hand instead of through the stem's articulations, so that the test
    // decides when Apply runs and for which measure.
    CMidiAccent accent(-1, CMidiAccent::kSforzato);
    accent.SetChunk(stem);
    // The accent lists only the stem's own note and only its measure. The piece tied on below is
    // not a member; it is reached through the note's tie.
    EXPECT_EQ(accent.GetMembers(), std::vector<CMidiTrackEvent*>{ note });
    EXPECT_EQ(accent.GetRegisteredMeasures(), std::vector<CMidiMeasure*>{ score.MidiMeasure(0) });
    // A piece tied on in the next measure sounds with its note.
    auto* piece = new CMidiNote(score.model.NewId(), *note);
    score.MidiMeasure(1)->AddEvent(*piece);
    ASSERT_TRUE(note->SetNextTie(piece));

    // The tied piece lies in this measure, but the accent belongs to the first one, so applying it
    // here changes nothing.
    accent.Apply(*score.MidiMeasure(1));
    EXPECT_EQ(note->GetVelocity(), 85) << "the stem's measure only";
    accent.Apply(*score.MidiMeasure(0));
    // 85 raised by 30 % is 110.5, cut to 110. The tied piece must get the same value, as both
    // sound as one note.
    EXPECT_EQ(note->GetVelocity(), 110);
    EXPECT_EQ(piece->GetVelocity(), 110);
    EXPECT_EQ(MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(other))->GetVelocity(), 85);
}

} // namespace
} // namespace ov
