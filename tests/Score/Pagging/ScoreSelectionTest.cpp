// The selection set on its own: measures from chunks (with the fallback of
// a selection without measure-bearing chunks), the block of measures, the
// common voice, the first and last bar numbers, the top-left measure and
// the difference of two selections.

#include "Score/Pagging/ScoreSelection.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// The fixture is built anew for each test, so marks and chunks left on the grid by one test do not
// reach the next.
class ScoreSelectionTest : public testing::Test {
protected:
    // Bar numbers are assigned before each test body, which FirstAndLastMeasureNumbers relies on
    // when it reads the system's bar number.
    void SetUp() override { grid.grid->RenumberBars(); }

    // A vertical event in the measure with a quarter stem in each slot.
    std::vector<CStemChunk*> Stems(CMeasure& measure, int position, const std::vector<int>& voiceSlots)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        // The helpers use EXPECT because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(measure.AddChunk(*event));
        std::vector<CStemChunk*> stems;
        // Result i belongs to voiceSlots[i]. An insert that yields no stem leaves a null entry
        // instead of shortening the vector, so callers can index it but should check entries they
        // rely on.
        for (const int slot : voiceSlots)
            stems.push_back(dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, slot, 4)));
        return stems;
    }
    CDynaSymbolChunk* Dynamic(CMeasure& measure)
    {
        auto* symbol = new CDynaSymbolChunk(grid.NewId(), 5);
        EXPECT_TRUE(measure.AddChunk(*symbol));
        return symbol;
    }
    // Measures go in exactly as listed, without sorting, so a test can hand over a scrambled order
    // on purpose.
    CScoreSelection Of(const std::vector<CMeasure*>& measures)
    {
        CScoreSelection selection;
        for (CMeasure* measure : measures)
            selection.AddMeasure(measure);
        return selection;
    }

    // Three staves of six columns.
    test::MeasureGrid grid{ 3, 6 };
    // The recorder keeps addresses inside grid.document, so it must stay declared below grid:
    // members are constructed top to bottom and destroyed in reverse.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};

// CollectMeasures is expected to replace the selection's measures with those of its chunks, each
// once and in order of first appearance. If the chunks yield no measure, the measures already
// there must stay.
TEST_F(ScoreSelectionTest, MeasuresFromChunks)
{
    CMeasure* first = grid.At(0, 1);
    CMeasure* second = grid.At(1, 2);
    CMeasure* old = grid.At(2, 5);
    CStemChunk* stem = Stems(*first, 0x1000, { 0 })[0];
    CDynaSymbolChunk* dynamic = Dynamic(*first);
    CStemChunk* other = Stems(*second, 0x1000, { 1 })[0];
    // A text standing in no measure (in a measure it would give that one).
    CTextChunk free(grid.NewId());
    CTextChunk* text = &free;
    // A null stem stops the test here, before it gets into the case table and is added to a
    // selection.
    ASSERT_NE(stem, nullptr);
    ASSERT_NE(other, nullptr);

    struct Case {
        const char* what;
        std::vector<CChunk*> chunks;
        std::vector<CMeasure*> expected;
    };
    // In the second case other gives second, dynamic gives first, and stem gives first again,
    // which is not repeated: the result is { second, first } although first lies higher and
    // further left.
    const Case cases[] = {
        { "a stem and its measure's chunk give one measure", { stem, dynamic }, { first } },
        { "measures in the order of their chunks", { other, dynamic, stem }, { second, first } },
        { "text only keeps the old measures", { text }, { old } },
        { "text in a measure gives it", { CreateText(direct, *second, 0x800) }, { second } },
        { "no chunks keeps the old measures", {}, { old } },
    };
    for (const Case& c : cases) {
        // Each case starts again from old alone; otherwise the measures collected by one case
        // would pass for the fallback of the next.
        CScoreSelection selection = Of({ old });
        for (CChunk* chunk : c.chunks)
            selection.AddChunk(chunk);
        selection.CollectMeasures();
        EXPECT_EQ(selection.GetMeasures(), c.expected) << c.what;
    }
}

