/*
 * Exercises the list of items that the locators share: sorting, exporting, index checks, removal,
 * overlap and mask painting. Items go in through AddItem or AddKindItem with a staff and a
 * rectangle, and come back through GetAt, which hands out the base type, so the tests cast to the
 * item type they added. Export is observed through a recording builder, whose text log shows both
 * the calls and their order. Mask painting is checked on the bytes of a small bilevel page.
 */
#include "Recognition/locators/LocMgr.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/staves/StaveTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// A locator whose export logs the item it is handed.
class CLoggingLocator : public CLocMgr {
public:
    CLoggingLocator()
        : CLocMgr(nullptr)
    {
    }
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override
    {
        // The cast holds only while this locator is filled with AddItem, which makes value items;
        // an item from AddKindItem would be misread here.
        builder.AddClef(cursor, GetAt(i)->rect, static_cast<TLocMgrValueItem*>(GetAt(i))->value);
    }
};

CRect Box(int left, int top = 0, int width = 10, int height = 10)
{
    return CRect(left, top, left + width, top + height);
}

std::vector<std::pair<int, int>> StaffAndLeft(const CLocMgr& locator)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < locator.GetCount(); ++i)
        out.emplace_back(locator.GetAt(i)->staff, locator.GetAt(i)->rect.left);
    return out;
}

TEST(LocMgrTest, SortsByStaffThenFromTheRight)
{
    CLocMgr locator(nullptr);
    locator.AddItem(2, Box(10), 0);
    locator.AddItem(0, Box(50), 0);
    locator.AddItem(2, Box(30), 0);
    // Until Sort runs, the items stay in the order they were added.
    EXPECT_EQ(StaffAndLeft(locator), (std::vector<std::pair<int, int>>{{2, 10}, {0, 50}, {2, 30}}));
    locator.Sort();
    // Staves ascend while lefts descend within a staff, so on staff 2 the item at 30 precedes the
    // one at 10.
    EXPECT_EQ(StaffAndLeft(locator), (std::vector<std::pair<int, int>>{{0, 50}, {2, 30}, {2, 10}}));
}

TEST(LocMgrTest, ExportAllPointsTheCursorAtEachNewStaff)
{
    CLoggingLocator locator;
    locator.AddItem(1, Box(5), 3);
    locator.AddItem(0, Box(20), 1);
    locator.AddItem(0, Box(40), 2);
    test::CRecordingBuilder builder;
    // Nothing sorts the items beforehand, yet staff 0 must come out first and its item at 40
    // before the one at 20, so ExportAll does the ordering itself. The cursor moves once per
    // change of staff, not once per item.
    locator.ExportAll(builder, 2);
    EXPECT_EQ(builder.m_log, (std::vector<std::string>{
                                 "SetCursorToStave 2 0",
                                 "AddClef 2 [40 0 50 10] 2",
                                 "AddClef 2 [20 0 30 10] 1",
                                 "SetCursorToStave 2 1",
                                 "AddClef 2 [5 0 15 10] 3",
                             }));

    CLoggingLocator empty;
    test::CRecordingBuilder quiet;
    empty.ExportAll(quiet, 0);
    EXPECT_TRUE(quiet.m_log.empty());
}

TEST(LocMgrTest, ARefusedStaffExportsNothing)
{
    CLoggingLocator locator;
    locator.AddItem(0, Box(5), 1);
    locator.AddItem(3, Box(7), 2);
    locator.AddItem(3, Box(9), 3);
    // This builder accepts staff 0 and refuses staff 3. The log holds a single attempt for staff 3
    // although two items lie on it: a refusal counts for the rest of that staff's items.
    test::CRecordingBuilder builder(2);
    locator.ExportAll(builder, 0);
    EXPECT_EQ(builder.m_log, (std::vector<std::string>{
                                 "SetCursorToStave 0 0",
                                 "AddClef 0 [5 0 15 10] 1",
                                 "SetCursorToStave 0 3",
                             }));
}

