// The articulation note groups as the score builds them through the MIDI
// model: the class and kind of each group, the two-way link with the
// chunk, and the values the stem's percentages give them.

#include "MIDI/NoteGroups/MidiArticulationGroup.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/NoteGroups/MidiAccent.h"
#include "MIDI/NoteGroups/MidiArticulationTestSupport.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/DurationChunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using S = CArticulationSet;
using M = IMidiModel;

// Tries the variants at and just past the edges of each group. An accent's variant is its kind (4
// to 7), while the others count up from a first kind: staccato and tenuto from 8, mordents from
// 14, so mordent variant 1 is kind 15. A variant out of range must give null and not fall back to
// another class, so callers have to test the result.
TEST(MidiArticulationGroupTest, EachGroupAndVariantMakesItsClassAndKind)
{
    struct Case {
        M::EArticulationGroup group;
        int variant;
        int kind; // -1: no group
    };
    const Case cases[] = {
        { M::kMidiAccent, 4, 4 },         { M::kMidiAccent, 5, 5 },         { M::kMidiAccent, 6, 6 },
        { M::kMidiAccent, 7, 7 },         { M::kMidiAccent, 3, -1 },        { M::kMidiAccent, 8, -1 },
        { M::kMidiStaccatoTenuto, 0, 8 }, { M::kMidiStaccatoTenuto, 1, 9 }, { M::kMidiStaccatoTenuto, 2, -1 },
        { M::kMidiMordent, 0, 14 },       { M::kMidiMordent, 1, 15 },       { M::kMidiMordent, -1, -1 },
        { M::kMidiTremolo, 0, 16 },       { M::kMidiTurn, 0, 18 },          { M::kMidiTurn, 1, -1 },
    };
    for (const Case& test : cases) {
        const std::unique_ptr<CMidiArticulationGroup> group = CreateMidiArticulationGroup(test.group, test.variant);
        if (test.kind < 0) {
            EXPECT_EQ(group, nullptr) << test.group << " " << test.variant;
            continue;
        }
        ASSERT_NE(group, nullptr) << test.group << " " << test.variant;
        EXPECT_EQ(group->GetKind(), test.kind);
        // A group fresh from the factory stands alone: the id is -1 and no chunk is linked until
        // SetChunk is called.
        EXPECT_EQ(group->GetId(), -1);
        EXPECT_EQ(group->GetChunk(), nullptr);
    }
}

// The link is kept on both sides as plain pointers, so every way of ending it has to clear both:
// moving the group to another chunk, the chunk removing it, the group being destroyed and the
// chunk being destroyed. Each block below takes one of these ways and then reads the side that did
// not act.
TEST(MidiArticulationGroupTest, GroupAndChunkForgetEachOther)
{
    test::MidiArticulationScore score;
    CStemChunk* first = score.Chord(4, { score.kB4 });
    CStemChunk* second = score.Chord(4, { score.kB4 });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    auto group = CreateMidiArticulationGroup(M::kMidiTurn, 0);
    group->SetChunk(first);
    EXPECT_EQ(first->GetArticulationGroups(), std::vector<CMidiSyncObject*>{ group.get() });
    group->SetChunk(second);
    EXPECT_TRUE(first->GetArticulationGroups().empty()) << "the former chunk's list is left";
    EXPECT_EQ(second->GetArticulationGroups(), std::vector<CMidiSyncObject*>{ group.get() });

    // The chunk dropping the group clears the group's side too.
    EXPECT_TRUE(second->RemoveArticulationGroup(*group));
    EXPECT_EQ(group->GetChunk(), nullptr);

    // A group going leaves its chunk's list.
    group->SetChunk(first);
    // The group is linked again just before, so that its destructor has an entry to take out; an
    // entry left behind would be a dangling pointer in the stem's list.
    group.reset();
    EXPECT_TRUE(first->GetArticulationGroups().empty());

    // A chunk going first leaves no group pointing at it.
    auto survivor = CreateMidiArticulationGroup(M::kMidiAccent, 7);
    survivor->SetChunk(second);
    // The stem is not read after this call; only the surviving group's pointer is.
    second->DetachFromEvent(true);
    EXPECT_EQ(survivor->GetChunk(), nullptr);
}

