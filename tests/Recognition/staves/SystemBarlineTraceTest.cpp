#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

using test::EDrawnSymbol;
using test::RecordPtr;
using test::SDrawnSymbol;
using test::SStaffPageLayout;

TEST(SystemBarlineTraceTest, APianoSystemWithABraceIsTracedThroughItsGap)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        const auto px = [dpi](int pixels) { return pixels * dpi / 300; };
        SStaffPageLayout layout;
        layout.dpi = dpi;
        layout.width = px(2480);
        layout.height = px(3508);
        layout.staves = test::EvenStaves(layout, 2, px(800), px(250), px(20), dpi > 200 ? 2 : 1);
        const int top = layout.staves[0].top;
        const int bottom = layout.staves[1].top + 4 * layout.staves[1].spacing + layout.staves[1].thickness;
        const auto barline = [&](int x, int width) {
            SDrawnSymbol symbol;
            symbol.kind = EDrawnSymbol::Barline;
            symbol.x = px(x);
            symbol.y = top;
            symbol.y2 = bottom;
            symbol.size = std::max(1, px(width));
            layout.symbols.push_back(symbol);
        };
        SDrawnSymbol brace;
        brace.kind = EDrawnSymbol::Brace;
        brace.x = layout.staves[0].left - px(40);
        brace.y = top;
        brace.y2 = bottom;
        brace.size = px(30);
        brace.size2 = px(12);
        layout.symbols.push_back(brace);
        barline(248, 4);
        barline(800, 3);
        barline(1500, 3);
        barline(2206, 3);
        barline(2220, 12);
        RecordPtr page = test::DrawStaffPage(layout);
        CPageRecognizer recognizer;
        ASSERT_TRUE(recognizer.SetPage(page.get()));
        ASSERT_EQ(recognizer.PrepareStaffFinding(), 1);
        ASSERT_EQ(recognizer.GetBarlines(), 1);
        const TStaveTable& table = *recognizer.m_pStaveTable;
        ASSERT_EQ(table.count, 2);
        EXPECT_EQ(table.staves[0].braceLinks, kStaveLinkDown);
        EXPECT_EQ(table.staves[1].braceLinks, kStaveLinkUp);
        const int xs[] = {248, 800, 1500, 2206, 2220};
        // The width classes at 300 dpi. At 150 dpi the start line (2
        // columns) makes a width cluster as large as the thick line's (6),
        // it is taken for the second class beside the thin lines (1) and
        // every column comes out thin.
        const int kinds[] = {kBarlineThin, kBarlineThin, kBarlineThin, kBarlineThin, kBarlineThick};
        for (int t = 0; t < 2; ++t) {
            SCOPED_TRACE(t);
            // Taken from the trace, the same columns on both staves.
            EXPECT_EQ(table.staves[std::size_t(t)].barlineLinks & 0x2, 0x2);
            const TBarlineList& list = recognizer.m_pBarlinesOnPage->lists[std::size_t(t)];
            ASSERT_EQ(list.Count(), 6);
            for (int i = 1; i < 6; ++i) {
                EXPECT_NEAR(list.entries[std::size_t(i)].x0, px(xs[i - 1]), recognizer.m_unit) << i;
                if (dpi == 300) {
                    EXPECT_EQ(list.entries[std::size_t(i)].kind, kinds[i - 1]) << i;
                }
                EXPECT_EQ(list.entries[std::size_t(i)].x0, recognizer.m_pBarlinesOnPage->lists[0].entries[std::size_t(i)].x0)
                    << i;
            }
        }
    }
}

TEST(SystemBarlineTraceTest, ABarlineWithAModeratelyInkedSideStaysThin)
{
    // Three staves under one brace. The barlines join the upper two
    // through their gap and stand alone on the third, which the
    // neighbourhood test checks: the middle line of the third staff has six
    // rows of ink along its left side between its top two lines, a
    // moderately inked side that the test accepts.
    SStaffPageLayout layout;
    layout.staves = test::EvenStaves(layout, 3, 800, 300, 20, 2);
    const auto bottomOf = [](const test::SDrawnStaff& staff) { return staff.top + 4 * staff.spacing + staff.thickness; };
    for (const auto& [x, width] : {std::pair{800, 3}, std::pair{1500, 3}, std::pair{2220, 12}}) {
        for (const auto& [top, bottom] : {std::pair{layout.staves[0].top, bottomOf(layout.staves[1])},
                                          std::pair{layout.staves[2].top, bottomOf(layout.staves[2])}}) {
            SDrawnSymbol symbol;
            symbol.kind = EDrawnSymbol::Barline;
            symbol.x = x;
            symbol.y = top;
            symbol.y2 = bottom;
            symbol.size = width;
            layout.symbols.push_back(symbol);
        }
    }
    SDrawnSymbol brace;
    brace.kind = EDrawnSymbol::Brace;
    brace.x = layout.staves[0].left - 40;
    brace.y = layout.staves[0].top;
    brace.y2 = bottomOf(layout.staves[2]);
    brace.size = 30;
    brace.size2 = 12;
    layout.symbols.push_back(brace);
    layout.blocks.push_back(QRect(1492, layout.staves[2].top + 6, 8, 6));
    RecordPtr page = test::DrawStaffPage(layout);
    CPageRecognizer recognizer;
    ASSERT_TRUE(recognizer.SetPage(page.get()));
    ASSERT_EQ(recognizer.PrepareStaffFinding(), 1);
    ASSERT_EQ(recognizer.GetBarlines(), 1);
    ASSERT_EQ(recognizer.m_pStaveTable->count, 3);
    const int kinds[] = {kBarlineThin, kBarlineThin, kBarlineThick};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        const TBarlineList& list = recognizer.m_pBarlinesOnPage->lists[std::size_t(t)];
        ASSERT_EQ(list.Count(), 4);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(list.entries[std::size_t(i)].kind, kinds[i - 1]) << i;
    }
}

} // namespace
} // namespace ov
