// The articulation note groups as the score builds them through the MIDI
// model: the class and kind of each group, the two-way link with the
// chunk, and the values the stem's percentages give them.

#include "MIDI/MidiArticulationGroup.h"

#include "MIDI/MidiArticulationTestSupport.h"
#include "Score/Chunks/ArticulationSet.h"
#include "Score/Chunks/DurationChunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using S = CArticulationSet;
using M = IMidiModel;

TEST(MidiArticulationGroupTest, EachGroupAndVariantMakesItsClassAndKind)
{
    struct Case {
        M::EArticulationGroup group;
        int variant;
        int kind; // -1: no group
    };
    // For accents the variant is the kind itself, 4 to 7. The other groups count their variants
    // from 0 and map them to kinds of their own, so staccato and tenuto become 8 and 9. The rows
    // with -1 lie just outside each range and must give no group, not a neighbouring kind.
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
            // There is no object to question for a refused variant.
            continue;
        }
        ASSERT_NE(group, nullptr) << test.group << " " << test.variant;
        EXPECT_EQ(group->GetKind(), test.kind);
        // A new group has no id and no chunk yet; SetChunk makes the link later.
        EXPECT_EQ(group->GetObjectId(), -1);
        EXPECT_EQ(group->GetChunk(), nullptr);
    }
}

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
    // Setting a new chunk must first take the group off the old one's list. Otherwise two stems
    // would list the same group, and the first would keep a pointer to it after the group is
    // deleted.
    group->SetChunk(second);
    EXPECT_TRUE(first->GetArticulationGroups().empty()) << "the former chunk's list is left";
    EXPECT_EQ(second->GetArticulationGroups(), std::vector<CMidiSyncObject*>{ group.get() });

    // The chunk dropping the group clears the group's side too.
    EXPECT_TRUE(second->RemoveArticulationGroup(*group));
    EXPECT_EQ(group->GetChunk(), nullptr);

    // A group going leaves its chunk's list.
    group->SetChunk(first);
    // Deleting the group while it is linked is the point here: the chunk's list holds plain
    // pointers, so the destructor has to remove its own.
    group.reset();
    EXPECT_TRUE(first->GetArticulationGroups().empty());

    // A chunk going first leaves no group pointing at it.
    auto survivor = CreateMidiArticulationGroup(M::kMidiAccent, 7);
    survivor->SetChunk(second);
    // Detaching is enough to break the link, though the score goes on existing. The group outlives
    // it here and must be left with a null chunk.
    second->DetachFromEvent(true);
    EXPECT_EQ(survivor->GetChunk(), nullptr);
}

