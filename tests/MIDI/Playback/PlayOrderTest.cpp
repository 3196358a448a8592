// The play order along the ticks of the MIDI systems, the search for a
// column the order skips, and the run of selected columns a MIDI part plays
// instead.

#include "Score/Parts/PlayOrder.h"

#include "MIDI/Playback/PlaybackScoreSupport.h"
#include "Score/Measures/Measure.h"

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

using test::PlaybackScore;

constexpr int kRepeatStart = CBarlineChunk::kStartRepeat;
constexpr int kRepeatEnd = CBarlineChunk::kEndRepeat;

TEST(PlayOrderTest, TicksAlongTheEntries)
{
    PlaybackScore score(3, 1);
    score.Apply({ { 0, kRepeatStart }, { 2, kRepeatEnd } });
    CPlayOrder order;
    score.part->BuildPlayOrder(order);
    ASSERT_EQ(PlaybackScore::Describe(order), "A0 B0 A1 B1 C0");
    const LONG length = score.MidiSystem(0)->GetLength();
    ASSERT_GT(length, 0);
    // Every entry counts with its full length, repeats included: five entries from three columns.
    EXPECT_EQ(order.GetTotalLength(), 5 * length);
    EXPECT_EQ(order.GetStartTick(0), 0);
    // A negative index gives the start tick of the first entry, while GetMidiSystem gives null for
    // an index outside the order.
    EXPECT_EQ(order.GetStartTick(-3), 0);
    EXPECT_EQ(order.GetStartTick(3), 3 * length);
    EXPECT_EQ(order.GetMidiSystem(2), score.MidiSystem(0));
    EXPECT_EQ(order.GetMidiSystem(5), nullptr);
    EXPECT_EQ(order.GetMidiSystem(-1), nullptr);

    // An entry includes its first tick and excludes its last: length - 1 is still entry 0 and
    // length is entry 1. Ticks before the start or past the end go to the first or last entry.
    const struct {
        LONG tick;
        int entry;
    } ticks[] = { { -5, 0 }, { 0, 0 }, { length - 1, 0 }, { length, 1 }, { 2 * length, 2 },
                  { 5 * length - 1, 4 }, { 5 * length, 4 }, { 50 * length, 4 } };
    for (const auto& row : ticks)
        EXPECT_EQ(order.EntryAt(row.tick), row.entry) << row.tick;
    // With no entries there is nothing to fall back on, so the answer is -1.
    EXPECT_EQ(CPlayOrder().EntryAt(0), -1);
    EXPECT_EQ(CPlayOrder().GetTotalLength(), 0);
}

TEST(PlayOrderTest, FindEntryOfASkippedColumnGivesTheNearestPlayedOne)
{
    // A B [To Coda] C | [coda] D E: C is skipped.
    PlaybackScore score(5, 1);
    // The jump leaves at the barline after B and lands at the one before D, so C lies between two
    // played columns, each one step away.
    score.Apply({ { 2, CBarlineChunk::kSingle, 0, false, 2, { CJumpChunk::kToCoda } },
                  { 3, CBarlineChunk::kDouble, 0, false, 2, { CJumpChunk::kCoda } } });
    CPlayOrder order;
    score.part->BuildPlayOrder(order);
    ASSERT_EQ(PlaybackScore::Describe(order), "A0 B0 D0 E0");
    const CSystem* skipped = score.grid->GetSystem(2);
    // The first flag allows the following columns and the second the preceding ones. With both
    // off, a column that is not in the order gives -1.
    EXPECT_EQ(order.FindEntry(skipped, true, true), 2) << "the following column wins at equal distance";
    EXPECT_EQ(order.FindEntry(skipped, false, true), 1);
    EXPECT_EQ(order.FindEntry(skipped, true, false), 2);
    EXPECT_EQ(order.FindEntry(skipped, false, false), -1);
    // E is played, so its own entry is found and the flags have nothing to decide.
    EXPECT_EQ(order.FindEntry(score.grid->GetSystem(4), true, true), 3);
    EXPECT_EQ(order.FindEntry(nullptr, true, true), -1);
}

TEST(PlayOrderTest, SelectedColumnsArePlayedOnceInsteadOfTheRepeats)
{
    PlaybackScore score(6, 2);
    score.Apply({ { 0, kRepeatStart }, { 6, kRepeatEnd } });
    std::unique_ptr<CPlayOrder> whole = score.midiPart->BuildPlayOrder();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(PlaybackScore::Describe(*whole), "A0 B0 C0 D0 E0 F0 A1 B1 C1 D1 E1 F1");

    // Column 3 is selected on the second staff and the others on the first: a measure on either
    // staff is enough to select its column. Column 4 is not selected, which ends the run before
    // column 5.
    for (int column : { 2, 3, 5 })
        score.grid->GetSystem(column)->GetMeasure(column == 3 ? 1 : 0)->Select();
    std::unique_ptr<CPlayOrder> selected = score.midiPart->BuildPlayOrder();
    ASSERT_NE(selected, nullptr);
    // Each selected column appears once, with pass 0, though the repeat barlines are still in
    // place.
    EXPECT_EQ(PlaybackScore::Describe(*selected), "C0 D0") << "the walk stops after the first run";
}

TEST(PlayOrderTest, APartWithoutScorePartHasNone)
{
    test::MidiOnlyModel model({ { 4, 4 } });
    // The model has MIDI systems but no score part, and the answer is null, not an empty order.
    // Callers have to check for it.
    EXPECT_EQ(model.part->BuildPlayOrder(), nullptr);
}

} // namespace
} // namespace ov
