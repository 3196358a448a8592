#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::RecordPtr;
using test::SStaffPageLayout;

// The page of the layout, drawn and prepared for staff finding.
struct SPreparedPage {
    explicit SPreparedPage(SStaffPageLayout drawn)
        : layout(std::move(drawn))
        , page(test::DrawStaffPage(layout))
    {
        if (recognizer.SetPage(page.get()))
            result = recognizer.PrepareStaffFinding();
    }
    SStaffPageLayout layout;
    RecordPtr page;
    CPageRecognizer recognizer;
    int result = 0;
};

// Staves 80 rows high every 300 rows from row 300; `systems` gives the
// number of staves of each system, joined at their left ends by a stroke
// from the first staff's top line to the last staff's bottom line.
SStaffPageLayout JoinedLayout(const std::vector<int>& systems)
{
    SStaffPageLayout layout;
    int count = 0;
    for (int size : systems)
        count += size;
    layout.staves = test::EvenStaves(layout, count, 300, 300, 20, 2);
    int first = 0;
    for (int size : systems) {
        if (size > 1) {
            const int top = layout.staves[std::size_t(first)].top;
            const int bottom = layout.staves[std::size_t(first + size - 1)].top + 82;
            layout.blocks.push_back(QRect(layout.staves[0].left, top, 8, bottom - top));
        }
        first += size;
    }
    return layout;
}

struct SJoinedPage : SPreparedPage {
    explicit SJoinedPage(const std::vector<int>& systems)
        : SPreparedPage(JoinedLayout(systems))
    {
    }
};

