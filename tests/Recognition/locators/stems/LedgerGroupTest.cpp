/*
 * Checks how ledger lines outside a staff are found and gathered into groups by column. Most tests
 * draw a synthetic page, build its run tables and a parameter store for each staff, then search
 * above or below one staff and compare the rows of the groups. One test probes the dark strip
 * search directly, and the last feeds hand-made segments to the grouping step without a page. The
 * fixture's Draw has to run before a page search, since it fills the recognizer, stave table and
 * work buffers the search is given.
 */
#include "Recognition/locators/stems/LedgerGroups.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace ov {
namespace {

// A drawn page 1000 x 600 of staves (space 20, lines 2 thick from the rows
// given, columns 100 to 900) with ledger rules, its page store and every
// staff's store with parameters and work buffers.
class LedgerGroupTest : public testing::Test {
protected:
    // The steps depend on each other: the image comes from the layout, the run tables from the
    // image, and the stave parameters from the table and page geometry. A failed assertion here
    // leaves only this helper, so the calling test still runs on.
    void Draw(const std::vector<int>& tops, std::vector<test::SDrawnSymbol> symbols)
    {
        m_layout.width = 1000;
        m_layout.height = 600;
        m_layout.staves.clear();
        for (int top : tops) {
            test::SDrawnStaff staff;
            staff.top = top;
            staff.spacing = 20;
            staff.left = 100;
            staff.right = 900;
            m_layout.staves.push_back(staff);
        }
        m_layout.symbols = std::move(symbols);
        m_image = test::DrawStaffPage(m_layout);
        ASSERT_TRUE(m_recognizer.SetPage(m_image.get()));
        ASSERT_TRUE(m_recognizer.BuildRunTables());
        m_table = test::DrawnStaveTable(m_layout);
        // Each buffer gets one entry per page column. The pointers are taken again after every
        // assign, because resizing may move the data.
        for (int i = 0; i < kStaveWorkBuffers; ++i) {
            m_buffers[std::size_t(i)].assign(std::size_t(m_layout.width), 0);
            m_pointers[std::size_t(i)] = m_buffers[std::size_t(i)].data();
        }
        for (int n = 0; n < m_table.count; ++n) {
            m_page.SetStaveParams(n, &m_table.staves[std::size_t(n)], &m_recognizer.m_pageGeometry, 20, 20, 10);
            Params(n).AttachWorkBuffers(m_pointers.data());
        }
    }
    CLocStaveParams& Params(int n) { return m_page.GetStave(n)->m_params; }
    // The groups' rows.
    static std::vector<std::vector<int>> Rows(const TLedgerGroups& groups)
    {
        std::vector<std::vector<int>> out;
        for (const TLedgerGroup& group : groups) {
            out.emplace_back();
            for (const CBox& box : group) {
                out.back().push_back(box.y);
                // A group holds boxes one row high, so y alone identifies a ledger line in the
                // expected lists.
                EXPECT_EQ(box.height, 1);
            }
        }
        return out;
    }

    test::SStaffPageLayout m_layout;
    test::RecordPtr m_image;
    CPageRecognizer m_recognizer;
    // Takes the recognizer's address, so it is declared after it.
    CLocPage m_page{&m_recognizer};
    TStaveTable m_table;
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> m_buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> m_pointers{};
};

TEST_F(LedgerGroupTest, AStaffWithoutLedgerLinesHasNoGroup)
{
    // The stem crosses row 280, where a first ledger line would lie, but is too narrow to count as
    // one.
    Draw({300}, {test::DrawnStem(500, 250, 340)});
    TLedgerGroups groups;
    FindLedgerGroups(m_page, 150, 850, true, Params(0), groups);
    FindLedgerGroups(m_page, 150, 850, false, Params(0), groups);
    EXPECT_TRUE(groups.empty());
}

TEST_F(LedgerGroupTest, TwoLedgerLinesAboveMakeOneGroupTheSecondFoundByTheExtension)
{
    // Two ledger lines above (rows 280 and 260) at one note, one below
    // (row 400) at another.
    Draw({300}, {test::DrawnRule(480, 280, 520, 2), test::DrawnRule(480, 260, 520, 2),
                 test::DrawnRule(700, 400, 740, 2)});
    // Only the position one space from the staff is tried here, 300 - 20 = 280, so the rule at 260
    // is not among the results.
    const std::vector<TLedgerSegment> first = CollectFirstLedgers(m_page, 150, 850, true, Params(0));
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].centre, 280);
    EXPECT_EQ(first[0].reference, 300);
    EXPECT_LE(first[0].rect.x, 480);
    EXPECT_GE(first[0].rect.x + first[0].rect.width, 518);

    TLedgerGroups groups;
    FindLedgerGroups(m_page, 150, 850, true, Params(0), groups);
    EXPECT_EQ(Rows(groups), (std::vector<std::vector<int>>{{280, 260}}));
    // The groups are not cleared between calls: the search below appends its group after the one
    // found above.
    FindLedgerGroups(m_page, 150, 850, false, Params(0), groups);
    EXPECT_EQ(Rows(groups), (std::vector<std::vector<int>>{{280, 260}, {400}}));
    EXPECT_LE(groups[1][0].x, 700);
}

