#include "Recognition/page/RlePage.h"

#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::CRlePictureFixture;
using test::InkRect;
using test::NewPaperBilevel;
using test::RecordPtr;

std::uint64_t RowRun(int first, int last)
{
    return std::uint32_t(first) | std::uint64_t(std::uint32_t(last)) << 32;
}

TEST(RlePageWalkTest, TheLongestHookLeavingARowAndItsDirection)
{
    // A line at rows 20 .. 21 over columns 10 .. 49; a hook down at column
    // 12 (rows 20 .. 31), one up at 44 .. 45 (rows 5 .. 21) and a hook
    // leaning: column 30 rows 20 .. 25, column 31 rows 24 .. 33.
    RecordPtr picture = NewPaperBilevel(60, 40);
    InkRect(picture.get(), 10, 20, 40, 2);
    InkRect(picture.get(), 12, 20, 1, 12);
    InkRect(picture.get(), 44, 5, 2, 17);
    InkRect(picture.get(), 30, 20, 1, 6);
    InkRect(picture.get(), 31, 24, 1, 10);
    CRlePictureFixture fixture(std::move(picture));
    struct SCase {
        int x0;
        int x1;
        int column;
        int length;
        int direction;
    };
    const std::vector<SCase> cases = {
        // Column 11 already reaches the hook beside it at the probe row.
        {10, 20, 11, 12, kHookDown},
        {40, 50, 44, 15, kHookUp},
        // The leaning hook counts with its neighbour's run.
        {28, 34, 30, 14, kHookDown},
        // The line alone: its thickness, down.
        {15, 25, 15, 2, kHookDown},
        // Paper columns only.
        {52, 58, 52, 0, kHookDown},
    };
    for (const SCase& c : cases) {
        int length = -1;
        int direction = -1;
        EXPECT_EQ(fixture.Page().FindHook(c.x0, c.x1, 20, length, direction), c.column) << c.x0;
        EXPECT_EQ(length, c.length) << c.x0;
        EXPECT_EQ(direction, c.direction) << c.x0;
    }
}

TEST(RlePageWalkTest, RowRunsStopWhenTheOutputIsFull)
{
    RecordPtr picture = NewPaperBilevel(60, 3);
    for (const int x : {5, 20, 40})
        InkRect(picture.get(), x, 1, 4, 1);
    CRlePictureFixture fixture(std::move(picture));
    const std::int32_t whole[] = {0, 59};
    std::uint64_t runs[4] = {};
    int count = 2;
    EXPECT_EQ(fixture.Page().CollectRowRuns(whole, 1, 1, runs, count, kRleInkRun), 0);
    EXPECT_EQ(count, 2);
    count = 4;
    ASSERT_EQ(fixture.Page().CollectRowRuns(whole, 1, 1, runs, count, kRleInkRun), 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(runs[0], RowRun(5, 8));
    EXPECT_EQ(runs[2], RowRun(40, 43));
    // Overlapping intervals: the walk position carries over, no run twice.
    const std::int32_t overlapping[] = {0, 22, 6, 30};
    count = 4;
    ASSERT_EQ(fixture.Page().CollectRowRuns(overlapping, 2, 1, runs, count, kRleInkRun), 1);
    EXPECT_EQ(count, 2);
    // Paper runs; a row outside the page gives none.
    const std::int32_t left[] = {0, 10};
    count = 4;
    ASSERT_EQ(fixture.Page().CollectRowRuns(left, 1, 1, runs, count, kRlePaperRun), 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(runs[0], RowRun(0, 4));
    EXPECT_EQ(runs[1], RowRun(9, 19));
    count = 4;
    EXPECT_EQ(fixture.Page().CollectRowRuns(left, 1, 3, runs, count, kRleInkRun), 1);
    EXPECT_EQ(count, 0);
    // Intervals reaching outside the row end at its edge.
    const std::int32_t outside[] = {50, 90};
    count = 4;
    EXPECT_EQ(fixture.Page().CollectRowRuns(outside, 1, 1, runs, count, kRlePaperRun), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(runs[0], RowRun(44, 59));
}

TEST(RlePageWalkTest, ColumnRunsAreCutToTheWindow)
{
    RecordPtr picture = NewPaperBilevel(10, 70);
    for (const int y : {10, 30, 50})
        InkRect(picture.get(), 4, y, 1, 10);
    CRlePictureFixture fixture(std::move(picture));
    const std::int32_t intervals[] = {0, 55};
    std::vector<TRunSpan> runs;
    fixture.Page().CollectColumnRuns(intervals, 1, 4, runs, CBox{}, kRleInkRun, false);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].first, 10);
    EXPECT_EQ(runs[1].last, 39);
    EXPECT_EQ(runs[2].first, 50);
    runs.clear();
    fixture.Page().CollectColumnRuns(intervals, 1, 4, runs, CBox{0, 15, 10, 30}, kRleInkRun, false);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 15);
    EXPECT_EQ(runs[0].last, 19);
    EXPECT_EQ(runs[1].first, 30);
    // Widened by a row each way, an interval ending just above a run
    // reaches it.
    const std::int32_t short1[] = {0, 9};
    runs.clear();
    fixture.Page().CollectColumnRuns(short1, 1, 4, runs, CBox{}, kRleInkRun, false);
    EXPECT_TRUE(runs.empty());
    fixture.Page().CollectColumnRuns(short1, 1, 4, runs, CBox{}, kRleInkRun, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 10);
    runs.clear();
    fixture.Page().CollectColumnRuns(intervals, 1, 10, runs, CBox{}, kRleInkRun, false);
    fixture.Page().CollectColumnRuns(intervals, 1, -1, runs, CBox{}, kRleInkRun, false);
    EXPECT_TRUE(runs.empty());
}

