/*
 * Checks how the MDI kit tiles the sub-windows of a QMdiArea in rows or columns and how it
 * remembers the tabbed mode and the arrangement code. The fixture shows three small overlapping
 * windows and puts its own properties owner into the application-wide slot. The tests then call
 * the free functions and compare window geometries, or read the settings back through the same
 * slot. A last test works without any owner and therefore stands outside the fixture.
 */
#include "Mac/MacMFC/Frames/MdiKitServices.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <memory>
#include <vector>

namespace ov {
namespace {

// An MDI area with three shown sub-windows and application settings holding
// the tabbed flag and the arrangement; the settings slot is restored after.
class MdiArrangementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The accessor returns a reference to the slot, so the same call reads it here and assigns
        // it below.
        m_savedOwner = GetAppPropertiesOwner();
        m_owner.BeginValueDefinitions(false);
        m_owner.DefineBool(kSettingMdiTabbed, false, false);
        m_owner.DefineInt(kSettingMdiArrangement, false, 0);
        GetAppPropertiesOwner() = &m_owner;
        m_area.resize(900, 1000);
        m_area.show();
        for (int i = 0; i < 3; ++i) {
            QMdiSubWindow* subWindow = m_area.addSubWindow(new QWidget);
            // The start positions step by 10 pixels, so window 1 begins at (10, 10, 100, 100).
            // Later tests expect exactly this rectangle where nothing was arranged.
            subWindow->setGeometry(10 * i, 10 * i, 100, 100);
            subWindow->show();
            m_windows.push_back(subWindow);
        }
    }
    // m_owner dies with the fixture, so the slot must stop pointing at it before then.
    void TearDown() override { GetAppPropertiesOwner() = m_savedOwner; }

    IPropertiesOwner* m_savedOwner = nullptr;
    IPropertiesOwner m_owner;
    QMdiArea m_area;
    // Plain pointers in insertion order; the area owns the sub-windows. The tests rely on index i
    // being the i-th strip.
    std::vector<QMdiSubWindow*> m_windows;
};

TEST_F(MdiArrangementTest, RowsAreEqualFullWidthStripsFromTheTop)
{
    TileMdiSubWindowsHorizontally(&m_area);
    // 1000 / 3 = 333: one pixel row stays free at the bottom.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_windows[i]->geometry(), QRect(0, 333 * i, 900, 333)) << i;
}

TEST_F(MdiArrangementTest, ColumnsAreEqualFullHeightStripsFromTheLeft)
{
    TileMdiSubWindowsVertically(&m_area);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_windows[i]->geometry(), QRect(300 * i, 0, 300, 1000)) << i;
}

TEST_F(MdiArrangementTest, MaximisedWindowIsRestoredAndHiddenOneTakesNoRow)
{
    // Of the three windows only 0 and 2 are left to share the height: 1000 / 2 = 500 each. Window
    // 2 therefore moves up to the second row.
    m_windows[0]->showMaximized();
    m_windows[1]->hide();
    TileMdiSubWindowsHorizontally(&m_area);
    EXPECT_FALSE(m_windows[0]->isMaximized());
    EXPECT_EQ(m_windows[0]->geometry(), QRect(0, 0, 900, 500));
    EXPECT_EQ(m_windows[2]->geometry(), QRect(0, 500, 900, 500));
}

TEST_F(MdiArrangementTest, OnlyHiddenWindowsArrangeNothing)
{
    for (QMdiSubWindow* subWindow : m_windows)
        subWindow->hide();
    // Being allowed to arrange depends on the area's mode and not on whether a window is visible,
    // so the tiling itself has to cope with an empty list.
    EXPECT_TRUE(CanArrangeSubWindows(&m_area));
    EXPECT_TRUE(GetVisibleSubWindows(&m_area).isEmpty());
    TileMdiSubWindowsVertically(&m_area);
    EXPECT_EQ(m_windows[1]->geometry(), QRect(10, 10, 100, 100));
}

TEST_F(MdiArrangementTest, TabbedModeIsStoredAndBlocksEveryArrangement)
{
    SetMdiTabbedMode(&m_area, true);
    EXPECT_TRUE(IsMdiTabbedMode(&m_area));
    EXPECT_TRUE(m_area.tabsClosable());
    EXPECT_TRUE(GetMdiTabbedSetting());
    EXPECT_FALSE(CanArrangeSubWindows(&m_area));

    // A new area (a new main frame) takes the remembered mode.
    QMdiArea second;
    SetMdiTabbedMode(&second, GetMdiTabbedSetting());
    EXPECT_TRUE(IsMdiTabbedMode(&second));

    SetMdiTabbedMode(&m_area, false);
    EXPECT_FALSE(IsMdiTabbedMode(&m_area));
    // Leaving tabbed mode also writes the setting, so the remembered value follows each switch in
    // both directions.
    EXPECT_FALSE(m_owner.GetBool(kSettingMdiTabbed));
}

TEST_F(MdiArrangementTest, TabbedAreaKeepsItsGeometriesUnderEveryArrangement)
{
    SetMdiTabbedMode(&m_area, true);
    // The geometries are taken after the switch, because tabbed mode may itself resize windows;
    // only changes made by the arranging calls count.
    std::vector<QRect> before;
    for (QMdiSubWindow* subWindow : m_windows)
        before.push_back(subWindow->geometry());
    const std::vector<void (*)(QMdiArea*)> arrangements = {
        TileMdiSubWindowsHorizontally, TileMdiSubWindowsVertically, ArrangeMdiSubWindows };
    for (auto arrange : arrangements) {
        arrange(&m_area);
        for (size_t i = 0; i < m_windows.size(); ++i)
            EXPECT_EQ(m_windows[i]->geometry(), before[i]);
    }
}

TEST_F(MdiArrangementTest, ArrangeAppliesTheStoredCode)
{
    struct Case {
        int code;
        QRect second; // the second window's geometry afterwards
    };
    const Case cases[] = {
        { kMdiColumns, QRect(300, 0, 300, 1000) },
        { kMdiRows, QRect(0, 333, 900, 333) },
        { 7, QRect(10, 10, 100, 100) },
        { -1, QRect(10, 10, 100, 100) },
    };
    for (const Case& c : cases) {
        // Puts the window back first, so that a code which arranges nothing (7 or -1) cannot pass
        // or fail on the previous case's strip.
        m_windows[1]->setGeometry(10, 10, 100, 100);
        SetMdiArrangementSetting(c.code);
        EXPECT_EQ(GetMdiArrangementSetting(), c.code);
        ArrangeMdiSubWindows(&m_area);
        EXPECT_EQ(m_windows[1]->geometry(), c.second) << c.code;
    }
}

TEST(MdiArrangementWithoutSettingsTest, NothingIsStoredAndNothingBreaks)
{
    IPropertiesOwner* saved = GetAppPropertiesOwner();
    GetAppPropertiesOwner() = nullptr;
    QMdiArea area;
    SetMdiTabbedMode(&area, true);
    EXPECT_TRUE(IsMdiTabbedMode(&area));
    EXPECT_FALSE(GetMdiTabbedSetting());
    SetMdiArrangementSetting(kMdiRows);
    // Without an owner the stored code reads as -1, which arranges nothing, and the tabbed flag
    // reads as false although the area itself did switch.
    EXPECT_EQ(GetMdiArrangementSetting(), -1);
    ArrangeMdiSubWindows(&area);
    ArrangeMdiSubWindows(nullptr);
    EXPECT_FALSE(IsMdiTabbedMode(nullptr));
    GetAppPropertiesOwner() = saved;
}

} // namespace
} // namespace ov