// What the groups the stem builds through the model make of a quarter of
// velocity 80 (43008 ticks): the stem's percentages, bit 7 switching a
// staccato, tenuto or accent off, sforzato and sforzando always +30 %.
TEST(MidiArticulationGroupTest, PerformTheStemsPercentages)
{
    // A row writes two bytes of the record: the mark that switches the articulation on, and the
    // percentage it reads. The expected value is a length in ticks for staccato and tenuto and a
    // velocity for accents.
    struct Case {
        const char* name;
        S::EByte mark;
        int markValue;
        S::EByte percentByte;
        int percent;
        M::EArticulationGroup group;
        int variant;
        int value;
    };
    // A staccato keeps the given share of the length: 25 % of 43008 is 10752, and 0 % still leaves
    // one tick so that the note sounds. A tenuto adds its share with the fraction dropped: 30 % is
    // 12902.4, so 12902. For velocity 80, 20 % adds 16 and the fixed 30 % adds 24. The value 2 in
    // the sforzato byte selects sforzando, variant 5.
    constexpr int kQuarter = CDurationChunk::kQuarterTicks;
    const Case cases[] = {
        { "staccato 50 %", S::kStaccato, -1, S::kStaccatoLength, 50, M::kMidiStaccatoTenuto, 0, kQuarter / 2 },
        { "staccato 25 % below", S::kStaccato, 1, S::kStaccatoLength, 25, M::kMidiStaccatoTenuto, 0, kQuarter / 4 },
        { "staccato 0 %", S::kStaccato, -1, S::kStaccatoLength, 0, M::kMidiStaccatoTenuto, 0, 1 },
        { "staccato bit 7", S::kStaccato, -1, S::kStaccatoLength, 0x80 | 50, M::kMidiStaccatoTenuto, 0, kQuarter },
        { "tenuto 30 %", S::kTenuto, -1, S::kTenutoLength, 30, M::kMidiStaccatoTenuto, 1, kQuarter + 12902 },
        { "tenuto bit 7", S::kTenuto, 1, S::kTenutoLength, 0x80 | 30, M::kMidiStaccatoTenuto, 1, kQuarter },
        { "accent 15 %", S::kAccent, -1, S::kAccentVelocity, 15, M::kMidiAccent, 7, 92 },
        { "accent bit 7", S::kAccent, -1, S::kAccentVelocity, 0x80 | 15, M::kMidiAccent, 7, 80 },
        { "soft accent 20 %", S::kSoftAccent, 1, S::kAccentVelocity, 20, M::kMidiAccent, 6, 96 },
        { "sforzato", S::kSforzato, 1, S::kAccentVelocity, 50, M::kMidiAccent, 4, 104 },
        { "sforzato bit 7", S::kSforzato, 1, S::kAccentVelocity, 0x80 | 15, M::kMidiAccent, 4, 104 },
        { "sforzando", S::kSforzato, 2, S::kAccentVelocity, 0, M::kMidiAccent, 5, 104 },
    };
    for (const Case& test : cases) {
        // Each row gets a fresh score, so the one live group counted below can only come from this
        // row's stem.
        test::MidiArticulationScore score;
        CStemChunk* stem = score.Chord(4, { score.kB4 });
        ASSERT_NE(stem, nullptr);
        CArticulationSet record = stem->GetArticulations();
        // The bytes are signed: 0x80 | 50 is 178 and is stored as -78, with bit 7 intact.
        record[test.mark] = static_cast<signed char>(test.markValue);
        record[test.percentByte] = static_cast<signed char>(test.percent);
        stem->ApplyArticulations(record);

        const auto live = score.grid.midi.LiveArticulationGroups();
        ASSERT_EQ(live.size(), 1u) << test.name;
        EXPECT_EQ(live[0].group, test.group) << test.name;
        EXPECT_EQ(live[0].variant, test.variant) << test.name;
        EXPECT_EQ(live[0].value, test.value) << test.name;
        // The model's record and the stem's own list are checked separately, since both must know
        // the group and the group must point back at the stem.
        ASSERT_EQ(stem->GetArticulationGroups().size(), 1u) << test.name;
        const auto* group = dynamic_cast<const CMidiArticulationGroup*>(stem->GetArticulationGroups()[0]);
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(group->GetChunk(), stem) << test.name;
    }
}

TEST(MidiArticulationGroupTest, ARefreshRereadsTheStem)
{
    test::MidiArticulationScore score;
    // A half instead of a quarter, so the result also depends on the stem's real length: 86016
    // ticks plus 50 % is 129024.
    CStemChunk* stem = score.Chord(3, { score.kB4 });
    ASSERT_NE(stem, nullptr);
    CArticulationSet record = stem->GetArticulations();
    record[S::kTenuto] = -1;
    record[S::kTenutoLength] = 50;
    stem->ApplyArticulations(record);
    const int half = 2 * CDurationChunk::kQuarterTicks;
    ASSERT_EQ(score.grid.midi.LiveArticulationGroups().size(), 1u);
    EXPECT_EQ(score.grid.midi.LiveArticulationGroups()[0].value, half + half / 2);

    // The raw write changes the stem's byte, and the refresh then makes the group read it again:
    // 86016 plus 10 %, cut to 8601, is 94617.
    stem->SetParamRaw(CStemChunk::kParamTenutoLength, 10);
    stem->RefreshMidiGroups();
    const auto live = score.grid.midi.LiveArticulationGroups();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].value, half + half / 10);
    // One refresh is counted and there is still a single live group, so no second one was added
    // beside the first.
    EXPECT_EQ(live[0].refreshes, 1);
}

} // namespace
} // namespace ov
