#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::RecordPtr;
using test::SStaffPageLayout;

// Staves 80 rows high every 300 rows from row 300; `systems` gives the
// number of staves of each system, joined at their left ends by a stroke
// from the first staff's top line to the last staff's bottom line.
struct SJoinedPage {
    explicit SJoinedPage(const std::vector<int>& systems)
    {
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
        page = test::DrawStaffPage(layout);
        if (recognizer.SetPage(page.get()))
            result = recognizer.PrepareStaffFinding();
    }
    SStaffPageLayout layout;
    RecordPtr page;
    CPageRecognizer recognizer;
    int result = 0;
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
            if (c.links[std::size_t(i)] != 0)
                EXPECT_NEAR(table.staves[i].left, page.layout.staves[0].left + 8, 2 * page.recognizer.m_unit) << i;
        }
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

} // namespace
} // namespace ov
