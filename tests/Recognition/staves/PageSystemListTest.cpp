#include "Recognition/staves/PageSystemList.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

CShortRect StaffBox(int left, int top, int right, int bottom)
{
    return CShortRect{ static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                       static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom) };
}

TEST(PageSystemListTest, VerticalPositionCountsStaffSpacesFromTheMiddle)
{
    CPageSystem system;
    struct Case {
        CShortRect box;
        int lines, spacing, y;
        std::int32_t code;
    } cases[] = {
        // Five lines 10 pixels apart: middle line at 120.
        { StaffBox(0, 100, 50, 140), 5, 10, 120, 0x800400 },
        { StaffBox(0, 100, 50, 140), 5, 10, 110, 0x800400 + 512 },
        { StaffBox(0, 100, 50, 140), 5, 10, 140, 0x800000 },
        // One line: by the spacing.
        { StaffBox(0, 60, 50, 140), 1, 20, 80, 0x800400 + 512 },
        // No height, no spacing: the middle, never a division by zero.
        { StaffBox(0, 100, 50, 100), 5, 10, 90, 0x800400 },
        { StaffBox(0, 100, 50, 100), 1, 0, 90, 0x800400 },
    };
    for (const Case& c : cases) {
        const CPageStaff staff(c.box, 0, false, c.lines, c.spacing, &system);
        EXPECT_EQ(staff.VerticalPosition(c.y), c.code) << c.lines << " lines, y " << c.y;
    }
}

TEST(PageSystemListTest, StavesAreFoundThroughAllSystems)
{
    CPageSystemList list;
    EXPECT_EQ(list.FindNearestStaff(10), 0);
    EXPECT_EQ(list.FindStaffByY(10), 0);
    CPageSystem* first = list.AddSystem();
    first->AddStaff(StaffBox(10, 100, 500, 140), 0, false, 5, 10);
    first->AddStaff(StaffBox(20, 200, 490, 240), 1, false, 5, 10);
    list.AddSystem(); // a system without staves is passed over
    CPageSystem* third = list.AddSystem();
    third->AddStaff(StaffBox(10, 300, 500, 340), 2, false, 5, 10);
    third->AddStaff(StaffBox(10, 400, 500, 440), 3, true, 5, 10);
    EXPECT_EQ(first->m_box.left, 10);
    EXPECT_EQ(first->m_box.bottom, 240);
    EXPECT_EQ(first->m_box.right, 500);
    EXPECT_EQ(list.GetStaffCount(), 4);
    EXPECT_EQ(list.GetStaff(2)->m_nNumber, 2);
    EXPECT_EQ(list.GetStaff(4), nullptr);
    EXPECT_EQ(list.GetStaff(-1), nullptr);
    // Centres 120, 220, 320, 420: a tie keeps the earlier staff.
    EXPECT_EQ(list.FindNearestStaff(170), 0);
    EXPECT_EQ(list.FindNearestStaff(171), 1);
    EXPECT_EQ(list.FindNearestStaff(1000), 3);
    // The first regular staff whose bottom is below y; the ossia is not
    // one, but the last staff looked at answers past every staff.
    EXPECT_EQ(list.FindStaffByY(0), 0);
    EXPECT_EQ(list.FindStaffByY(240), 2);
    EXPECT_EQ(list.FindStaffByY(350), 3);
    EXPECT_EQ(list.FindStaffByY(5000), 3);
}

TEST(PageSystemListTest, AnInsertedStaffTakesItsPlace)
{
    CPageSystem system;
    CPageStaff* a = system.AddStaff(StaffBox(0, 100, 50, 140), 0, false, 5, 10);
    CPageStaff* b = system.AddStaff(StaffBox(0, 200, 50, 240), 1, false, 5, 10);
    CPageStaff* inserted = system.InsertStaff(0, StaffBox(0, 60, 50, 80), 7, true, 5, 5);
    EXPECT_EQ(system.GetStaff(0), inserted);
    EXPECT_EQ(system.GetStaff(1), a);
    EXPECT_EQ(system.GetStaff(2), b);
    EXPECT_EQ(inserted->m_pSystem, &system);
    EXPECT_TRUE(inserted->m_bOssia);
    EXPECT_EQ(system.m_box.top, 60);
    EXPECT_EQ(system.IndexOf(b), 2);
}

} // namespace
} // namespace ov
