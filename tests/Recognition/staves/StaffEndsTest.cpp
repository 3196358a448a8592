#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::EDrawnSymbol;
using test::RecordPtr;
using test::SDrawnSymbol;
using test::SStaffPageLayout;

TEST(StaffEndsTest, EndsBehindStrokesAndBlocks)
{
    enum class ESign { None, Brace, Bracket };
    struct Case {
        const char* what;
        int dpi;
        // At 300 dpi, scaled to the case's resolution.
        QRect block;
        ESign sign;
        int left;
        int right;
        // How far the right end may lie from `right`, in pixels at 300 dpi.
        int rightTolerance;
        // The inner edge of a solid block at the right end, 0 for none.
        int blockInner;
    };
    // Staves drawn from 248 to 2232 at 300 dpi, 124 to 1116 at 150 dpi.
    const Case cases[] = {
        {"plain", 300, QRect(), ESign::None, 248, 2232, 8, 0},
        {"plain at 150 dpi", 150, QRect(), ESign::None, 248, 2232, 8, 0},
        {"a thick final barline", 300, QRect(2220, 800, 12, 81), ESign::None, 248, 2232, 8, 0},
        {"a thick final barline at 150 dpi", 150, QRect(2220, 800, 12, 81), ESign::None, 248, 2232, 8, 0},
        // The end is walked back from the block over the staff's columns to
        // the end window's left edge.
        {"a black right margin", 300, QRect(2100, 0, 380, 3508), ESign::None, 248, 2080, 8, 2100},
        {"a brace before the staves", 300, QRect(), ESign::Brace, 248, 2232, 8, 0},
        {"a brace before the staves at 150 dpi", 150, QRect(), ESign::Brace, 248, 2232, 8, 0},
        {"a left end behind a bracket", 300, QRect(), ESign::Bracket, 248, 2232, 8, 0},
        {"a left end behind a bracket at 150 dpi", 150, QRect(), ESign::Bracket, 248, 2232, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto px = [&c](int pixels) { return pixels * c.dpi / 300; };
        SStaffPageLayout layout;
        layout.dpi = c.dpi;
        layout.width = px(2480);
        layout.height = px(3508);
        layout.staves = test::EvenStaves(layout, 2, px(800), px(200), px(20), c.dpi > 200 ? 2 : 1);
        if (!c.block.isNull())
            layout.blocks.push_back(QRect(px(c.block.x()), px(c.block.y()), px(c.block.width()), px(c.block.height())));
        const int left = layout.staves[0].left;
        const int top = layout.staves[0].top;
        const int bottom = layout.staves[1].top + 4 * layout.staves[1].spacing + layout.staves[1].thickness;
        SDrawnSymbol sign;
        // A system line at the staves' start, the sign left of it.
        if (c.sign != ESign::None)
            layout.blocks.push_back(QRect(left, top, px(4), bottom - top));
        if (c.sign == ESign::Brace) {
            sign.kind = EDrawnSymbol::Brace;
            sign.x = left - px(40);
            sign.y = top;
            sign.y2 = bottom;
            sign.size = px(30);
            sign.size2 = px(12);
            layout.symbols.push_back(sign);
        } else if (c.sign == ESign::Bracket) {
            sign.kind = EDrawnSymbol::Barline;
            sign.x = left - px(20);
            sign.y = top - px(10);
            sign.y2 = bottom + px(10);
            sign.size = px(12);
            layout.symbols.push_back(sign);
        }
        RecordPtr page = test::DrawStaffPage(layout);
        CPageRecognizer recognizer;
        ASSERT_TRUE(recognizer.SetPage(page.get()));
        ASSERT_EQ(recognizer.PrepareStaffFinding(), 1);
        ASSERT_EQ(recognizer.m_pStaveTable->count, 2);
        for (int t = 0; t < 2; ++t) {
            const TStaveRecord& staff = recognizer.m_pStaveTable->staves[std::size_t(t)];
            EXPECT_NEAR(staff.left, px(c.left), recognizer.m_unit) << t;
            EXPECT_NEAR(staff.right, px(c.right), px(c.rightTolerance)) << t;
            if (c.blockInner != 0) {
                EXPECT_EQ(staff.endBlockInner, px(c.blockInner)) << t;
            }
            EXPECT_EQ(staff.samples[0].x, staff.left) << t;
            EXPECT_EQ(staff.LastSample().x, staff.right) << t;
        }
    }
}

} // namespace
} // namespace ov
