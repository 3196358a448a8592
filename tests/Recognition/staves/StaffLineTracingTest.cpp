/*
 * Tests the tracing of staff lines at three levels: picking a line out of a row profile, following
 * a single line to its ends, and finding whole staves on a page. The first two call the
 * recogniser's staff finder directly with hand-made input whose answer can be worked out. The
 * others run PrepareStaffFinding on a drawn or rendered page and read the resulting stave table.
 */
#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::RecordPtr;
using test::SStaffPageLayout;

TEST(StaffLineTracingTest, SeekLineRowsFindsTheLineNearThePosition)
{
    CPageRecognizer recognizer;
    RecordPtr page = test::DrawStaffPage(SStaffPageLayout());
    ASSERT_TRUE(recognizer.SetPage(page.get()));
    // Rows 0..39 of a window 160 wide: lines of 2 rows at 10 and 30.
    std::vector<std::int16_t> profile(40, 3);
    for (const int row : {10, 11, 30, 31})
        profile[std::size_t(row)] = 150;
    int position = 0;
    int peak = 0;
    // The position is both input and output: it goes in as the row to search from and comes back
    // as the line's first row, while the return value is the line's thickness in rows.
    EXPECT_EQ(recognizer.m_staffFinder.SeekLineRows(position, peak, 20, 150, 3, profile.data(), 40), 2);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(peak, 150);
    position = 20;
    // From row 20 the lower line is expected, although row 11 of the upper one is nine rows away
    // and row 30 is ten.
    EXPECT_EQ(recognizer.m_staffFinder.SeekLineRows(position, peak, 20, 150, 3, profile.data(), 40), 2);
    EXPECT_EQ(position, 30);
    // Nothing above the floor: position 0, no rows.
    std::vector<std::int16_t> flat(40, 3);
    position = 12;
    EXPECT_EQ(recognizer.m_staffFinder.SeekLineRows(position, peak, 20, 150, 3, flat.data(), 40), 0);
    EXPECT_EQ(position, 0);
}

TEST(StaffLineTracingTest, ALeaningLineIsFollowedToItsEnd)
{
    // A line 2 rows thick that rises one row every 30 columns.
    SStaffPageLayout layout;
    layout.width = 1500;
    layout.height = 600;
    for (int k = 0; k < 40; ++k)
        layout.blocks.push_back(QRect(100 + 30 * k, 400 - k, 30, 2));
    RecordPtr page = test::DrawStaffPage(layout);
    CPageRecognizer recognizer;
    ASSERT_TRUE(recognizer.SetPage(page.get()));
    ASSERT_TRUE(recognizer.BuildRunTables());
    // The probe starts on the line itself: column 600 lies in block (600 - 100) / 30 = 16, at row
    // 400 - 16 = 384. Likewise column 800 gives row 377 and column 700, halfway between, gives
    // 380.
    CStaffFinder::SLineProbe probe{600, 384, 800, 377, 700, 380};
    int steps = 0;
    // Direction 2 extends the right end and a zero return means it can go no further. The limit of
    // 20 keeps a follower that never stops from hanging the test.
    while (steps < 20 && recognizer.m_staffFinder.FollowLine(probe, 2, 1) != 0)
        ++steps;
    EXPECT_GT(steps, 0);
    // The last block, k = 39, covers columns 1270 to 1299 at row 361, so the end lies one past the
    // last inked column.
    EXPECT_EQ(probe.rightX, 1300);
    EXPECT_NEAR(probe.rightY, 361, 2);
    // The first walk moved the probe, so the leftward one, direction 0, starts again from the same
    // points.
    probe = {600, 384, 800, 377, 700, 380};
    steps = 0;
    while (steps < 20 && recognizer.m_staffFinder.FollowLine(probe, 0, 1) != 0)
        ++steps;
    EXPECT_EQ(probe.leftX, 100);
    EXPECT_NEAR(probe.leftY, 400, 2);
}

TEST(StaffLineTracingTest, AStaffRunningOffTheRightEdgeEndsThere)
{
    SStaffPageLayout layout;
    layout.staves = test::EvenStaves(layout, 2, 800, 600, 20, 2);
    // Replaces the right ends set by EvenStaves, so that the lines run to the page's last column
    // with no margin after them.
    for (test::SDrawnStaff& staff : layout.staves)
        staff.right = layout.width;
    RecordPtr page = test::DrawStaffPage(layout);
    CPageRecognizer recognizer;
    ASSERT_TRUE(recognizer.SetPage(page.get()));
    ASSERT_EQ(recognizer.PrepareStaffFinding(), 1);
    ASSERT_EQ(recognizer.m_pStaveTable->count, 2);
    EXPECT_GE(recognizer.m_pStaveTable->staves[0].right, layout.width - 2 * recognizer.m_unit);
}

TEST(StaffLineTracingTest, TheRenderedPianoScoreGivesItsStaves)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        RecordPtr page = test::HeldBilevelPage(test::RenderedScorePage(dpi), dpi);
        CPageRecognizer recognizer;
        ASSERT_TRUE(recognizer.SetPage(page.get()));
        ASSERT_EQ(recognizer.PrepareStaffFinding(), 1);
        const TStaveTable& table = *recognizer.m_pStaveTable;
        // Six systems of the piano's two staves, each where the layout drew
        // it: every line within a pixel of the layout's, at every sample.
        const std::vector<test::SRenderedStaff> drawn = test::RenderedScoreLayout(dpi).staves;
        // Checks the layout's own count first, so that a changed score is not mistaken for a staff
        // finding error.
        ASSERT_EQ(drawn.size(), 12U);
        ASSERT_EQ(table.count, 12);
        for (int s = 0; s < table.count; ++s) {
            const TStaveRecord& staff = table.staves[std::size_t(s)];
            const test::SRenderedStaff& layout = drawn[std::size_t(s)];
            EXPECT_NEAR(staff.spacing, layout.spacing, 1.0) << s;
            ASSERT_GT(staff.sampleCount, 0) << s;
            for (int k = 0; k < staff.sampleCount; ++k) {
                const TStaveSample& sample = staff.samples[std::size_t(k)];
                ASSERT_EQ(sample.lineCount, 5) << s << " sample " << k;
                for (int line = 0; line < 5; ++line)
                    EXPECT_NEAR(sample.lineY[std::size_t(line)], layout.topY + line * layout.spacing, 1.0)
                        << "staff " << s << " sample " << k << " line " << line;
            }
        }
    }
}

} // namespace
} // namespace ov
