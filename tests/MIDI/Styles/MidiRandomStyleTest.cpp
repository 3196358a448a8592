// The random variation style on real MIDI notes of a score: with one seed
// the same variation twice, onsets moved by -5..+4 ticks at a spread of 5
// (reflected at the system's start), velocities by at most 19 at a spread
// of 15, the notated values kept; a piece tied across the barline follows
// its first after the later measure is edited; the style goes to the back
// of the list.

#include "MIDI/Styles/MidiRandomStyle.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Styles/StyleSwing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

constexpr int kNotes = 8;
// The seed is fixed so that each run checks the same variation.
constexpr quint32 kSeed = 4711;

// One measure with eight chords of one head each, and the MIDI notes that mirror them in score
// order. The notes belong to the score; the vector only points to them, so an index means the same
// note in each list below.
struct RandomScore {
    RandomScore()
    {
        for (int index = 0; index < kNotes; ++index) {
            CStemChunk* stem = score.Chord(0, 0x1000 * (index + 1), { MidiScoreGrid::kG4 }, 5);
            notes.push_back(stem != nullptr ? MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem)) : nullptr);
        }
    }
    // Gives the performed times, which a style changes; the notated ones are kept apart and read
    // with GetSecondTime.
    std::vector<LONG> Times() const
    {
        std::vector<LONG> times;
        for (const CMidiNote* note : notes)
            times.push_back(note->GetTime());
        return times;
    }
    std::vector<int> Velocities() const
    {
        std::vector<int> velocities;
        for (const CMidiNote* note : notes)
            velocities.push_back(note->GetVelocity());
        return velocities;
    }

    MidiScoreGrid score{ 1 };
    std::vector<CMidiNote*> notes;
};

TEST(MidiRandomStyleTest, OneSeedGivesTheSameVariationTwice)
{
    // Two separate scores are used, so equal results can come only from the equal seed and not
    // from shared notes.
    RandomScore first;
    RandomScore second;
    // Adding the style applies it at once: the times are read right after, with no further call.
    first.score.model.AddStyle(std::make_shared<CMidiRandomStyle>(5, 15, kSeed));
    second.score.model.AddStyle(std::make_shared<CMidiRandomStyle>(5, 15, kSeed));
    EXPECT_EQ(first.Times(), second.Times());
    EXPECT_EQ(first.Velocities(), second.Velocities());
}

TEST(MidiRandomStyleTest, MovesStayWithinTheSpreads)
{
    RandomScore random;
    std::vector<LONG> notatedTimes;
    std::vector<int> notatedVelocities;
    for (const CMidiNote* note : random.notes) {
        // The notated values are read before the style is added and serve as the fixed base for
        // each pass.
        notatedTimes.push_back(note->GetSecondTime());
        notatedVelocities.push_back(note->GetSecondVelocity());
    }
    random.score.model.AddStyle(std::make_shared<CMidiRandomStyle>(5, 15, kSeed));
    bool varied = false;
    for (int pass = 0; pass < 20; ++pass) {
        for (std::size_t index = 0; index < random.notes.size(); ++index) {
            const CMidiNote* note = random.notes[index];
            const LONG notated = notatedTimes[index];
            const LONG moved = note->GetTime() - notated;
            // The first note may be reflected at the system's start.
            if (notated > 5) {
                EXPECT_GE(moved, -5) << index;
                EXPECT_LE(moved, 4) << index;
            } else {
                // A move before the start is turned round: a note notated at 0 and moved by -3
                // lands at 3. The largest move back, -5, gives 5, so the limit is 5 here and not
                // 4.
                EXPECT_LE(note->GetTime(), 5) << index;
                EXPECT_GE(note->GetTime(), 0) << index;
            }
            EXPECT_LE(std::abs(note->GetVelocity() - notatedVelocities[index]), 19) << index;
            // The notated values must not drift, or the moves of repeated passes would add up.
            EXPECT_EQ(note->GetSecondTime(), notated) << index;
            EXPECT_EQ(note->GetSecondVelocity(), notatedVelocities[index]) << index;
            // A style that did nothing would keep within each limit, so at least one note has to
            // differ from its notation.
            varied = varied || moved != 0 || note->GetVelocity() != notatedVelocities[index];
        }
        random.score.model.ReapplyStyles();
    }
    EXPECT_TRUE(varied);
}