// What the groups the stem builds through the real model make of a quarter
// (120 ticks) of velocity 80: the stem's percentages, bit 7 switching a
// staccato, tenuto or accent off, sforzato and sforzando always +30 %.
TEST(MidiArticulationGroupTest, PerformTheStemsPercentages)
{
    struct Case {
        const char* name;
        S::EByte mark;
        int markValue;
        S::EByte percentByte;
        int percent;
        int kind;
        int duration;
        int velocity;
    };
    // Staccato scales the length: 50 % of 120 is 60, and 0 % stops at 1 tick instead of an empty
    // note. Tenuto adds to it: 120 + 30 % is 156. Accents add to the velocity: 80 + 15 % is 92, 80
    // + 20 % is 96. Sforzato gives 80 + 24 = 104 whatever the percent byte holds, bit 7 included.
    // The mark's own value picks the kind for sforzato: 1 gives kind 4, 2 gives kind 5.
    const Case cases[] = {
        { "staccato 50 %", S::kStaccato, -1, S::kStaccatoLength, 50, 8, 60, 80 },
        { "staccato 25 % below", S::kStaccato, 1, S::kStaccatoLength, 25, 8, 30, 80 },
        { "staccato 0 %", S::kStaccato, -1, S::kStaccatoLength, 0, 8, 1, 80 },
        { "staccato bit 7", S::kStaccato, -1, S::kStaccatoLength, 0x80 | 50, 8, 120, 80 },
        { "tenuto 30 %", S::kTenuto, -1, S::kTenutoLength, 30, 9, 156, 80 },
        { "tenuto bit 7", S::kTenuto, 1, S::kTenutoLength, 0x80 | 30, 9, 120, 80 },
        { "accent 15 %", S::kAccent, -1, S::kAccentVelocity, 15, 7, 120, 92 },
        { "accent bit 7", S::kAccent, -1, S::kAccentVelocity, 0x80 | 15, 7, 120, 80 },
        { "soft accent 20 %", S::kSoftAccent, 1, S::kAccentVelocity, 20, 6, 120, 96 },
        { "sforzato", S::kSforzato, 1, S::kAccentVelocity, 50, 4, 120, 104 },
        { "sforzato bit 7", S::kSforzato, 1, S::kAccentVelocity, 0x80 | 15, 4, 120, 104 },
        { "sforzando", S::kSforzato, 2, S::kAccentVelocity, 0, 5, 120, 104 },
    };
    for (const Case& test : cases) {
        test::MidiScoreGrid score(2);
        CStemChunk* stem = score.Chord(0, 0x1000, { test::MidiScoreGrid::kB4 });
        ASSERT_NE(stem, nullptr);
        // Set before the articulations are applied, so that the group starts from 80; 15 % of it
        // is a whole 12, which keeps rounding out of the expected values.
        test::MidiScoreGrid::Head(stem)->SetVelocityRaw(80);
        CArticulationSet record = stem->GetArticulations();
        record[test.mark] = static_cast<signed char>(test.markValue);
        // 0x80 | 50 is 178, which the signed byte holds as -78; the bit pattern survives, so bit 7
        // can still be told from the percentage in the low bits.
        record[test.percentByte] = static_cast<signed char>(test.percent);
        stem->ApplyArticulations(record);

        // A mark switched off by bit 7 still has its group, which then leaves the note as written.
        // The count is asserted first because the next line indexes the list.
        ASSERT_EQ(stem->GetArticulationGroups().size(), 1u) << test.name;
        const auto* group = dynamic_cast<const CMidiArticulationGroup*>(stem->GetArticulationGroups()[0]);
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(group->GetChunk(), stem) << test.name;
        EXPECT_EQ(group->GetKind(), test.kind) << test.name;
        EXPECT_EQ(score.model.GetNoteGroupKind(*group), test.kind) << test.name;
        // The score has two measures; the group may register only in the one that holds its stem.
        EXPECT_EQ(group->GetRegisteredMeasures(), std::vector<CMidiMeasure*>{ score.MidiMeasure(0) }) << test.name;
        const CMidiNote* note = test::MidiScoreGrid::MidiNoteOf(*test::MidiScoreGrid::Head(stem));
        ASSERT_NE(note, nullptr) << test.name;
        EXPECT_EQ(note->GetDuration(), test.duration) << test.name;
        EXPECT_EQ(note->GetVelocity(), test.velocity) << test.name;
    }
}

