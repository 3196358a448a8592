#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::RecordPtr;
using test::SStaffPageLayout;

TEST(StaffEndsTest, EndsBehindStrokesAndBlocks)
{
    struct Case {
        const char* what;
        QRect block;
        int left;
        int right;
        // How far the right end may lie from `right`, in pixels.
        int rightTolerance;
        // The inner edge of a solid block at the right end, 0 for none.
        int blockInner;
    };
    // Staves drawn from 248 to 2232 at 300 dpi.
    const Case cases[] = {
        {"plain", QRect(), 248, 2232, 8, 0},
        {"a thick final barline", QRect(2220, 800, 12, 81), 248, 2232, 8, 0},
        // The end is walked back from the block over the staff's columns to
        // the end window's left edge.
        {"a black right margin", QRect(2100, 0, 380, 3508), 248, 2080, 8, 2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SStaffPageLayout layout;
        layout.staves = test::EvenStaves(layout, 2, 800, 600, 20, 2);
        if (!c.block.isNull())
            layout.blocks.push_back(c.block);
        RecordPtr page = test::DrawStaffPage(layout);
        CPageRecognizer recognizer;
        ASSERT_TRUE(recognizer.SetPage(page.get()));
        ASSERT_EQ(recognizer.PrepareStaffFinding(), 1);
        ASSERT_EQ(recognizer.m_pStaveTable->count, 2);
        const TStaveRecord& staff = recognizer.m_pStaveTable->staves[0];
        EXPECT_NEAR(staff.left, c.left, recognizer.m_unit);
        EXPECT_NEAR(staff.right, c.right, c.rightTolerance);
        if (c.blockInner != 0)
            EXPECT_EQ(staff.endBlockInner, c.blockInner);
        EXPECT_EQ(staff.samples[0].x, staff.left);
        EXPECT_EQ(staff.LastSample().x, staff.right);
    }
}

} // namespace
} // namespace ov
