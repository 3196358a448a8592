/*
 * Tests a tool bar with six tabbed pages in a shown main window. A page is named by a flag with a
 * single bit, so a mask can name several at once. Hiding a page takes its tab away but keeps the
 * page object, and showing it again adds the tab at the end. Buttons, groups, separators and
 * stretches go into a page's row layout, and scroll buttons appear when that row is wider than the
 * window allows.
 */
#include "QtKit/Palettes/BlueTabBar.h"

#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtBluePageWidget.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

namespace ov {
namespace {

constexpr int kBlueTabFlags[] = {1, 2, 4, 8, 16, 32};

// The bar at the top of a shown main window.
class BlueTabBarTest : public testing::Test {
protected:
    BlueTabBarTest()
    {
        // addToolBar makes the window the bar's parent, so the window deletes it and the plain
        // pointer stays valid as long as the window does.
        m_pBar = new CBlueTabBar(&m_window);
        m_window.addToolBar(Qt::TopToolBarArea, m_pBar);
        m_window.resize(1400, 600);
        // A child of a hidden window never counts as visible, and sizes are not settled before
        // layout has run, so the tests need the window shown and its events processed.
        m_window.show();
        QCoreApplication::processEvents();
    }

    QStringList Titles() const
    {
        QStringList titles;
        for (int index = 0; index < m_pBar->GetTabWidget()->count(); ++index)
            titles.append(m_pBar->GetTabWidget()->tabText(index));
        return titles;
    }

    QMainWindow m_window;
    CBlueTabBar* m_pBar = nullptr;
};

TEST_F(BlueTabBarTest, SixPagesAHundredAndTenPixelsHigh)
{
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Input/Output"), QStringLiteral("Note Editor"),
                                     QStringLiteral("Tools"), QStringLiteral("Playback"),
                                     QStringLiteral("Image Editor"), QStringLiteral("Print Preview")}));
    EXPECT_EQ(m_pBar->height(), 110);
    EXPECT_EQ(m_pBar->objectName(), QStringLiteral("CBlueTabBar"));
    EXPECT_FALSE(m_pBar->isMovable());
    EXPECT_EQ(m_pBar->GetCurrentPage(), CBlueTabBar::kPagePlayback);
    EXPECT_TRUE(m_pBar->GetTabWidget()->font().bold());
    // A page lookup wants exactly one known flag: 64 belongs to no page and 3 joins two flags, so
    // both give null.
    EXPECT_EQ(m_pBar->GetPage(64), nullptr);
    EXPECT_EQ(m_pBar->GetPage(3), nullptr);
    // Qt itself gives this object name to the tab bar inside a QTabWidget.
    QTabBar* tabs = m_pBar->GetTabWidget()->findChild<QTabBar*>(QStringLiteral("qt_tabwidget_tabbar"));
    ASSERT_NE(tabs, nullptr);
    for (int index = 1; index < tabs->count(); ++index)
        EXPECT_EQ(tabs->tabRect(index).width(), tabs->tabRect(0).width()) << "all as wide as the widest";
}

TEST_F(BlueTabBarTest, HiddenPageComesBackLastWithItsTitle)
{
    m_pBar->ShowPage(CBlueTabBar::kPagePrintPreview, false);
    m_pBar->ShowPage(CBlueTabBar::kPageTools, false);
    EXPECT_EQ(m_pBar->GetTabWidget()->count(), 4);
    EXPECT_FALSE(m_pBar->GetPage(CBlueTabBar::kPageTools)->isVisible());
    m_pBar->ShowPage(CBlueTabBar::kPagePrintPreview, true);
    m_pBar->ShowPage(CBlueTabBar::kPageTools, true);
    // Four tabs were left, with Image Editor last at index 3. Print Preview returned first, at
    // index 4, and Tools after it at index 5, although Tools began at index 2.
    EXPECT_EQ(Titles().mid(3), (QStringList{QStringLiteral("Image Editor"), QStringLiteral("Print Preview"),
                                            QStringLiteral("Tools")}));
    m_pBar->ShowPage(CBlueTabBar::kPagePrintPreview, true);
    EXPECT_EQ(m_pBar->GetTabWidget()->count(), 6) << "a shown page is not added twice";
    m_pBar->SelectPage(CBlueTabBar::kPageTools);
    EXPECT_EQ(m_pBar->GetCurrentPage(), CBlueTabBar::kPageTools);
    // 7 joins three flags and names no single page, so the selection stays where it was.
    m_pBar->SelectPage(7);
    EXPECT_EQ(m_pBar->GetCurrentPage(), CBlueTabBar::kPageTools);
}

