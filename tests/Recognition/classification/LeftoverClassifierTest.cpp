#include "Recognition/classification/LeftoverClassifier.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// One staff (lines 20 apart from row `top`, 2 rows thick, columns 100 to
// 900) on a page 1000 wide and `height` high, with the blocks.
std::unique_ptr<test::CLocatorPage> SegmentPage(std::vector<QRect> blocks, int top = 300, int height = 700)
{
    test::SStaffPageLayout layout;
    layout.width = 1000;
    layout.height = height;
    test::SDrawnStaff staff;
    staff.top = top;
    staff.spacing = 20;
    staff.thickness = 2;
    staff.left = 100;
    staff.right = 900;
    layout.staves.push_back(staff);
    layout.blocks = std::move(blocks);
    return std::make_unique<test::CLocatorPage>(layout);
}

std::vector<CShortRect> Segment(test::CLocatorPage& page, std::uint32_t options)
{
    CLeftoverClassifier classifier(&page.m_recognizer.m_rlePage, page.m_recognizer.m_pStaveTable.get(), options);
    classifier.Segment();
    return classifier.Objects();
}

TEST(LeftoverClassifierTest, SegmentationCutsObjectsThatStandOutOfTheirBand)
{
    const std::uint32_t all = kLeftoverStaffBands | kLeftoverGapBands;
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        std::uint32_t options;
        std::size_t objects;
    };
    // The staff band reaches 40 rows beyond the lines (rows 260 to 422);
    // the band above it has H / 2 = 40 columns of window.
    const std::vector<SCase> cases = {
        {"only the staff's lines", {}, all, 0},
        {"a rise of 3 above the staff", {QRect(400, 150, 10, 3)}, all, 0},
        {"a rise of 4 above the staff", {QRect(400, 150, 10, 4)}, all, 1},
        {"a bump wider than the window", {QRect(400, 150, 45, 10)}, all, 0},
        {"a bump within the window", {QRect(400, 150, 35, 10)}, all, 1},
        {"a block in the staff", {QRect(400, 330, 12, 30)}, all, 1},
        {"a block in the staff without staff bands", {QRect(400, 330, 12, 30)}, kLeftoverGapBands, 0},
        {"a block above the staff without gap bands", {QRect(400, 150, 10, 10)}, kLeftoverStaffBands, 0},
        {"two blocks apart", {QRect(400, 150, 10, 10), QRect(500, 150, 10, 10)}, all, 2},
    };
    for (const SCase& c : cases) {
        auto page = SegmentPage(c.blocks);
        ASSERT_TRUE(page->IsReady());
        EXPECT_EQ(Segment(*page, c.options).size(), c.objects) << c.name;
    }
}

TEST(LeftoverClassifierTest, AnObjectReachingTheBandsLastRowEndsAtThatRow)
{
    // A staff near the page's bottom: its band ends at the last row (499),
    // where the block's ink ends too.
    auto page = SegmentPage({QRect(400, 470, 12, 30)}, 400, 500);
    ASSERT_TRUE(page->IsReady());
    const std::vector<CShortRect> objects = Segment(*page, kLeftoverStaffBands);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].bottom, 499);
    EXPECT_EQ(objects[0].top, 470);
    // A block ending inside the band ends one row below its ink.
    auto inside = SegmentPage({QRect(400, 150, 10, 10)});
    const std::vector<CShortRect> above = Segment(*inside, kLeftoverGapBands);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_EQ(above[0].top, 150);
    EXPECT_EQ(above[0].bottom, 160);
}

TEST(LeftoverClassifierTest, ObjectsMergeWhenACornerLiesInTheOther)
{
    auto page = SegmentPage({});
    ASSERT_TRUE(page->IsReady());
    struct SCase {
        const char* name;
        CShortRect a;
        CShortRect b;
        std::size_t objects;
    };
    const SCase cases[] = {
        {"a plus sign", {10, 0, 20, 40}, {0, 15, 30, 25}, 2},
        {"sharing a corner area", {0, 0, 20, 20}, {15, 15, 30, 30}, 1},
        {"touching at a corner", {0, 0, 20, 20}, {20, 20, 30, 30}, 1},
        {"apart", {0, 0, 20, 20}, {21, 21, 30, 30}, 2},
        {"one inside the other", {0, 0, 30, 30}, {10, 10, 20, 20}, 1},
    };
    for (const SCase& c : cases) {
        CLeftoverClassifier classifier(&page->m_recognizer.m_rlePage, page->m_recognizer.m_pStaveTable.get(), 0);
        classifier.AddObject(c.a, true);
        classifier.AddObject(c.b, true);
        EXPECT_EQ(classifier.Objects().size(), c.objects) << c.name;
    }
    // A merged union swallows a further object it now touches.
    CLeftoverClassifier classifier(&page->m_recognizer.m_rlePage, page->m_recognizer.m_pStaveTable.get(), 0);
    classifier.AddObject({40, 0, 50, 10}, true);
    classifier.AddObject({0, 0, 20, 20}, true);
    classifier.AddObject({15, 5, 45, 8}, true);
    ASSERT_EQ(classifier.Objects().size(), 1u);
    EXPECT_EQ(classifier.Objects()[0].right, 50);
    EXPECT_EQ(classifier.Objects()[0].bottom, 20);
}

} // namespace
} // namespace ov