TEST(MidiRandomStyleTest, APieceTiedAcrossTheBarlineFollowsItsFirstAfterAnEdit)
{
    // Four quarters, the last tied to the first of the next measure.
    bool moved = false;
    // A single seed may happen to leave the tied note where it was, which would prove little; of
    // eight seeds at least one must move it.
    for (quint32 seed = 1; seed <= 8; ++seed) {
        MidiScoreGrid score(2);
        CStemChunk* last = nullptr;
        for (int index = 0; index < 4; ++index)
            last = score.Chord(0, 0x1000 * (index + 1), { MidiScoreGrid::kG4 });
        CStemChunk* next = score.Chord(1, 0x1000, { MidiScoreGrid::kG4 });
        for (int index = 1; index < 4; ++index)
            score.Chord(1, 0x1000 * (index + 1), { MidiScoreGrid::kB4 });
        ASSERT_NE(MidiScoreGrid::Head(last)->CreateTieTo(score.direct, *MidiScoreGrid::Head(next), false), nullptr);
        const CMidiNote* first = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(last));
        const CMidiNote* piece = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(next));
        ASSERT_EQ(first->GetNextTie(), piece);
        score.model.AddStyle(std::make_shared<CMidiRandomStyle>(5, 15, seed));
        // Only the later measure is made anew, while the first piece keeps its variation. The
        // second piece must take its start and velocity from the first: if that one moved to 357
        // and lasts 120, the second starts at 477, ahead of the barline at 480.
        score.model.RefreshMeasure(*score.Measure(1));
        EXPECT_EQ(piece->GetAbsoluteTime(), first->GetAbsoluteTime() + first->GetDuration()) << seed;
        EXPECT_EQ(piece->GetVelocity(), first->GetVelocity()) << seed;
        // 360 is the notated time of the fourth quarter, 3 * 120.
        moved = moved || first->GetAbsoluteTime() != 360;
    }
    EXPECT_TRUE(moved);
}

TEST(MidiRandomStyleTest, TheRandomStyleActsAfterTheSwing)
{
    CMidiStylesGroup styles;
    // The random style is added first and must still end up behind the swing, so the kind decides
    // the place and not the order of adding.
    styles.AddStyle(std::make_shared<CMidiRandomStyle>(5, 15, kSeed));
    styles.AddStyle(std::make_shared<CStyleSwing>());
    ASSERT_EQ(styles.GetCount(), 2);
    EXPECT_EQ(styles.Get()[0]->GetKind(), CMidiNoteGroup::kSwing);
    EXPECT_EQ(styles.Get()[1]->GetKind(), CMidiNoteGroup::kRandom);
    RandomScore random;
    random.score.model.UpdateStyles(true, true, 5, 15);
    // The reference shows the model's own group, so the later updates can be seen through it
    // without fetching it again.
    const CMidiStylesGroup& held = random.score.model.GetStyles();
    ASSERT_EQ(held.GetCount(), 2);
    auto* style = dynamic_cast<CMidiRandomStyle*>(held.FindStyle(CMidiNoteGroup::kRandom));
    ASSERT_NE(style, nullptr);
    // New spreads must reach the style already held; replacing it would leave the pointer above
    // stale.
    random.score.model.UpdateStyles(true, true, 7, 9);
    EXPECT_EQ(held.FindStyle(CMidiNoteGroup::kRandom), style) << "the spreads go into the style held";
    EXPECT_EQ(style->GetTimeSpread(), 7);
    EXPECT_EQ(style->GetVelocitySpread(), 9);
    // With both flags off the two styles leave the group, whatever the spreads say, so the pointer
    // is not used after this call.
    random.score.model.UpdateStyles(false, false, 7, 9);
    EXPECT_EQ(held.GetCount(), 0);
}

} // namespace
} // namespace ov
