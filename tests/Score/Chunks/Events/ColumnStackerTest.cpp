// The stacking of one column: voices ordered by key (an up chord after the
// identical down chord), chords pushed right of what they would collide
// with, rests pushed right of heads they stand between, and accidentals
// sharing a column only when their extents allow; a chord whose heads
// change restacks its column.

#include "Score/Chunks/Events/ColumnStacker.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ov {
namespace {

// Middle C's neighbourhood of the own staff; steps count from here.
constexpr int kStackerC = 0x88000;
constexpr int kStackerQuarter = 4;
// The sign of a stem length carries the direction: positive lengths build up chords and negative
// ones down chords.
constexpr int kStackerUp = 1792;
constexpr int kStackerDown = -1792;

struct StackerHead {
    int step;
    int accidental;
};

// Builds one event voice by voice. The event takes id 1 and nextId starts at 2, so each chunk made
// through the counter gets an id of its own.
class ColumnStackerColumn {
public:
    CStemChunk* Chord(int length, const std::vector<StackerHead>& heads, int key)
    {
        auto* stem = new CStemChunk(nextId++, kStackerQuarter);
        stem->SetStemLengthRaw(length);
        // A plain EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
        // The heads go in before the stem joins the event, in list order, and the tests list them
        // from the lowest step up so that GetNote(0) is the lowest head.
        for (const StackerHead& head : heads)
            EXPECT_TRUE(stem->AddNote(*new CNoteChunk(nextId++, kStackerC + head.step, head.accidental)));
        Place(*stem, key);
        return stem;
    }
    CRestChunk* Rest(int step, int key)
    {
        auto* rest = new CRestChunk(nextId++, kStackerQuarter, 0);
        rest->SetStaffPosition(kStackerC + step);
        Place(*rest, key);
        return rest;
    }
    // Skips slots without a duration chunk, because dynamic_cast gives null for an empty slot too.
    // An index in the result therefore equals the slot number only while the voices fill the slots
    // from 0 without a gap.
    std::vector<int> Offsets() const
    {
        std::vector<int> offsets;
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (const auto* voice = dynamic_cast<const CDurationChunk*>(event.GetVoiceChunk(slot)))
                offsets.push_back(voice->GetColumnOffset());
        }
        return offsets;
    }

    CVerticalEventChunk event{ 1 };
    DWORD nextId = 2;

private:
    void Place(CDurationChunk& chunk, int key)
    {
        int slot = -1;
        // A failure here leaves Place only, so Chord and Rest still return their chunk and the
        // test carries on with the failure recorded.
        ASSERT_TRUE(event.AddVoice(chunk, slot));
        chunk.SetParamRaw(CDurationChunk::kParamOrderKey, key);
    }
};