TEST(SystemJoinTest, StrokesAtTheLeftEndsJoinTheirStaves)
{
    struct Case {
        std::vector<int> systems;
        // Per staff: joined to the next (4) and to the previous (8).
        std::vector<int> links;
    };
    const Case cases[] = {
        {{2, 2, 2}, {4, 8, 4, 8, 4, 8}},  // a piano page
        {{4, 1, 1}, {4, 12, 12, 8, 0, 0}}, // a four-staff system, lone staves
        {{1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SJoinedPage page(c.systems);
        ASSERT_EQ(page.result, 1);
        const TStaveTable& table = *page.recognizer.m_pStaveTable;
        ASSERT_EQ(table.count, int(c.links.size()));
        for (int i = 0; i < table.count; ++i) {
            EXPECT_EQ(table.staves[i].links & (kStaveLinkDown | kStaveLinkUp), c.links[std::size_t(i)])
                << "staff " << i << " of " << c.systems.size() << " systems";
            // Joined staves start at their stroke.
            if (c.links[std::size_t(i)] != 0) {
                EXPECT_NEAR(table.staves[i].left, page.layout.staves[0].left + 8, 2 * page.recognizer.m_unit) << i;
            }
        }
    }
}

TEST(SystemJoinTest, AStrokeJoggingAPixelSidewaysStillJoinsItsStaves)
{
    // A turned page straightened again: the joining stroke, one pixel
    // wide, steps a pixel right and back every 12 rows, so no column holds
    // more than about half of it.
    SStaffPageLayout layout = JoinedLayout({2, 2});
    layout.blocks.clear();
    for (int first : {0, 2}) {
        const int top = layout.staves[std::size_t(first)].top;
        const int bottom = layout.staves[std::size_t(first + 1)].top + 82;
        for (int y = top, step = 0; y < bottom; y += 12, ++step)
            layout.blocks.push_back(QRect(layout.staves[0].left + step % 2, y, 1, std::min(12, bottom - y)));
    }
    SPreparedPage prepared(layout);
    ASSERT_EQ(prepared.result, 1);
    const TStaveTable& table = *prepared.recognizer.m_pStaveTable;
    ASSERT_EQ(table.count, 4);
    const int links[] = {4, 8, 4, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table.staves[i].links & (kStaveLinkDown | kStaveLinkUp), links[i]) << "staff " << i;
        EXPECT_NEAR(table.staves[i].left, layout.staves[0].left + 2, 2 * prepared.recognizer.m_unit) << i;
    }
}

TEST(SystemJoinTest, UnconfirmedChainsGetTheirGroupFlags)
{
    SJoinedPage page({2, 2});
    ASSERT_EQ(page.result, 1);
    const TStaveTable& table = *page.recognizer.m_pStaveTable;
    ASSERT_EQ(table.count, 4);
    EXPECT_EQ(table.staves[0].groupLinks & 0x14, 0x14);
    EXPECT_EQ(table.staves[1].groupLinks & 0x18, 0x18);
}

TEST(SystemJoinTest, AStrokeThroughTheGapAtTheRightEndsConfirmsThePair)
{
    SStaffPageLayout layout = JoinedLayout({2, 2});
    // A final barline 4 columns wide through both staves of each pair.
    for (int first : {0, 2}) {
        const int top = layout.staves[std::size_t(first)].top;
        const int bottom = layout.staves[std::size_t(first + 1)].top + 82;
        layout.blocks.push_back(QRect(layout.staves[0].right - 4, top, 4, bottom - top));
    }
    SPreparedPage prepared(layout);
    ASSERT_EQ(prepared.result, 1);
    const TStaveTable& table = *prepared.recognizer.m_pStaveTable;
    ASSERT_EQ(table.count, 4);
    for (int i = 0; i < 4; i += 2) {
        EXPECT_EQ(table.staves[i].groupLinks & 0x6, 0x6) << i;
        EXPECT_EQ(table.staves[i + 1].groupLinks & 0xA, 0xA) << i + 1;
        // Confirmed pairs are no unconfirmed chain.
        EXPECT_EQ(table.staves[i + 1].groupLinks & 0x10, 0) << i + 1;
    }
}

TEST(SystemJoinTest, TwoSystemsSideBySideAreSplitAtTheirCommonGap)
{
    // A pair of staves broken from 1000 to 1300 on a page, in a table that
    // took each for one staff across the page.
    SStaffPageLayout layout;
    layout.staves = test::EvenStaves(layout, 2, 800, 300, 20, 2);
    for (test::SDrawnStaff& staff : layout.staves)
        staff.gaps = {{1000, 1300}};
    RecordPtr page = test::DrawStaffPage(layout);
    CPageRecognizer recognizer;
    ASSERT_TRUE(recognizer.SetPage(page.get()));
    ASSERT_TRUE(recognizer.BuildRunTables());
    TStaveTable table;
    table.count = 3;
    const int xs[] = {248, 1240, 2232};
    for (int i = 0; i < 2; ++i) {
        TStaveRecord& staff = table.staves[i];
        staff.links = i == 0 ? kStaveLinkDown : kStaveLinkUp;
        staff.spacing = 20;
        staff.left = 248;
        staff.right = 2232;
        staff.sampleCount = 3;
        for (int k = 0; k < 3; ++k)
            staff.samples[k] = {xs[k], 5, {800 + 300 * i, 820 + 300 * i, 840 + 300 * i, 860 + 300 * i, 880 + 300 * i}, 0};
    }
    table.staves[2].left = 77; // a staff below the group moves down
    ASSERT_EQ(recognizer.m_staffFinder.SplitStavesAtGaps(table), 1);
    ASSERT_EQ(table.count, 5);
    EXPECT_EQ(table.staves[4].left, 77);
    EXPECT_EQ(table.staves[0].right, 1000);
    EXPECT_EQ(table.staves[0].sampleCount, 2);
    EXPECT_EQ(table.staves[0].samples[1].x, 1000);
    EXPECT_EQ(table.staves[2].left, 1248);
    EXPECT_EQ(table.staves[2].sampleCount, 2);
    EXPECT_EQ(table.staves[2].samples[0].x, 1248);
    EXPECT_EQ(table.staves[2].samples[1].x, 2232);
    const int flags[] = {0x3, 0x5, 0x30, 0x50};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table.staves[i].splitFlags, flags[i]) << i;
    // The left parts alone share no wide gap: nothing more is split.
    table.count = 2;
    table.staves[0].right = 1000;
    table.staves[1].right = 1000;
    recognizer.m_staffFinder.SplitStavesAtGaps(table);
    EXPECT_EQ(table.count, 2);
}

} // namespace
} // namespace ov
