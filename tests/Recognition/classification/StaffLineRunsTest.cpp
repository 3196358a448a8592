/*
 * Checks the table of short vertical ink runs that make up each staff line, built from a
 * run-length page and the staves the recogniser found on it. Synthetic staves with filled heads
 * are drawn, recognised and passed to Build; the runs are then read by staff and line, both
 * counted from zero. The first test also asks which staves and runs a box reaches, the second what
 * thickness a line usually has.
 */
#include "Recognition/classification/StaffLineRuns.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(StaffLineRunsTest, EachLineHasOneRunPerColumnButWhereAHeadCrossesIt)
{
    test::SStaffPageLayout layout;
    layout.width = 1000;
    layout.height = 600;
    layout.skewDegrees = 0.4;
    test::SDrawnStaff staff;
    staff.top = 200;
    staff.spacing = 20;
    staff.thickness = 2;
    staff.left = 100;
    staff.right = 900;
    layout.staves.push_back(staff);
    // A filled head on the second line at column 500.
    test::SDrawnSymbol head;
    head.kind = test::EDrawnSymbol::FilledHead;
    head.x = 500;
    head.y = 220;
    head.size = 26;
    head.size2 = 20;
    layout.symbols.push_back(head);
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    const TStaveTable& table = *page.m_recognizer.m_pStaveTable;
    CStaffLineRuns runs;
    runs.Build(page.m_recognizer.m_rlePage, table);
    ASSERT_EQ(runs.GetStaffCount(), 1);
    ASSERT_EQ(runs.GetLineCount(0), 5);
    const TStaveRecord& record = table.staves[0];
    // Found samples, not the drawn edges at 100 and 900, set how many columns a line can be
    // expected to cover.
    const int columns = record.LastSample().x - record.FirstSample().x;
    for (int line = 0; line < 5; ++line) {
        const std::vector<CBox>& list = runs.GetRuns(0, line);
        int previous = -1;
        for (const CBox& run : list) {
            // Strictly rising columns prove both the left-to-right order and that no column has
            // two runs.
            EXPECT_GT(run.x, previous);
            EXPECT_EQ(run.width, 1);
            EXPECT_LE(run.height, 10);
            previous = run.x;
        }
        bool underHead = false;
        for (const CBox& run : list)
            underHead = underHead || (run.x >= 495 && run.x <= 505);
        if (line == 1) {
            // The head covers about rows 210 to 230, so near its middle the ink through the line
            // is far taller than the 10 rows allowed, and those columns have no run.
            EXPECT_FALSE(underHead);
            EXPECT_LT(static_cast<int>(list.size()), columns - 10);
        } else {
            EXPECT_TRUE(underHead) << line;
            EXPECT_GE(static_cast<int>(list.size()), columns - 2) << line;
        }
    }
    // Staves reached by a box, and none for columns no staff reaches.
    EXPECT_EQ(runs.FindStaffRange(CBox{300, 150, 40, 200}), std::make_pair(0, 0));
    // Column 950 lies right of the staff. The answer -1, -2 is an empty range: a loop from first
    // to last runs zero times.
    EXPECT_EQ(runs.FindStaffRange(CBox{950, 150, 40, 200}), std::make_pair(-1, -2));
    EXPECT_EQ(runs.FindStaffRange(CBox{300, 400, 40, 50}), std::make_pair(-1, -2));
    std::vector<TLineRunStretch> crossing;
    // Rows 215 to 244 take in the lines near 220 and 240 but not those near 200 and 260.
    runs.CollectCrossingRuns(CBox{300, 215, 40, 30}, crossing);
    ASSERT_EQ(crossing.size(), 2u);
    EXPECT_EQ(crossing[0].line, 1);
    EXPECT_EQ(crossing[1].line, 2);
    // One run for each of the box's 40 columns; `end` is exclusive.
    EXPECT_EQ(crossing[0].end - crossing[0].begin, 40);
}

TEST(StaffLineRunsTest, EachLinesUsualThicknessIsTheHeightMostOfItsRunsHave)
{
    // Lines three pixels thick, a filled head sitting on the top line and
    // one hanging from the bottom line: the runs the heads lengthen leave
    // the lines' own thickness.
    test::SStaffPageLayout layout;
    layout.width = 1000;
    layout.height = 600;
    test::SDrawnStaff staff;
    staff.top = 200;
    staff.spacing = 20;
    staff.thickness = 3;
    staff.left = 100;
    staff.right = 900;
    layout.staves.push_back(staff);
    // Twenty rows high, the heads reach to about row 200 from above and row 280 from below,
    // touching the outer lines.
    for (const int y : {190, 290}) {
        test::SDrawnSymbol head;
        head.kind = test::EDrawnSymbol::FilledHead;
        head.x = 500;
        head.y = y;
        head.size = 26;
        head.size2 = 20;
        layout.symbols.push_back(head);
    }
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    CStaffLineRuns runs;
    runs.Build(page.m_recognizer.m_rlePage, *page.m_recognizer.m_pStaveTable);
    ASSERT_EQ(runs.GetStaffCount(), 1);
    ASSERT_EQ(runs.GetLineCount(0), 5);
    for (int line = 0; line < 5; ++line) {
        const std::vector<CBox>& list = runs.GetRuns(0, line);
        ASSERT_FALSE(list.empty()) << line;
        // A head touches at most 26 of some 800 columns, too few to outvote the drawn thickness.
        EXPECT_EQ(runs.GetUsualThickness(0, line), 3) << line;
    }
    runs.Clear();
    EXPECT_EQ(runs.GetStaffCount(), 0);
}

} // namespace
} // namespace ov
