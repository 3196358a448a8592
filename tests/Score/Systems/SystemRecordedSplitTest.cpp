// A column split in two under an undo history, as inserting a barline does:
// one step whose undo gives the saved bytes back and whose redo gives the
// split again, whatever the split measures hold.

#include "Score/Systems/System.h"

#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/RecogRect.h"
#include "Score/Systems/RecordedPianoPart.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

constexpr UINT kInsertBarlineStep = 44012;

struct RecordedSplitCase {
    const char* what;
    int column; // of the generated piano part
    int perMille; // of the column's width, where the split falls
    bool recognised; // the measures hold a rectangle on a scanned page
};

// The cases refer to the generated piano part (RecordedPianoPart.h).
const RecordedSplitCase kRecordedSplitCases[] = {
    { "the slur's end moves with its eighth into the new column", 0, 300, false },
    { "the slur stays left of the split", 0, 750, false },
    { "a tie across the barline starts in the new column", 2, 650, false },
    { "a triplet ends the new column", 3, 500, false },
    { "a hairpin and a pedal line cross the split", 6, 450, false },
    { "the recognised rectangles are cut", 1, 500, true },
};

TEST(SystemRecordedSplitTest, UndoGivesTheSavedBytesBackAndRedoTheSplit)
{
    for (const RecordedSplitCase& c : kRecordedSplitCases) {
        SCOPED_TRACE(c.what);
        test::RecordedPianoPart piano;
        ASSERT_NE(piano.part, nullptr);
        CScore& score = piano.score;
        COperationRecorder& recorder = piano.recorder;
        CSystemManager& grid = piano.Grid();
        CSystem* column = grid.GetSystem(c.column);
        ASSERT_NE(column, nullptr);
        if (c.recognised) {
            for (int row = 0; row < column->GetMeasureCount(); ++row)
                column->GetMeasure(row)->SetRecogRect(CRecogRect(400, 100 + 300 * row, 1600, 300 + 300 * row, 0));
        }
        const int columns = grid.GetSystemCount();
        const std::vector<BYTE> before = test::SavedScoreBytes(score);

        recorder.Begin(kInsertBarlineStep);
        CSystem* added = column->Split(recorder, column->GetDisplayedWidth() * c.perMille / 1000);
        recorder.End();
        ASSERT_NE(added, nullptr);
        ASSERT_EQ(grid.GetSystemCount(), columns + 1);
        EXPECT_FALSE(added->GetMeasure(0)->GetChunks().empty()) << "the upper measure's right half moved";
        if (c.recognised) {
            const CRecogRect& left = column->GetMeasure(0)->GetRecogRect();
            const CRecogRect& right = added->GetMeasure(0)->GetRecogRect();
            EXPECT_EQ(left.GetLeft(), 400);
            EXPECT_EQ(left.GetRight(), right.GetLeft());
            EXPECT_GT(right.GetLeft(), 400);
            EXPECT_EQ(right.GetRight(), 1600);
        }
        piano.ExpectUndoAndRedo(before, columns, "split");
    }
}

} // namespace
} // namespace ov