TEST(ColumnStackerTest, ColumnsAsATable)
{
    struct Case {
        const char* name;
        std::function<void(ColumnStackerColumn&)> build;
        // Column offsets in slot order, then the slots in placing order.
        std::vector<int> offsets;
        // Slot numbers, not keys: { 1, 0 } means that the voice in slot 1 was placed before the
        // one in slot 0.
        std::vector<int> placing;
    };
    const Case cases[] = {
        { "a second in one chord", [](ColumnStackerColumn& c) { c.Chord(kStackerUp, { { 0, 0 }, { 1, 0 } }, 1); },
          { 0 }, { 0 } },
        { "two voices a fourth apart",
          [](ColumnStackerColumn& c) {
              c.Chord(kStackerUp, { { 3, 0 } }, 1);
              c.Chord(kStackerDown, { { 0, 0 } }, 2);
          },
          { 0, 0 }, { 0, 1 } },
        { "two voices a second apart, equal keys in slot order",
          [](ColumnStackerColumn& c) {
              // Steps 1 and 0 with equal keys: slot 0 is placed first and keeps offset 0, and slot
              // 1 is pushed to 4.
              c.Chord(kStackerUp, { { 1, 0 } }, 1);
              c.Chord(kStackerDown, { { 0, 0 } }, 1);
          },
          { 0, 4 }, { 0, 1 } },
        { "the lower key is placed first",
          [](ColumnStackerColumn& c) {
              // The same second, but slot 0 has the higher key. Slot 1 is placed first and stays
              // at 0, so now slot 0 is the one pushed to 4.
              c.Chord(kStackerDown, { { 0, 0 } }, 2);
              c.Chord(kStackerUp, { { 1, 0 } }, 1);
          },
          { 4, 0 }, { 1, 0 } },
        { "an up chord goes after the identical down chord",
          [](ColumnStackerColumn& c) {
              // With equal keys slot order would put the up chord first; the identical heads turn
              // that round, giving placing { 1, 0 } and offset 4 for the up chord.
              c.Chord(kStackerUp, { { 0, 0 }, { 4, 0 } }, 1);
              c.Chord(kStackerDown, { { 0, 0 }, { 4, 0 } }, 1);
          },
          { 4, 0 }, { 1, 0 } },
        { "a column of one step stacks nothing",
          [](ColumnStackerColumn& c) {
              // The order is still turned round to { 1, 0 }, yet neither voice is pushed, which
              // keeps the ordering rule apart from the pushing rule.
              c.Chord(kStackerUp, { { 0, 0 } }, 1);
              c.Chord(kStackerDown, { { 0, 0 } }, 1);
          },
          { 0, 0 }, { 1, 0 } },
        { "a rest between another voice's heads",
          [](ColumnStackerColumn& c) {
              // Step 4 lies between heads at 0 and 8, so the rest moves to 4 although no head
              // stands on its own step.
              c.Chord(kStackerUp, { { 0, 0 }, { 8, 0 } }, 1);
              c.Rest(4, 2);
          },
          { 0, 4 }, { 0, 1 } },
        { "a rest above the notes",
          [](ColumnStackerColumn& c) {
              c.Chord(kStackerUp, { { 0, 0 } }, 1);
              c.Rest(12, 2);
          },
          { 0, 0 }, { 0, 1 } },
    };
    for (const Case& c : cases) {
        ColumnStackerColumn column;
        c.build(column);
        // Runs the stacker directly instead of through Restack, because the placing order can only
        // be read from the stacker itself.
        CColumnStacker stacker(column.event);
        stacker.Run();
        EXPECT_EQ(column.Offsets(), c.offsets) << c.name;
        std::vector<int> placing;
        for (const CDurationChunk* voice : stacker.GetVoices())
            placing.push_back(voice->GetVoice());
        EXPECT_EQ(placing, c.placing) << c.name;
    }
}

TEST(ColumnStackerTest, SharpsShareAColumnOnlyWhenTheirExtentsAllow)
{
    struct Case {
        const char* name;
        int upper;
        // Accidental offsets of the lower and the upper head.
        int lowerOffset;
        int upperOffset;
    };
    // At 2 and 3 steps the lower sharp moves 4 further left, from -1 to -5, while the upper keeps
    // -1. At 5 steps both fit at -1.
    const Case cases[] = {
        { "a third apart", 2, -5, -1 },
        { "a fourth apart", 3, -5, -1 },
        { "a sixth apart", 5, -1, -1 },
    };
    for (const Case& c : cases) {
        ColumnStackerColumn column;
        CStemChunk* chord =
            column.Chord(kStackerUp, { { 0, CNoteChunk::kSharp }, { c.upper, CNoteChunk::kSharp } }, 1);
        column.event.Restack();
        EXPECT_EQ(static_cast<CNoteChunk*>(chord->GetNote(0))->GetAccidentalOffset(), c.lowerOffset) << c.name;
        EXPECT_EQ(static_cast<CNoteChunk*>(chord->GetNote(1))->GetAccidentalOffset(), c.upperOffset) << c.name;
    }
}

