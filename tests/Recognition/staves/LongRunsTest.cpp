#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::DrawStaffPage;
using test::RecordPtr;
using test::SStaffPageLayout;

// A recogniser over the drawn page with its run tables and staff tables.
struct SLongRunPage {
    explicit SLongRunPage(const SStaffPageLayout& layout)
        : page(DrawStaffPage(layout))
    {
        ok = recognizer.SetPage(page.get()) && recognizer.BuildRunTables() && recognizer.ObtainStaffTables();
    }
    RecordPtr page;
    CPageRecognizer recognizer;
    bool ok = false;
};

SStaffPageLayout SmallPage(int dpi = 300)
{
    SStaffPageLayout layout;
    layout.dpi = dpi;
    layout.width = 1200;
    layout.height = 900;
    return layout;
}

TEST(LongRunsTest, StaffLinesGiveOneRunEach)
{
    SStaffPageLayout layout = SmallPage();
    layout.staves = test::EvenStaves(layout, 2, 200, 300, 20, 2);
    SLongRunPage page(layout);
    ASSERT_TRUE(page.ok);
    TLongRunTable runs;
    EXPECT_EQ(page.recognizer.m_staffFinder.ScanLongRuns(runs), 11);
    EXPECT_EQ(runs.current, 11);
    EXPECT_EQ(runs.runs[1].midY, 200);
    EXPECT_EQ(runs.runs[6].midY, 500);
    // The scan sees the strip; the ends are followed outwards.
    EXPECT_LE(runs.runs[1].runLeft, 500);
    EXPECT_EQ(runs.runs[1].runLeft, 120);
    EXPECT_EQ(runs.runs[1].runRight, 1080);
    // Nothing left to extend: the mean length is not computed.
    EXPECT_EQ(page.recognizer.m_staffFinder.ImproveRunEnds(runs, 3), 0);
    EXPECT_EQ(runs.meanLength, 0);
    EXPECT_EQ(page.recognizer.m_staffFinder.EstimateLineSpacing(runs), 15);
    page.recognizer.m_staffFinder.DropIsolatedRuns(runs);
    EXPECT_EQ(runs.lineGap, 20);
    EXPECT_EQ(runs.count, 11);
}

TEST(LongRunsTest, ABlankPageHasNoRunsAndFailsStaffFinding)
{
    SLongRunPage page(SmallPage());
    ASSERT_TRUE(page.ok);
    TLongRunTable runs;
    EXPECT_EQ(page.recognizer.m_staffFinder.ScanLongRuns(runs), 0);
    EXPECT_EQ(page.recognizer.PrepareStaffFinding(), 0);
}

TEST(LongRunsTest, ThickLinesAndMergeDefaults)
{
    // A line 12 rows thick at 300 dpi (the limit is 6) below two staves:
    // two runs on one line, merged within the staves' line distance.
    SStaffPageLayout layout = SmallPage();
    layout.staves = test::EvenStaves(layout, 2, 200, 300, 20, 2);
    layout.blocks.push_back(QRect(100, 700, 1000, 12));
    SLongRunPage page(layout);
    ASSERT_TRUE(page.ok);
    TLongRunTable runs;
    ASSERT_EQ(page.recognizer.m_staffFinder.ScanLongRuns(runs), 13);
    EXPECT_EQ(runs.runs[11].midY, 700);
    EXPECT_EQ(runs.runs[12].midY, 707);
    EXPECT_EQ(page.recognizer.m_staffFinder.MergeSameLineRuns(runs), 12);
    EXPECT_EQ(runs.mergeGap, 15);
    EXPECT_EQ(runs.runs[11].midY, 700);
    struct Case {
        int dpi;
        int gap;
    };
    const Case defaults[] = {{150, 1 + 4 + 2}, {200, 1 + 6 + 2}, {300, 11}, {400, 3 + 12 - 4}, {600, 4 + 18 - 8}};
    for (const Case& c : defaults) {
        SLongRunPage other(SmallPage(c.dpi));
        TLongRunTable empty;
        other.recognizer.m_staffFinder.MergeSameLineRuns(empty);
        EXPECT_EQ(empty.mergeGap, c.gap) << c.dpi;
    }
}

TEST(LongRunsTest, ABlackTopBorderIsSkippedAndALoneRuleDropped)
{
    SStaffPageLayout layout = SmallPage();
    layout.topBorder = 30;
    layout.staves = test::EvenStaves(layout, 2, 200, 300, 20, 2);
    layout.blocks.push_back(QRect(100, 820, 1000, 2)); // a rule far below
    SLongRunPage page(layout);
    ASSERT_TRUE(page.ok);
    TLongRunTable runs;
    page.recognizer.m_staffFinder.ScanLongRuns(runs);
    EXPECT_EQ(runs.runs[1].midY, 200);
    page.recognizer.m_staffFinder.ImproveRunEnds(runs, 3);
    page.recognizer.m_staffFinder.DropIsolatedRuns(runs);
    EXPECT_EQ(runs.count, 11);
    EXPECT_EQ(runs.runs[10].midY, 580);
}

TEST(LongRunsTest, ALineBrokenInTheStripIsStillTaken)
{
    SStaffPageLayout layout = SmallPage();
    layout.staves = test::EvenStaves(layout, 1, 300, 0, 20, 2);
    layout.staves[0].gaps = {{590, 640}};
    SLongRunPage page(layout);
    ASSERT_TRUE(page.ok);
    TLongRunTable runs;
    EXPECT_EQ(page.recognizer.m_staffFinder.ScanLongRuns(runs), 6);
}

TEST(LongRunsTest, BridgingJoinsShortGapsOnly)
{
    // A row of runs: 100 long, a gap of 5, 100 long, ... at 300 dpi (gaps
    // below dpi/32 = 9 are bridged between long enough runs).
    SStaffPageLayout layout = SmallPage();
    for (int x = 0; x < 1000; x += 105)
        layout.blocks.push_back(QRect(50 + x, 100, 100, 1));
    layout.blocks.push_back(QRect(50, 200, 100, 1));
    layout.blocks.push_back(QRect(170, 200, 100, 1));
    SLongRunPage page(layout);
    ASSERT_TRUE(page.ok);
    const CRlePage& rle = page.recognizer.m_rlePage;
    int end = 0;
    // In the gap after the third run: both runs around it.
    EXPECT_EQ(page.recognizer.m_staffFinder.BridgedRunAt(rle.GetRowRecord(100), 50 + 3 * 105 - 2, end), 205);
    EXPECT_EQ(end, 50 + 4 * 105 - 5);
    // In a long run: its own length.
    EXPECT_EQ(page.recognizer.m_staffFinder.BridgedRunAt(rle.GetRowRecord(100), 50 + 4 * 105 + 3, end), 100);
    // On paper before the first run and off the page.
    EXPECT_EQ(page.recognizer.m_staffFinder.BridgedRunAt(rle.GetRowRecord(100), 10, end), 0);
    EXPECT_EQ(page.recognizer.m_staffFinder.BridgedRunAt(rle.GetRowRecord(100), 1200, end), 0);
    // A gap of 20 is not bridged.
    EXPECT_EQ(page.recognizer.m_staffFinder.BridgedRunAt(rle.GetRowRecord(200), 160, end), 0);
}

} // namespace
} // namespace ov