// The stem is a half note of 240 ticks: tenuto at 50 % plays 360, and after the change to 10 % it
// plays 264. The second result must come from the written 240 again; worked out from the 360
// already played it would be 396. A refresh must also not stack a second group on the stem.
TEST(MidiArticulationGroupTest, ARefreshRereadsTheStem)
{
    test::MidiScoreGrid score(2);
    CStemChunk* stem = score.Chord(0, 0x1000, { test::MidiScoreGrid::kB4 }, 3);
    ASSERT_NE(stem, nullptr);
    CArticulationSet record = stem->GetArticulations();
    record[S::kTenuto] = -1;
    record[S::kTenutoLength] = 50;
    stem->ApplyArticulations(record);
    const CMidiNote* note = test::MidiScoreGrid::MidiNoteOf(*test::MidiScoreGrid::Head(stem));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetDuration(), 360);

    stem->SetParamRaw(CStemChunk::kParamTenutoLength, 10);
    stem->RefreshMidiGroups();
    EXPECT_EQ(note->GetDuration(), 264);
    // The second duration keeps the written length, unchanged by the tenuto, and so gives each new
    // pass its starting point.
    EXPECT_EQ(note->GetSecondDuration(), 240);
    EXPECT_EQ(stem->GetArticulationGroups().size(), 1u);
}

TEST(MidiArticulationGroupTest, AGroupThatLostItsChunkLeavesNotesAndMeasures)
{
    test::MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { test::MidiScoreGrid::kB4 });
    ASSERT_NE(stem, nullptr);
    CMidiNote* note = test::MidiScoreGrid::MidiNoteOf(*test::MidiScoreGrid::Head(stem));
    ASSERT_NE(note, nullptr);
    CMidiMeasure* measure = score.MidiMeasure(0);

    // Declared after the score, so it is destroyed first, while the stem, note and measure it may
    // be tied to still exist. SetChunk alone makes it join the head's note and the measure.
    CMidiAccent group(-1, CMidiAccent::kAccent);
    group.SetChunk(stem);
    EXPECT_EQ(note->GetNoteGroups(), std::vector<CMidiNoteGroup*>{ &group });
    EXPECT_EQ(measure->GetNoteGroups(), CMidiMeasure::NoteGroupList{ &group });
    EXPECT_EQ(group.GetStartTime(), note->GetAbsoluteTime());

    // The chunk drops the group (as when it goes): nothing keeps it.
    EXPECT_TRUE(stem->RemoveArticulationGroup(group));
    // Dropping the chunk has to undo all the ties at once: the group's members and measures as
    // well as the lists in the note and the measure. An entry left in either list would point at a
    // local that ends with the test.
    EXPECT_EQ(group.GetChunk(), nullptr);
    EXPECT_TRUE(group.GetMembers().empty());
    EXPECT_TRUE(group.GetRegisteredMeasures().empty());
    EXPECT_TRUE(note->GetNoteGroups().empty());
    EXPECT_TRUE(measure->GetNoteGroups().empty());
}

} // namespace
} // namespace ov
