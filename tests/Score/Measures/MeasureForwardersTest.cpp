// What a measure hands on to its chunks for the staff-wide edits: moving
// its whole content to another measure (and an ossia staff's to the ossia
// staff below it) and the voices a partial copy takes.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// The fixture holds one staff of two measures, filled by Column() and Symbol(). Tests keep the
// returned pointers and later ask which measure each chunk belongs to.
class MeasureForwardersTest : public testing::Test {
protected:
    // A column at the position with quarter stems in the voice slots.
    CVerticalEventChunk* Column(CMeasure& measure, int position, const std::vector<int>& voiceSlots)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        // The position is set before the measure takes the event, so it is already known when the
        // chunk enters the list.
        event->SetPositionDirect(position);
        EXPECT_TRUE(measure.AddChunk(*event));
        for (const int slot : voiceSlots) {
            auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, slot, 4));
            // Each slot gets a different head position, two steps apart: slot 0 gives 0x88000 and
            // slot 1 gives 0x88002.
            if (stem != nullptr)
                stem->AddNewNote(grid.NewId())->SetPositionRaw(0x88000 + 2 * slot);
        }
        return event;
    }
    CDynaSymbolChunk* Symbol(CMeasure& measure, int position)
    {
        auto* symbol = new CDynaSymbolChunk(grid.NewId(), 5);
        symbol->SetPositionDirect(position);
        EXPECT_TRUE(measure.AddChunk(*symbol));
        return symbol;
    }

    // Must stay declared ahead of the recorder, which is built with pointers to this grid's
    // document and id counter.
    test::MeasureGrid grid{ 1, 2 };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};

// The event is added before the symbol although it stands later, so the expected order (0x1000,
// 0x2000, 0x4000) can only come from positions, not from the order of adding.
TEST_F(MeasureForwardersTest, EveryChunkMovesIntoTheTargetMeasure)
{
    CMeasure& source = *grid.At(0, 0);
    CMeasure& target = *grid.At(0, 1);
    CVerticalEventChunk* event = Column(source, 0x2000, { 0 });
    CDynaSymbolChunk* symbol = Symbol(source, 0x1000);
    CVerticalEventChunk* own = Column(target, 0x4000, { 0 });

    source.MoveChunksTo(target);

    EXPECT_TRUE(source.GetChunks().empty());
    // Comparing pointers shows that the chunks themselves change measure and are not replaced by
    // copies.
    const std::vector<CScoreObject*> moved(target.GetChunks().begin(), target.GetChunks().end());
    EXPECT_EQ(moved, (std::vector<CScoreObject*>{ symbol, event, own })) << "kept in position order";
    EXPECT_EQ(event->GetMeasure(), &target);
    EXPECT_EQ(symbol->GetMeasure(), &target);
    test::ExpectScoreReloads(grid.score, "moved content");
}

// The list counts only when bit 0 of the selector is set: 0x6 lacks it, so both voices are taken
// despite the exclusive flag. With the bit set, exclusive drops voice 0, while without it voice 0
// keeps the state it started with.
TEST_F(MeasureForwardersTest, APartialCopyTakesTheListedVoices)
{
    struct Case {
        const char* name;
        int selector;
        bool exclusive;
        bool startIncluded;
        bool voice0;
        bool voice1;
    };
    const Case cases[] = {
        { "ListedVoiceOnly", 0x1, true, true, false, true },
        { "ListedVoiceAdded", 0x1, false, false, false, true },
        { "OthersKeptWithoutExclusive", 0x1, false, true, true, true },
        { "WithoutBit0EveryVoice", 0x6, true, false, true, true },
    };
    CMeasure& measure = *grid.At(0, 0);
    CVerticalEventChunk* event = Column(measure, 0x2000, { 0, 1 });
    CDynaSymbolChunk* symbol = Symbol(measure, 0x1000);
    const int listed[] = { 1 };
    for (const Case& c : cases) {
        // All cases share one measure, so this resets what the last one left. It reaches down to
        // the voices: the second case leaves voice 0 out, and the third expects it included.
        measure.SetIncluded(c.startIncluded);
        measure.IncludeVoices(listed, 1, c.exclusive, c.selector);
        // The event and the symbol are taken in every case, even when everything started out
        // excluded; only voices are filtered.
        EXPECT_TRUE(event->IsIncluded()) << c.name;
        EXPECT_TRUE(symbol->IsIncluded()) << c.name;
        EXPECT_EQ(event->GetVoiceChunk(0)->IsIncluded(), c.voice0) << c.name;
        EXPECT_EQ(event->GetVoiceChunk(1)->IsIncluded(), c.voice1) << c.name;
    }
}

// The content sits in column 1 of the upper ossia staff and must arrive in column 1 of the lower
// one, so measures are matched by column.
TEST_F(MeasureForwardersTest, TheUpperOfTwoOssiaStavesMovesIntoTheLowerOne)
{
    CStaff* upper = grid.grid->AddStaff(direct, CStaff::kOssiaBelow, 1);
    CStaff* lower = grid.grid->AddStaff(direct, CStaff::kOssiaBelow, 2);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    // This symbol stands on the normal staff, which also has an ossia staff right below it; only a
    // pair of ossia staves may merge.
    CDynaSymbolChunk* normal = Symbol(*grid.At(0, 1), 0x1000);
    CDynaSymbolChunk* moved = Symbol(*upper->GetMeasure(1), 0x3000);

    grid.grid->MergeAdjacentOssiaStaves(direct);

    EXPECT_EQ(moved->GetMeasure(), lower->GetMeasure(1));
    EXPECT_EQ(normal->GetMeasure(), grid.At(0, 1)) << "a normal staff keeps its content";
    EXPECT_TRUE(upper->GetMeasure(1)->GetChunks().empty());
}

} // namespace
} // namespace ov
