// A barline removed under an undo history, as erasing it does: the two
// columns become one in one step whose undo gives the saved bytes back and
// whose redo removes the barline again, whatever the measures hold.

#include "Score/Systems/System.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Systems/RecordedPianoPart.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

constexpr UINT kDeleteBarlineStep = 44013;

struct RecordedMergeCase {
    const char* what;
    int column; // of the generated piano part: its right barline goes
    bool keepPositions;
};

// The cases refer to the generated piano part (RecordedPianoPart.h).
const RecordedMergeCase kRecordedMergeCases[] = {
    { "slurs on both sides and a tie across the barline", 1, false },
    { "a triplet ends the left column", 3, false },
    { "a hairpin and a pedal line cross the barline", 1, true },
    { "a pedal line ends at the barline", 3, true },
};

TEST(SystemRecordedMergeTest, UndoGivesTheSavedBytesBackAndRedoTheMerge)
{
    for (const RecordedMergeCase& c : kRecordedMergeCases) {
        SCOPED_TRACE(c.what);
        test::RecordedPianoPart piano;
        ASSERT_NE(piano.part, nullptr);
        CScore& score = piano.score;
        COperationRecorder& recorder = piano.recorder;
        CSystemManager& grid = piano.Grid();
        CSystem* column = grid.GetSystem(c.column);
        ASSERT_NE(column, nullptr);
        const int columns = grid.GetSystemCount();
        const std::vector<BYTE> before = test::SavedScoreBytes(score);

        recorder.Begin(kDeleteBarlineStep);
        ASSERT_TRUE(column->GetRightBarline()->Remove(recorder, c.keepPositions));
        recorder.End();
        ASSERT_EQ(grid.GetSystemCount(), columns - 1);
        piano.ExpectUndoAndRedo(before, columns, "merge");
    }
}

} // namespace
} // namespace ov