TEST_F(BlueTabBarTest, CurrentPageIsOneWithoutTabs)
{
    for (const int nFlag : kBlueTabFlags)
        m_pBar->ShowPage(nFlag, false);
    EXPECT_EQ(m_pBar->GetTabWidget()->count(), 0);
    // The answer is 1 even when no tab is left, so this value alone does not prove that the page
    // with flag 1 is shown.
    EXPECT_EQ(m_pBar->GetCurrentPage(), 1);
}

TEST_F(BlueTabBarTest, EnablesThePagesOfTheMask)
{
    // The mask has bits beyond the six pages; they must be passed over without harm. Disabling
    // acts on the tab and on the page widget, so both are checked.
    m_pBar->EnablePages(0xFFFF, false);
    for (int index = 0; index < 6; ++index)
        EXPECT_FALSE(m_pBar->GetTabWidget()->isTabEnabled(index)) << index;
    for (const int nFlag : kBlueTabFlags)
        EXPECT_FALSE(m_pBar->GetPage(nFlag)->isEnabled()) << nFlag;
    // Bit 64 again matches no page, so Tools alone is enabled, at tab index 2, and its neighbour
    // at 3 stays disabled.
    m_pBar->EnablePages(CBlueTabBar::kPageTools | 64, true);
    EXPECT_TRUE(m_pBar->GetPage(CBlueTabBar::kPageTools)->isEnabled());
    EXPECT_TRUE(m_pBar->GetTabWidget()->isTabEnabled(2));
    EXPECT_FALSE(m_pBar->GetTabWidget()->isTabEnabled(3));
}

TEST_F(BlueTabBarTest, ItemsGoIntoThePageRowInOrder)
{
    const int nFlag = CBlueTabBar::kPageNoteEditor;
    COVToolBtn* alone = m_pBar->AddButton(nFlag, 57600, QSize(44, 44));
    m_pBar->AddSeparator(nFlag);
    m_pBar->AddButtonGroup(nFlag, {{57601, 44, 44}, {57603, 30, 20}});
    m_pBar->AddStretch(nFlag);
    auto* label = new QWidget;
    // Position 1 counts the items of the row, so the label lands between the first button and the
    // separator and pushes the later ones along.
    m_pBar->InsertWidget(nFlag, label, 1);

    QHBoxLayout* row = m_pBar->GetPage(nFlag)->GetContentLayout();
    // A button group is one nested layout and counts as one item: button, label, separator, group
    // and stretch make 5, although the row holds three buttons.
    ASSERT_EQ(row->count(), 5);
    EXPECT_EQ(row->itemAt(0)->widget(), alone);
    EXPECT_EQ(row->itemAt(1)->widget(), label);
    EXPECT_NE(row->itemAt(2)->widget()->findChild<QFrame*>(), nullptr);
    EXPECT_EQ(row->itemAt(2)->widget()->layout()->contentsMargins(), QMargins(11, 0, 11, 0));
    auto* group = qobject_cast<QHBoxLayout*>(row->itemAt(3)->layout());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->spacing(), 3);
    EXPECT_NE(row->itemAt(4)->spacerItem(), nullptr);
    EXPECT_EQ(alone->GetVariant(), 0);

    EXPECT_EQ(m_pBar->FindButton(nFlag, 57600), alone);
    // This button sits in the group's nested layout, so the search has to go below the row itself.
    // It stays within the given page, which is why the same id finds nothing under Tools.
    COVToolBtn* grouped = m_pBar->FindButton(nFlag, 57603);
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(grouped, group->itemAt(1)->widget());
    EXPECT_EQ(grouped->size(), QSize(30, 20));
    EXPECT_EQ(m_pBar->FindButton(CBlueTabBar::kPageTools, 57603), nullptr);
    EXPECT_EQ(m_pBar->FindButton(3, 57600), nullptr);
}

TEST_F(BlueTabBarTest, ScrollButtonsShowWhileTheRowDoesNotFit)
{
    const int nFlag = CBlueTabBar::kPagePlayback;
    // Twelve buttons of 44 pixels need at least 12 * 44 = 528 pixels, which fit into a window 1400
    // wide but not into one 300 wide.
    for (int count = 0; count < 12; ++count)
        m_pBar->AddButton(nFlag, 57600, QSize(44, 44));
    OVQtBluePageWidget* page = m_pBar->GetPage(nFlag);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->GetScrollRightButton()->isVisible());
    EXPECT_EQ(page->GetScrollRightButton()->size(), QSize(15, 45));

    m_window.resize(300, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->GetScrollLeftButton()->isVisible());
    EXPECT_TRUE(page->GetScrollRightButton()->isVisible());
    page->GetScrollRightButton()->click();
    EXPECT_GT(page->GetScrollArea()->horizontalScrollBar()->value(), 0);

    m_window.resize(1400, 600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->GetScrollRightButton()->isVisible());
}

} // namespace
} // namespace ov