TEST(ColumnStackerTest, AnAccidentalGoesLeftOfTheOtherVoice)
{
    // The down chord stands right of the up chord a second above it; its
    // flat stays left of both.
    ColumnStackerColumn column;
    column.Chord(kStackerUp, { { 1, 0 } }, 1);
    CStemChunk* lower = column.Chord(kStackerDown, { { 0, CNoteChunk::kFlat } }, 2);
    column.event.Restack();
    // The chord is pushed to 4 but its flat is expected at -1, so the accidental does not follow
    // the push. At 3 it would stand right of the up chord's offset of 0.
    EXPECT_EQ(lower->GetColumnOffset(), 4);
    EXPECT_EQ(static_cast<CNoteChunk*>(lower->GetNote(0))->GetAccidentalOffset(), -1);
}

TEST(ColumnStackerTest, AnAccidentalTouchingAHeadLeftOfTheStemGoesLeftOfIt)
{
    // A down chord with a second: its lower head stands left of the stem.
    // The natural of the chord's lowest head stays at the stem while that
    // head is clear of its ends, else it goes left of the head.
    struct Case {
        int second;
        int offset;
    };
    const Case cases[] = {
        { 4, -1 }, // the head's lower edge meets the natural's top
        { 5, 3 },
        { 6, 3 },
    };
    for (const Case& c : cases) {
        ColumnStackerColumn column;
        // For a second of 5 the heads are at 0, 5 and 6: the natural belongs to step 0, and
        // GetNote(1) is the lower head of the second.
        CStemChunk* chord = column.Chord(
            kStackerDown, { { 0, CNoteChunk::kNatural }, { c.second, 0 }, { c.second + 1, 0 } }, 1);
        column.event.Restack();
        const auto* left = static_cast<CNoteChunk*>(chord->GetNote(1));
        // Without a head left of the stem the offsets below would say nothing about this rule, so
        // the test stops here.
        ASSERT_TRUE(left->IsLeftOfStem()) << c.second;
        EXPECT_EQ(static_cast<CNoteChunk*>(chord->GetNote(0))->GetAccidentalOffset(), c.offset) << c.second;
    }
}

TEST(ColumnStackerTest, AStemWithoutHeadsLeavesEveryOffsetAtZero)
{
    ColumnStackerColumn column;
    CStemChunk* chord = column.Chord(kStackerUp, { { 0, CNoteChunk::kSharp } }, 1);
    CRestChunk* rest = column.Rest(0, 2);
    // The chord without heads ends the stacking early: column offsets are already back at 0, but
    // accidentals are not placed. The sharp keeps its -9, where a normal run would give -1.
    column.Chord(kStackerUp, {}, 3);
    // The 7 here and the -9 below are marker values that show whether the run wrote the field or
    // left it alone.
    rest->SetColumnOffset(7);
    auto* head = static_cast<CNoteChunk*>(chord->GetNote(0));
    head->SetAccidentalOffset(-9);
    column.event.Restack();
    EXPECT_EQ(column.Offsets(), (std::vector<int>{ 0, 0, 0 }));
    EXPECT_EQ(head->GetAccidentalOffset(), -9);
}

TEST(ColumnStackerTest, ALoneVoiceReturnsToTheColumnAndKeepsItsAccidentalsPlaced)
{
    ColumnStackerColumn plain;
    CRestChunk* rest = plain.Rest(0, 1);
    rest->SetColumnOffset(7);
    plain.event.Restack();
    EXPECT_EQ(plain.Offsets(), (std::vector<int>{ 0 }));

    ColumnStackerColumn sharp;
    CStemChunk* chord = sharp.Chord(kStackerUp, { { 0, CNoteChunk::kSharp }, { 5, 0 } }, 1);
    // Both values start out wrong, so the run has to reset the column offset to 0 and also place
    // the sharp at -1. Being alone in the column must not skip the second step.
    chord->SetColumnOffset(7);
    auto* head = static_cast<CNoteChunk*>(chord->GetNote(0));
    head->SetAccidentalOffset(-9);
    sharp.event.Restack();
    EXPECT_EQ(sharp.Offsets(), (std::vector<int>{ 0 }));
    EXPECT_EQ(head->GetAccidentalOffset(), -1);
}