TEST(RlePageWalkTest, BoxesGrowOverInkUntilTheLinesAroundAreClear)
{
    RecordPtr picture = NewPaperBilevel(60, 60);
    InkRect(picture.get(), 20, 20, 10, 20);
    InkRect(picture.get(), 20, 40, 1, 1); // a dot under the block's left edge
    CRlePictureFixture fixture(std::move(picture));
    const CRlePage& page = fixture.Page();

    CShortRect box{24, 22, 25, 25};
    EXPECT_EQ(page.GrowBoxSideways(box), 1);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.right, 29);
    EXPECT_EQ(box.top, 22);

    box = {22, 22, 25, 25};
    EXPECT_EQ(page.GrowBoxToClearLines(box, 30), 1);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.right, 29);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.bottom, 40);
    // Already surrounded by clear lines: unchanged.
    const CShortRect clear = box;
    EXPECT_EQ(page.GrowBoxToClearLines(box, 30), 1);
    EXPECT_EQ(box.left, clear.left);
    EXPECT_EQ(box.bottom, clear.bottom);
    // Not smaller than the limit: 0.
    box = {22, 22, 25, 25};
    EXPECT_EQ(page.GrowBoxToClearLines(box, 5), 0);

    box = {20, 20, 29, 29};
    EXPECT_EQ(page.GrowBoxDownward(box, 3), 1);
    EXPECT_EQ(box.bottom, 39);
    box = {20, 20, 29, 29};
    EXPECT_EQ(page.GrowBoxDownward(box, 1), 1);
    EXPECT_EQ(box.bottom, 40);
    // A box at the page's edges stays inside it.
    box = {0, 50, 59, 59};
    EXPECT_EQ(page.GrowBoxDownward(box, 3), 1);
    EXPECT_EQ(box.bottom, 59);
    box = {-4, 10, 3, 12};
    EXPECT_EQ(page.GrowBoxDownward(box, 3), 1);
    EXPECT_EQ(box.bottom, 12);
}

TEST(RlePageWalkTest, AStemIsTracedAcrossAOneRowGap)
{
    RecordPtr picture = NewPaperBilevel(60, 200);
    InkRect(picture.get(), 20, 40, 2, 60);
    InkRect(picture.get(), 20, 101, 2, 59);
    CRlePictureFixture fixture(std::move(picture), 4, 50);
    TLinePoint top;
    TLinePoint bottom;
    const CShortRect box{15, 60, 30, 140};
    EXPECT_EQ(fixture.Page().TraceVerticalLine(box, 2, top, bottom), 1);
    EXPECT_EQ(top.x, 20);
    EXPECT_EQ(top.y, 40);
    EXPECT_EQ(bottom.x, 20);
    EXPECT_EQ(bottom.y, 160);
    EXPECT_EQ(fixture.Page().TraceVerticalLine(box, 1, top, bottom), 1);
    EXPECT_EQ(top.y, 40);
    EXPECT_EQ(bottom.y, 100);
    // Nothing in the box: both ends (0, 0).
    EXPECT_EQ(fixture.Page().TraceVerticalLine({40, 60, 50, 140}, 2, top, bottom), 1);
    EXPECT_EQ(top.x + top.y + bottom.x + bottom.y, 0);
}

TEST(RlePageWalkTest, ALeaningLineIsFollowedToItsEnds)
{
    // Pieces of 50 rows, each a column to the right of the one above.
    RecordPtr picture = NewPaperBilevel(60, 260);
    for (int k = 0; k < 4; ++k)
        InkRect(picture.get(), 20 + k, 20 + 50 * k, 2, 50);
    CRlePictureFixture fixture(std::move(picture), 4, 50);
    TLinePoint top;
    TLinePoint bottom;
    EXPECT_EQ(fixture.Page().TraceVerticalLine({15, 110, 35, 130}, 2, top, bottom), 1);
    EXPECT_EQ(top.x, 21);
    EXPECT_EQ(top.y, 20);
    EXPECT_EQ(bottom.x, 23);
    EXPECT_EQ(bottom.y, 220);
    // A box at the page's edge reads nothing outside the page.
    EXPECT_EQ(fixture.Page().TraceVerticalLine({-10, -20, 3, 400}, 2, top, bottom), 1);
}

} // namespace
} // namespace ov
