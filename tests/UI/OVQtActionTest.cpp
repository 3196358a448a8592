#include "UI/OVQtAction.h"

#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "UI/Frames/MainFrameFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>

namespace ov {
namespace {

constexpr int kInvertCommand = 32771; // "Invert image\nInvert"

// Hovering needs a main frame; the menus are the test's own.
class OVQtActionTest : public MainFrameFixture {};

TEST_F(OVQtActionTest, MakeCmdUIFindsTheMenuUnderTheMenuBar)
{
    QMenuBar bar;
    auto* file = new CMenu(&bar);
    bar.addMenu(file);
    auto* recent = new CMenu(file);
    CMenu cached; // a menu of a menu bar not shown
    QToolButton button;

    OVQtAction menuItem(&bar, kInvertCommand);
    OVQtAction subMenuItem(&bar, kInvertCommand);
    OVQtAction toolButton(&bar, kInvertCommand);
    OVQtAction onTheBar(&bar, kInvertCommand);
    OVQtAction cachedThenShown(&bar, kInvertCommand);
    OVQtAction onlyCached(&bar, kInvertCommand);

    file->addAction(QStringLiteral("First"));
    file->addSeparator();
    file->addAction(&menuItem);
    file->addMenu(recent);
    recent->addAction(QStringLiteral("First"));
    recent->addAction(&subMenuItem);
    button.setDefaultAction(&toolButton);
    bar.addAction(&onTheBar);
    cached.addAction(&cachedThenShown);
    cached.addAction(&onlyCached);
    recent->addAction(&cachedThenShown);

    const struct {
        const char* name;
        OVQtAction* action;
        CMenu* menu;
        UINT index;
        UINT count;
    } cases[] = {
        {"menu item", &menuItem, file, 2, 4},
        {"sub-menu item", &subMenuItem, recent, 1, 3},
        {"tool button", &toolButton, nullptr, 0, 0},
        {"on the menu bar", &onTheBar, nullptr, 0, 0},
        {"cached menu, then the shown one", &cachedThenShown, recent, 2, 3},
        {"only in a menu not shown", &onlyCached, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        const CCmdUI state = c.action->MakeCmdUI();
        EXPECT_EQ(state.m_nID, static_cast<UINT>(kInvertCommand)) << c.name;
        EXPECT_EQ(state.m_pAction, c.action) << c.name;
        EXPECT_EQ(state.m_pMenu, c.menu) << c.name;
        EXPECT_EQ(state.m_nIndex, c.index) << c.name;
        EXPECT_EQ(state.m_nIndexMax, c.count) << c.name;
        EXPECT_EQ(state.m_pSubMenu, nullptr) << c.name;
    }

    // Without a handler that has a target the menu item is disabled.
    menuItem.UpdateState();
    EXPECT_FALSE(file->actions().at(2)->isEnabled());
}

TEST_F(OVQtActionTest, HoveringShowsThePromptInTheActiveFramesStatusBar)
{
    OVQtAction action(nullptr, kInvertCommand);
    action.hover(); // no document frame: the main window has no status bar

    m_pFrame->show();
    CMDIChildWnd* pChild = OpenChild("Score", kScoreMenuBar);
    CStatusBarMac* pStatusBar = pChild->GetStatusBar(10);
    ASSERT_NE(pStatusBar, nullptr);
    QCoreApplication::processEvents();
    pStatusBar->SetPaneText(0, "Ready");
    action.hover();
    EXPECT_EQ(pStatusBar->GetPane(0)->text(), QStringLiteral("Invert image"));

    // The main window goes first and takes the bar it shows along.
    delete m_pFrame.data();
    delete pChild;
}

} // namespace
} // namespace ov