TEST(ColumnStackerTest, ASingleHeadsAccidentalStandsAQuarterHeadLeftOfTheColumn)
{
    for (const int direction : { kStackerUp, kStackerDown }) {
        ColumnStackerColumn column;
        CStemChunk* chord = column.Chord(direction, { { 4, CNoteChunk::kNatural } }, 1);
        auto* head = static_cast<CNoteChunk*>(chord->GetNote(0));
        // Starts from 0 so that the -1 must come from Restack. Stem direction makes no difference
        // for a single head.
        head->SetAccidentalOffset(0);
        column.event.Restack();
        EXPECT_EQ(column.Offsets(), (std::vector<int>{ 0 })) << direction;
        EXPECT_EQ(head->GetAccidentalOffset(), -1) << direction;
    }
}

TEST(ColumnStackerTest, AChangeOfAChordsHeadsRestacksTheColumn)
{
    ColumnStackerColumn column;
    CStemChunk* chord = column.Chord(kStackerUp, { { 0, 0 } }, 1);
    CRestChunk* rest = column.Rest(12, 2);
    EXPECT_EQ(column.Offsets(), (std::vector<int>{ 0, 0 }));
    // Step 12 is where the rest stands, so adding this head creates a collision that was not there
    // before.
    auto* high = new CNoteChunk(column.nextId++, kStackerC + 12, 0);
    ASSERT_TRUE(chord->AddNote(*high));
    // Read before any explicit Restack, so these offsets show what AddNote did by itself. The
    // later Restack must change nothing.
    const std::vector<int> offsets = column.Offsets();
    EXPECT_GT(rest->GetColumnOffset(), 0) << "a head now stands where the rest is";
    column.event.Restack();
    EXPECT_EQ(column.Offsets(), offsets) << "as a stacking run of its own gives";
    ASSERT_TRUE(chord->RemoveNote(*high));
    // Once removed, the note belongs to the test again and has to be deleted here. RemoveNote must
    // also have restacked, as the rest is expected back at 0 with no Restack call.
    delete high;
    EXPECT_EQ(column.Offsets(), (std::vector<int>{ 0, 0 }));
}

TEST(ColumnStackerTest, FlippingOrResizingAStemRestacksTheColumn)
{
    struct Case {
        const char* name;
        int length;
    };
    // Both lengths turn the stem from positive to negative, so the up chord becomes a second down
    // chord with the same heads and key, and the rule that put it last no longer applies.
    const Case cases[] = { { "flipped", kStackerDown }, { "dragged through the heads", -256 } };
    for (const Case& c : cases) {
        ColumnStackerColumn column;
        CStemChunk* up = column.Chord(kStackerUp, { { 0, 0 }, { 4, 0 } }, 1);
        column.Chord(kStackerDown, { { 0, 0 }, { 4, 0 } }, 1);
        // Nothing has called Restack yet, so the 4 must come from building the column.
        const std::vector<int> before = column.Offsets();
        ASSERT_EQ(before, (std::vector<int>{ 4, 0 })) << "an up chord goes after the identical down chord";
        COperationRecorder direct(nullptr, nullptr, nullptr);
        up->SetStemLength(direct, c.length);
        const std::vector<int> after = column.Offsets();
        // Checks only that the offsets changed; the comparison after Restack then shows that
        // SetStemLength had already left the column fully stacked.
        EXPECT_NE(after, before) << c.name;
        column.event.Restack();
        EXPECT_EQ(column.Offsets(), after) << c.name << ": as a stacking run of its own gives";
    }
}

} // namespace
} // namespace ov