TEST(LocMgrTest, IndexOutsideTheItemsThrowsItsNumber)
{
    CLocMgr locator(nullptr);
    locator.AddItem(0, Box(0), 0);
    locator.AddKindItem(1, Box(20), 'S');
    // Two items give the valid indices 0 and 1, so these are the nearest values outside on either
    // side.
    for (int n : {-1, 2}) {
        try {
            locator.GetAt(n);
            ADD_FAILURE() << "GetAt(" << n << ") did not throw";
        } catch (const CLocExc_BadNum& e) {
            EXPECT_EQ(e.GetNumber(), n);
        }
        EXPECT_THROW(locator.RemoveAt(n), CLocExc_BadNum);
    }
    // The refused removals must leave both items in place.
    EXPECT_EQ(static_cast<TLocMgrKindItem*>(locator.GetAt(1))->kind, 'S');
}

TEST(LocMgrTest, RemoveAtHandsTheItemOverAndShiftsTheRest)
{
    CLocMgr locator(nullptr);
    for (int left : {0, 10, 20})
        locator.AddItem(0, Box(left), left);
    std::unique_ptr<TLocMgrData> first = locator.RemoveAt(0);
    EXPECT_EQ(first->rect.left, 0);
    EXPECT_EQ(StaffAndLeft(locator), (std::vector<std::pair<int, int>>{{0, 10}, {0, 20}}));
    // After the first removal the list holds 10 and 20, so index 1 now means the item that was
    // added third.
    std::unique_ptr<TLocMgrData> last = locator.RemoveAt(1);
    EXPECT_EQ(static_cast<TLocMgrValueItem*>(last.get())->value, 20);
    EXPECT_EQ(locator.GetCount(), 1);
    locator.RemoveAll();
    EXPECT_EQ(locator.GetCount(), 0);
}

TEST(LocMgrTest, MaxOverlapIsTheLargestSharedArea)
{
    CLocMgr locator(nullptr);
    EXPECT_EQ(locator.MaxOverlap(CBox{0, 0, 100, 100}), 0);
    locator.AddItem(0, Box(10, 10), 0);
    locator.AddItem(0, Box(40, 10), 0);
    // Touching along an edge shares no pixel.
    EXPECT_EQ(locator.MaxOverlap(CBox{20, 10, 5, 5}), 0);
    EXPECT_EQ(locator.MaxOverlap(CBox{10, 0, 10, 10}), 0);
    // The box covers x 15 to 45 and y 15 to 17, so it shares 5 x 2 = 10 pixels with each item. The
    // result is the larger share, not the sum of 20.
    EXPECT_EQ(locator.MaxOverlap(CBox{15, 15, 30, 2}), 10);
    EXPECT_EQ(locator.MaxOverlap(CBox{0, 0, 100, 100}), 100);
}

TEST(LocMgrTest, MaskItemsPaintsTheirRectanglesOverInk)
{
    test::CRlePictureFixture fixture(test::NewPaperBilevel(64, 40));
    ImageRecord* page = fixture.Picture();
    TStaveTable staves;
    CLocPageMask mask(&fixture.Page());
    ASSERT_TRUE(mask.Build(&page, staves, 3));
    test::InkRect(page, 16, 10, 16, 10);
    test::InkRect(page, 40, 10, 8, 10);

    CLocMgr locator(nullptr);
    locator.AddItem(0, CRect(16, 10, 32, 20), 0);
    locator.AddItem(0, CRect(0, 30, 0, 35), 0);
    locator.MaskItems(mask);
    for (int y = 10; y < 20; ++y) {
        // A row byte holds eight pixels and a set bit is paper. Bytes 2 and 3 are x 16 to 31,
        // covered by the item; byte 5 is x 40 to 47, inked but under no item, so it must stay ink.
        EXPECT_EQ(GetImageRow(page, y)[2], 0xFF) << "row " << y;
        EXPECT_EQ(GetImageRow(page, y)[3], 0xFF);
        EXPECT_EQ(GetImageRow(page, y)[5], 0x00);
    }
}

} // namespace
} // namespace ov
