/*
 * Runs the program's command tables into an empty registry and checks which actions and entries
 * come out: their target kind, their number and the order of the tables. A registry of the case's
 * own keeps the counts to a single run; one case looks at the program's shared registry instead,
 * to see that building it ran the tables once.
 */
#include "UI/CommandTables.h"

#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace ov {
namespace {

TEST(CommandTablesTest, FrameworkApplicationCommandsAreRegisteredOnce)
{
    CActionRegistry registry;
    RunCommandTables(registry);
    // The recent-file commands are sampled at both ends of their range and at one id between.
    for (UINT nID : {CWinApp::ID_APP_EXIT, CWinApp::ID_FILE_MRU_FILE1, 0xE115u, CWinApp::ID_FILE_MRU_LAST}) {
        OVQtAction* action = registry.FindAction(nID);
        ASSERT_NE(action, nullptr) << nID;
        ASSERT_EQ(action->GetEntries().size(), 1u) << nID;
        EXPECT_EQ(action->GetEntries()[0].m_nKind, kActionTargetApplication) << nID;
    }
    // The recent-file range ends there: the next id (Erase of the image
    // window) is no application entry.
    if (OVQtAction* next = registry.FindAction(CWinApp::ID_FILE_MRU_LAST + 1)) {
        for (const auto& entry : next->GetEntries())
            EXPECT_NE(entry.m_nKind, kActionTargetApplication);
    }
}

TEST(CommandTablesTest, WindowCommandsAreMainFrameEntries)
{
    CActionRegistry registry;
    RunCommandTables(registry);
    for (UINT nID : {ID_WINDOW_NEW, ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT}) {
        OVQtAction* action = registry.FindAction(nID);
        ASSERT_NE(action, nullptr) << nID;
        ASSERT_EQ(action->GetEntries().size(), 1u) << nID;
        EXPECT_EQ(action->GetEntries()[0].m_nKind, kActionTargetMainFrame) << nID;
    }
}

TEST(CommandTablesTest, ProgramRegistryRanTheTablesWhenItWasBuilt)
{
    OVQtAction* exitAction = GetActionRegistry()->FindAction(CWinApp::ID_APP_EXIT);
    ASSERT_NE(exitAction, nullptr);
    // Registering an id again adds an entry, so a second run of the tables would give two here.
    EXPECT_EQ(exitAction->GetEntries().size(), 1u) << "run once";
}

TEST(CommandTablesTest, TablesRunFromTheApplicationToTheDocuments)
{
    CActionRegistry registry;
    RunCommandTables(registry);
    const std::vector<OVQtAction*> actions = registry.GetActions();
    auto position = [&actions, &registry](UINT nID) {
        // The action's index in registration order; an id without an action gets the size of the
        // list.
        return std::find(actions.begin(), actions.end(), registry.FindAction(nID)) - actions.begin();
    };
    const UINT order[] = {CWinApp::ID_APP_EXIT, ID_WINDOW_NEW, ID_WINDOW_TABBED_VIEW, 57603 /* Save */};
    // Comparing neighbours is enough: three comparisons fix the order of all four ids.
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(position(order[i - 1]), position(order[i])) << order[i - 1] << " before " << order[i];
}

} // namespace
} // namespace ov
