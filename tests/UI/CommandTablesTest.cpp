#include "UI/CommandTables.h"

#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "UI/ActionRegistry.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(CommandTablesTest, FrameworkApplicationCommandsAreRegisteredOnce)
{
    CActionRegistry registry;
    RunCommandTables(registry);
    for (UINT nID : {CWinApp::ID_APP_EXIT, CWinApp::ID_FILE_MRU_FILE1, 0xE115u, CWinApp::ID_FILE_MRU_LAST}) {
        OVQtAction* action = registry.FindAction(nID);
        ASSERT_NE(action, nullptr) << nID;
        ASSERT_EQ(action->GetEntries().size(), 1u) << nID;
        EXPECT_EQ(action->GetEntries()[0].m_nKind, kActionTargetApplication) << nID;
    }
    EXPECT_EQ(registry.FindAction(CWinApp::ID_FILE_MRU_LAST + 1), nullptr);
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
    EXPECT_EQ(exitAction->GetEntries().size(), 1u) << "run once";
}

} // namespace
} // namespace ov
