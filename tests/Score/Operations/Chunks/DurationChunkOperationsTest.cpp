// Stems and rests inserted into a column's voice slots as undoable
// operations: slot -1 takes the first free slot and keeps it for undo and
// redo; a taken slot or a full column refuses the insertion.

#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

class DurationChunkOperationsScore {
public:
    DurationChunkOperationsScore() : recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // A column whose given slots hold quarter voices.
    CVerticalEventChunk& Column(const std::vector<std::pair<int, int>>& voices)
    {
        CVerticalEventChunk* event = test::MakeEvent(grid.NewId(), 0x2000, voices);
        // The voices took the ids after the column's.
        grid.document.idCounter += 4;
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        return *event;
    }

    bool Insert(CVerticalEventChunk& event, int slot, DWORD id)
    {
        recorder.Begin(0);
        const bool done = recorder.Perform(std::make_unique<COpStemIns>(event, slot, MakeKind("rest"), 4, id));
        recorder.End();
        return done;
    }

    test::MeasureGrid grid{ 1, 1 };
    COperationHistory history;
    COperationRecorder recorder;
};

TEST(DurationChunkOperationsTest, ARestIntoTheFirstFreeSlotKeepsThatSlot)
{
    DurationChunkOperationsScore score;
    CVerticalEventChunk& event = score.Column({ { 0, 4 }, { 1, 4 } });
    const DWORD id = score.grid.NewId();
    ASSERT_TRUE(score.Insert(event, -1, id));
    ASSERT_NE(event.GetVoiceChunk(2), nullptr);
    EXPECT_EQ(event.GetVoiceChunk(2)->GetId(), id);

    // Slot 0 empties; undo takes the rest out of slot 2, redo puts it there
    // again rather than into the first free slot.
    CChunk* first = event.GetVoiceChunk(0);
    ASSERT_TRUE(event.RemoveVoice(*first));
    delete first;
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(event.GetVoiceChunk(2), nullptr);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(event.GetVoiceChunk(0), nullptr);
    ASSERT_NE(event.GetVoiceChunk(2), nullptr);
    EXPECT_EQ(event.GetVoiceChunk(2)->GetId(), id);
    EXPECT_NE(dynamic_cast<CRestChunk*>(event.GetVoiceChunk(2)), nullptr);
}

TEST(DurationChunkOperationsTest, ATakenSlotOrAFullColumnRefusesTheInsertion)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> voices;
        int slot;
    };
    const Case cases[] = {
        { "taken slot", { { 1, 4 } }, 1 },
        { "full column", { { 0, 4 }, { 1, 4 }, { 2, 4 }, { 3, 4 } }, -1 },
    };
    for (const Case& c : cases) {
        DurationChunkOperationsScore score;
        CVerticalEventChunk& event = score.Column(c.voices);
        const DWORD id = score.grid.NewId();
        EXPECT_FALSE(score.Insert(event, c.slot, id)) << c.name;
        EXPECT_EQ(event.FindChild(id), nullptr) << c.name;
        EXPECT_EQ(score.history.GetUndoCount(), 0) << c.name;
    }
}

} // namespace
} // namespace ov
