/*
 * Checks the cache that fills a window's menu bar with the menus of the active kind. SetMenuBar
 * swaps the bar's contents for the menus of one menu-bar id; these are built once and reused, so
 * the pointers from GetMenus stay the same across swaps. The fixture adds registered commands,
 * because an entry shows its command's one action: triggering the entry reaches the handler, and
 * UpdateAllActions brings enabled, checked and text states into the menu.
 */
#include "Resources/MenuBarCache.h"

#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Resources/MenuTemplates.h"
#include "Resources/MenuTestCommands.h"

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

QStringList BarTitles(const QMenuBar* bar)
{
    QStringList titles;
    for (const QAction* action : bar->actions())
        titles << action->text();
    return titles;
}

TEST(MenuBarCacheTest, WindowShowsTheMenusOfTheActiveKindAndReusesThem)
{
    AutoCommandActions actions;
    QMainWindow window;
    CMenuBarCache cache;
    cache.SetMenuBar(window.menuBar(), kMenuBarScore);
    EXPECT_EQ(BarTitles(window.menuBar()),
              QStringList({"&File", "&Edit", "&View", "&Playback", "&Window", "&Help"}));
    // A copy of the pointers, to compare with after the bar has shown another kind.
    const std::vector<QMenu*> scoreMenus = cache.GetMenus(kMenuBarScore);

    cache.SetMenuBar(window.menuBar(), kMenuBarPageImage);
    // This bar has six titles too, but in another order, so a bar that was not swapped would show.
    EXPECT_EQ(BarTitles(window.menuBar()),
              QStringList({"&File", "&Edit", "&View", "&Window", "Playback", "&Help"}));

    cache.SetMenuBar(window.menuBar(), kMenuBarScore);
    EXPECT_EQ(cache.GetMenus(kMenuBarScore), scoreMenus) << "built once per menu-bar id";
    ASSERT_EQ(window.menuBar()->actions().size(), 6);
    EXPECT_EQ(window.menuBar()->actions().at(1)->menu(), scoreMenus.at(1));

    cache.SetMenuBar(window.menuBar(), 1);
    EXPECT_TRUE(window.menuBar()->actions().isEmpty()) << "an id without a bar leaves it empty";
    EXPECT_TRUE(cache.GetMenus(1).empty());
    // A null bar must be accepted; the test just needs the call to return.
    cache.SetMenuBar(nullptr, kMenuBarMain);
}

TEST(MenuBarCacheTest, MenusMayOutliveTheirMenuBar)
{
    AutoCommandActions actions;
    CMenuBarCache cache;
    {
        QMainWindow window;
        // The window and its bar are destroyed at the end of this block. If the bar owned the
        // menus, the cache would be left with dangling pointers.
        cache.SetMenuBar(window.menuBar(), kMenuBarMain);
    }
    EXPECT_EQ(cache.GetMenus(kMenuBarMain).size(), 4u);
    EXPECT_EQ(cache.GetMenus(kMenuBarMain).front()->title(), QStringLiteral("&File"));
}

// The command states that the registry's update handlers set show in the
// menus of the window's menu bar.
class MenuBarCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The commands are registered before the bar is filled, and its entries are then expected
        // to be these very actions.
        m_unify = m_registry.RegisterViewCommand(32853, m_unifyCalls);
        m_transpose = m_registry.RegisterDocumentCommand(32851, m_transposeCalls);
        m_cache = std::make_unique<CMenuBarCache>();
        m_cache->SetMenuBar(m_window.menuBar(), kMenuBarScore);
        m_edit = m_cache->GetMenus(kMenuBarScore).at(1);
    }
    // Drops the cache while the window and the registry still exist. m_edit came from the cache
    // and is not to be used after this.
    void TearDown() override { m_cache.reset(); }

    ScopedMenuRegistry m_registry;
    int m_unifyCalls = 0;
    int m_transposeCalls = 0;
    OVQtAction* m_unify = nullptr;
    OVQtAction* m_transpose = nullptr;
    QMainWindow m_window;
    std::unique_ptr<CMenuBarCache> m_cache;
    QMenu* m_edit = nullptr;
};

TEST_F(MenuBarCommandsTest, TriggeredEntryReachesTheRegisteredHandler)
{
    QAction* entry = FindEntry(m_edit, QStringLiteral("&Unify Signatures...\tU"));
    ASSERT_EQ(entry, m_unify) << "the entry shows the command's one action";
    entry->trigger();
    EXPECT_EQ(m_unifyCalls, 1);
    EXPECT_EQ(m_transposeCalls, 0);
}

TEST_F(MenuBarCommandsTest, CommandWithoutHandlerIsDisabledByItsUpdate)
{
    QAction* transpose = FindEntry(m_edit, QStringLiteral("&Transpose..."));
    ASSERT_EQ(transpose, m_transpose);
    // Runs the updates. The document command has no document to answer it and is disabled, while
    // the view command stays enabled.
    m_registry.m_registry.UpdateAllActions();
    EXPECT_FALSE(transpose->isEnabled()) << "no document answers it now";
    EXPECT_TRUE(m_unify->isEnabled());
    // Even a direct trigger must not reach the handler of the disabled command.
    transpose->trigger();
    EXPECT_EQ(m_transposeCalls, 0);
}

TEST_F(MenuBarCommandsTest, UpdateHandlerChecksAndRenamesTheEntry)
{
    int calls = 0;
    // Registers 32853 a second time, now with an update handler. The action that the menu already
    // shows must be the one that the update changes.
    m_registry.m_registry.RegisterCommand(
        32853, kActionTargetView, [](CObject*) { return true; }, [&calls](CObject*) { ++calls; },
        [](CObject*, CCmdUI* pCmdUI) {
            pCmdUI->SetCheck(1);
            pCmdUI->SetText("Unify now");
            pCmdUI->Enable(FALSE);
        });
    m_registry.m_registry.UpdateAllActions();
    EXPECT_TRUE(m_unify->isCheckable());
    EXPECT_TRUE(m_unify->isChecked());
    EXPECT_FALSE(m_unify->isEnabled());
    // Found by its new text and still the same action, so the rename reached the entry in the menu
    // that was already built.
    EXPECT_EQ(FindEntry(m_edit, QStringLiteral("Unify now")), m_unify);
}

} // namespace
} // namespace ov