TEST_F(ScoreSelectionTest, SelectBlockFillsTheRectangleStaffByStaffAndMarksIt)
{
    // The three measures touch staves 1 and 2 and columns 2 to 4, out of order and with gaps such
    // as (1, 3). The block must come from their outer bounds, not from the measures listed.
    CScoreSelection selection = Of({ grid.At(2, 4), grid.At(1, 2), grid.At(1, 4) });
    selection.SelectBlock(*grid.grid);
    // The vector comparison is sensitive to order, so staff 1 has to be complete before staff 2
    // begins.
    std::vector<CMeasure*> expected = grid.Row(1, 2, 4);
    for (CMeasure* measure : grid.Row(2, 2, 4))
        expected.push_back(measure);
    EXPECT_EQ(selection.GetMeasures(), expected);
    for (CMeasure* measure : expected)
        EXPECT_TRUE(measure->IsWhollyMarked());
    // These two lie just outside the block, one staff above and one column to the left, and catch
    // bounds that are off by one.
    EXPECT_FALSE(grid.At(0, 3)->IsWhollyMarked());
    EXPECT_FALSE(grid.At(1, 1)->IsWhollyMarked());

    // An empty selection has no bounds to span, so it must stay empty and not grow to some default
    // block.
    CScoreSelection empty;
    empty.SelectBlock(*grid.grid);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(ScoreSelectionTest, CommonVoice)
{
    // chord holds two stems of one event in slots 0 and 1, while later stands at another position
    // in slot 1. So chord[1] and later[0] share a voice without sharing an event.
    const std::vector<CStemChunk*> chord = Stems(*grid.At(0, 0), 0x1000, { 0, 1 });
    const std::vector<CStemChunk*> later = Stems(*grid.At(0, 0), 0x4000, { 1 });
    CDynaSymbolChunk* dynamic = Dynamic(*grid.At(0, 0));
    struct Case {
        const char* what;
        std::vector<CChunk*> chunks;
        int voice;
    };
    // The last case has only one voice among its stems, yet the dynamic makes the result mixed: a
    // common voice needs every chunk to be a stem. An empty selection has its own value, distinct
    // from mixed.
    const Case cases[] = {
        { "no chunks", {}, CScoreSelection::kNoVoice },
        { "one stem", { chord[1] }, 1 },
        { "two stems of one voice", { chord[1], later[0] }, 1 },
        { "stems of voices 0 and 1", { chord[0], chord[1] }, CScoreSelection::kMixedVoices },
        { "a stem and another chunk", { chord[0], dynamic }, CScoreSelection::kMixedVoices },
    };
    for (const Case& c : cases) {
        CScoreSelection selection;
        for (CChunk* chunk : c.chunks)
            selection.AddChunk(chunk);
        EXPECT_EQ(selection.GetCommonVoice(), c.voice) << c.what;
    }
}

TEST_F(ScoreSelectionTest, FirstAndLastMeasureNumbers)
{
    // Expected numbers are relative to the first system's bar number, so the test does not depend
    // on where numbering starts. A measure in column c has number firstBar + c on whichever staff
    // it stands.
    const int firstBar = grid.grid->GetSystem(0)->GetBarNumber();
    struct Case {
        const char* what;
        std::vector<CMeasure*> measures;
        int first;
        int last;
    };
    const Case cases[] = {
        { "empty", {}, CScoreSelection::kNoFirstMeasure, CScoreSelection::kNoLastMeasure },
        { "one measure", { grid.At(1, 3) }, firstBar + 3, firstBar + 3 },
        { "in any order", { grid.At(2, 4), grid.At(0, 1), grid.At(1, 2) }, firstBar + 1, firstBar + 4 },
    };
    // With these values an empty selection has a first number above its last, so a loop from first
    // to last runs zero times.
    EXPECT_EQ(CScoreSelection::kNoFirstMeasure, 2147483647);
    EXPECT_EQ(CScoreSelection::kNoLastMeasure, -1);
    for (const Case& c : cases) {
        const CScoreSelection selection = Of(c.measures);
        EXPECT_EQ(selection.GetFirstMeasureNumber(), c.first) << c.what;
        EXPECT_EQ(selection.GetLastMeasureNumber(), c.last) << c.what;
    }
}

TEST_F(ScoreSelectionTest, TopLeftMeasure)
{
    const CScoreSelection selection = Of({ grid.At(2, 1), grid.At(1, 4), grid.At(1, 2), grid.At(2, 0) });
    struct Case {
        int staff;
        CMeasure* expected;
    };
    // With -1 any staff counts, and the staff is decided before the column: (1, 2) wins over (2,
    // 0), which is further left but lower. A given staff restricts the search to its own measures,
    // so staff 0, with none selected, gives null.
    const Case cases[] = {
        { -1, grid.At(1, 2) },
        { 1, grid.At(1, 2) },
        { 2, grid.At(2, 0) },
        { 0, nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(selection.GetTopLeftMeasure(c.staff), c.expected) << "staff " << c.staff;
    EXPECT_EQ(CScoreSelection().GetTopLeftMeasure(-1), nullptr);
}

TEST_F(ScoreSelectionTest, DifferenceKeepsWhatTheOtherLacks)
{
    CScoreSelection mine = Of({ grid.At(0, 0), grid.At(0, 1), grid.At(0, 2) });
    // The boxes are added unsorted so that the result shows the order is kept: without 3, the
    // sequence 7, 3, 9 becomes 7, 9.
    for (const int box : { 7, 3, 9 })
        mine.AddHitArea(box);
    mine.AddChunk(Dynamic(*grid.At(0, 0)));
    // (0, 1) is shared and drops out. (1, 1) is only in other and must not turn up in the result,
    // since the difference works one way.
    CScoreSelection other = Of({ grid.At(0, 1), grid.At(1, 1) });
    other.AddHitArea(3);

    const std::unique_ptr<CScoreSelection> difference = mine.Difference(other);
    EXPECT_EQ(difference->GetHitAreas(), (std::vector<int>{ 7, 9 }));
    EXPECT_EQ(difference->GetMeasures(), (std::vector<CMeasure*>{ grid.At(0, 0), grid.At(0, 2) }));
    // Chunks are not carried over at all: mine holds a dynamic that other lacks, and the result
    // still has none.
    EXPECT_TRUE(difference->GetChunks().empty());
    EXPECT_EQ(difference->GetRubberBand(), nullptr);
    EXPECT_TRUE(mine.Difference(mine)->IsEmpty());
}

TEST_F(ScoreSelectionTest, MarkSelectedMarksChunksAndMeasures)
{
    CDynaSymbolChunk* dynamic = Dynamic(*grid.At(0, 2));
    CScoreSelection selection = Of({ grid.At(1, 1) });
    selection.AddChunk(dynamic);
    selection.MarkSelected();
    EXPECT_TRUE(dynamic->IsSelected());
    EXPECT_TRUE(grid.At(1, 1)->IsWhollySelected());
    // Selecting a chunk marks the chunk alone; the measure around it counts as wholly selected
    // only when it is in the selection itself.
    EXPECT_FALSE(grid.At(0, 2)->IsWhollySelected());
}

} // namespace
} // namespace ov