TEST_F(LedgerGroupTest, LedgerLinesAreNotFollowedIntoTheNeighbouringStaff)
{
    // Staves at rows 100 and 260; ledger lines below the upper one at 200,
    // 220 and 240, where the next one would be the lower staff's top line.
    Draw({100, 260}, {test::DrawnRule(480, 200, 520, 2), test::DrawnRule(480, 220, 520, 2),
                      test::DrawnRule(480, 240, 520, 2)});
    TLedgerGroups groups;
    FindLedgerGroups(m_page, 150, 850, false, Params(0), groups);
    EXPECT_EQ(Rows(groups), (std::vector<std::vector<int>>{{200, 220, 240}}));
}

// With the top line at row 22 and a space of 20, the first position is row 2 and the next would be
// row -18.
TEST_F(LedgerGroupTest, ProbesLeavingThePageAreClippedFirstAndSkippedInTheExtension)
{
    // The first ledger line above lies at row 2: its probe reaches above
    // the page and is cut; the next position is off the page.
    Draw({22}, {test::DrawnRule(480, 2, 520, 2)});
    TLedgerGroups groups;
    FindLedgerGroups(m_page, 150, 850, true, Params(0), groups);
    EXPECT_EQ(Rows(groups), (std::vector<std::vector<int>>{{2}}));
}

TEST_F(LedgerGroupTest, DarkStripsAreTwoRowsOverSevenTenthsBlack)
{
    Draw({300}, {test::DrawnRule(480, 280, 502, 2), test::DrawnRule(480, 290, 500, 2)});
    int meanRow = -1;
    // 22 of 30 columns: 733 per mille; 20 of 30: 666.
    const CBox dark = FindDarkStrips(m_page, CBox{480, 275, 30, 20}, Params(0), meanRow);
    // The probe covers rows 275 to 294, so the shorter rule at 290 is inside it too but stays
    // under the threshold. Rows 280 and 281 give a mean row of 280.
    EXPECT_EQ(meanRow, 280);
    EXPECT_EQ(dark.y, 280);
    EXPECT_EQ(dark.height, 2);
    const CBox none = FindDarkStrips(m_page, CBox{480, 286, 30, 8}, Params(0), meanRow);
    EXPECT_TRUE(none.IsEmpty());
    // A probe without a dark strip resets the mean row to 0 instead of leaving the earlier 280.
    EXPECT_EQ(meanRow, 0);
}

TEST(LedgerGroupingTest, GroupsGatherSegmentsWhoseColumnsOverlap)
{
    // Right edges are exclusive. The segment at 125 shares columns 125 to 129 with the first one
    // and joins it. The one at 230 only touches the segment covering 200 to 229, so it opens a
    // third group. The one at 229 overlaps both the second and third groups and goes to the
    // earlier.
    const std::vector<TLedgerSegment> segments = {
        {CBox{100, 0, 30, 2}, 280, 300}, {CBox{200, 0, 30, 2}, 280, 300}, {CBox{125, 0, 30, 2}, 260, 280},
        {CBox{230, 0, 30, 2}, 260, 280}, {CBox{229, 0, 30, 2}, 240, 260}};
    TLedgerGroups groups;
    GroupLedgers(segments, groups);
    ASSERT_EQ(groups.size(), 3U);
    EXPECT_EQ(groups[0].size(), 2U);
    EXPECT_EQ(groups[1].size(), 2U);
    EXPECT_EQ(groups[1][1].x, 229);
    EXPECT_EQ(groups[2].size(), 1U);
    EXPECT_EQ(groups[2][0].x, 230);
}

} // namespace
} // namespace ov
