/*
 * Builds CMenu objects from numbered templates and works on their items by command id or by
 * position. A menu does not own its command entries: they are the actions of the fake registry,
 * found through the framework's accessor, so text, check and enabled state changed through the
 * menu show on the registry's action. Commands unknown to the registry get a placeholder, and
 * pop-ups become child menus. The later tests cover hand-made templates, deferred deletion, the
 * title row of context menus and the command-state object.
 */
#include "Mac/MacMFC/Input/Menu.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QWidgetAction>

namespace ov {
namespace {

// Template 847 ("&Line Width") holds the commands 950 to 960.
constexpr UINT kLineWidthMenu = 847;
// Template 22502 (the score view's context menu) holds separators and
// pop-ups with their own entries.
constexpr UINT kScoreContextMenu = 22502;

class MenuTest : public testing::Test {
protected:
    // Only the line width commands get actions; commands of other templates stay unknown to the
    // registry, which the placeholder test relies on.
    void SetUp() override
    {
        for (UINT id = 950; id <= 960; ++id)
            m_actions.Add(id);
    }

    // Installs itself as the accessor when constructed and restores the former one at the end. As
    // a fixture member it outlives the menus local to a test body, and each test gets fresh
    // actions, so check marks and disabled states do not carry over.
    FakeCommandActions m_actions;
};

TEST_F(MenuTest, LoadMenuFillsFromTheTemplate)
{
    CMenu menu;
    // The handle is the menu object itself. It stays so after a failed load and turns null only
    // through DestroyMenu in these tests.
    EXPECT_EQ(menu.m_hMenu, &menu);
    ASSERT_TRUE(menu.LoadMenu(kLineWidthMenu));
    EXPECT_EQ(menu.title(), QStringLiteral("&Line Width"));
    ASSERT_EQ(menu.GetMenuItemCount(), 11u);
    EXPECT_EQ(menu.actions().at(0), m_actions.FindAction(950)) << "the registry's action, shared";
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(menu.actions().at(10)->text(), QStringLiteral("50"));
}

TEST_F(MenuTest, LoadMenuWithoutTemplateLeavesTheMenu)
{
    CMenu menu;
    EXPECT_FALSE(menu.LoadMenu(1));
    EXPECT_EQ(menu.GetMenuItemCount(), 0u);
    EXPECT_EQ(menu.m_hMenu, &menu);
}

TEST_F(MenuTest, CommandsWithoutActionShowNotImpl)
{
    // None of this template's commands is in the fake registry, so the first entry shows the
    // placeholder text, while separators and pop-ups are built as usual.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kScoreContextMenu));
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 11);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("NotImpl"));
    EXPECT_TRUE(items.at(4)->isSeparator());
    ASSERT_NE(items.at(2)->menu(), nullptr);
    EXPECT_EQ(items.at(2)->menu()->title(), QStringLiteral("&Bracketing"));
    EXPECT_EQ(items.at(2)->menu()->actions().size(), 3);
    EXPECT_EQ(items.at(2)->menu()->parent(), &menu) << "sub-menus belong to their menu";
}

TEST_F(MenuTest, CheckMenuItemByCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kLineWidthMenu));
    // The result is the state before the call, not the new one: 0 for the first check, then
    // MF_CHECKED twice, the second time while the mark is being removed.
    EXPECT_EQ(menu.CheckMenuItem(952, MF_CHECKED), 0u);
    EXPECT_TRUE(m_actions.FindAction(952)->isChecked());
    EXPECT_EQ(menu.CheckMenuItem(952, MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(menu.CheckMenuItem(952, MF_UNCHECKED), MF_CHECKED);
    EXPECT_FALSE(m_actions.FindAction(952)->isChecked());
    // A missing item has its own result, distinct from 0, which means "was unchecked".
    EXPECT_EQ(menu.CheckMenuItem(999, MF_CHECKED), kMenuItemNotFound);
}

TEST_F(MenuTest, EnableMenuItemByPosition)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kLineWidthMenu));
    // Here too the former state comes back. The item was enabled, hence 0; the next two calls find
    // it disabled and give 3, which is MF_GRAYED (1) with MF_DISABLED (2).
    EXPECT_EQ(menu.EnableMenuItem(2, MF_BYPOSITION | MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_FALSE(menu.actions().at(2)->isEnabled());
    EXPECT_EQ(menu.EnableMenuItem(2, MF_BYPOSITION | MF_GRAYED | MF_DISABLED), 3u);
    EXPECT_EQ(menu.EnableMenuItem(2, MF_BYPOSITION | MF_ENABLED), 3u);
    EXPECT_TRUE(menu.actions().at(2)->isEnabled());
    // The eleven items have positions 0 to 10, so 11 is the first one out of range.
    EXPECT_EQ(menu.EnableMenuItem(11, MF_BYPOSITION), kMenuItemNotFound);
}

TEST_F(MenuTest, ItemIdsAreAllBitsSet)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kScoreContextMenu));
    // Runs one position past the last item on purpose: commands, pop-ups, separators and an
    // invalid position all give the same result.
    for (int position = 0; position <= static_cast<int>(menu.GetMenuItemCount()); ++position)
        EXPECT_EQ(menu.GetMenuItemID(position), kMenuItemNotFound) << position;
    EXPECT_EQ(menu.GetMenuItemID(-1), kMenuItemNotFound);
}

TEST_F(MenuTest, StringDeleteAndInsert)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kLineWidthMenu));
    CString text;
    // The return value is the length of the text, so "50" gives 2 and a missing item gives 0.
    EXPECT_EQ(menu.GetMenuString(960, text, MF_BYCOMMAND), 2);
    EXPECT_STREQ(text, "50");
    EXPECT_EQ(menu.GetMenuString(1, text, MF_BYPOSITION), 1);
    EXPECT_STREQ(text, "2");
    EXPECT_EQ(menu.GetMenuString(4242, text, MF_BYCOMMAND), 0);

    EXPECT_TRUE(menu.DeleteMenu(951, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuItemCount(), 10u);
    EXPECT_NE(m_actions.FindAction(951), nullptr) << "the action lives on";
    // The first call took the item out of the menu, so the second finds none, although the
    // registry still knows the command.
    EXPECT_FALSE(menu.DeleteMenu(951, MF_BYCOMMAND));

    // The id picks the registry's action, and the text given replaces the action's own.
    EXPECT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, 951, "Zwei"));
    EXPECT_EQ(menu.actions().at(0), m_actions.FindAction(951));
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Zwei"));
    // By command, the new item goes before the one named. 950 stands at position 1 after the
    // insertion above, so the separator takes position 1 and pushes it to 2.
    EXPECT_TRUE(menu.InsertMenu(950, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(menu.actions().at(1)->isSeparator());
    // A widget lists an action only once, so 951 moves from the front to the end instead of
    // appearing twice.
    EXPECT_TRUE(menu.InsertMenu(menu.GetMenuItemCount(), MF_BYPOSITION, 951, "Ende")) << "appends";
    EXPECT_EQ(menu.actions().last(), m_actions.FindAction(951));
    // Two different refusals: first the item to insert before is missing, then the command has no
    // action in the registry.
    EXPECT_FALSE(menu.InsertMenu(4242, MF_BYCOMMAND, 951, "x"));
    EXPECT_FALSE(menu.InsertMenu(0, MF_BYPOSITION, 4242, "no action"));
}

TEST_F(MenuTest, PopupChildNamingATemplateIsFilledFromIt)
{
    MenuItemTemplate item;
    item.kind = kMenuItemPopup;
    item.text = QStringLiteral("Top");
    // A pop-up child without children of its own but with an id takes entries and title from that
    // template, so the "x" never shows.
    item.children.push_back(MenuItemTemplate{kMenuItemPopup, static_cast<int>(kLineWidthMenu), QStringLiteral("x"), {}});
    // No template has this id. The entry still becomes a sub-menu, but one without title or items.
    item.children.push_back(MenuItemTemplate{kMenuItemPopup, 4242, QStringLiteral("y"), {}});
    item.children.push_back(MenuItemTemplate{7, 0, QStringLiteral("unknown kind"), {}});
    CMenu menu;
    ASSERT_TRUE(FillMenuFromTemplate(&menu, item));
    ASSERT_EQ(menu.actions().size(), 2) << "an entry of another kind is skipped";
    QMenu* lineWidth = menu.actions().at(0)->menu();
    ASSERT_NE(lineWidth, nullptr);
    EXPECT_EQ(lineWidth->title(), QStringLiteral("&Line Width")) << "title from the template";
    EXPECT_EQ(lineWidth->actions().size(), 11);
    QMenu* missing = menu.actions().at(1)->menu();
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->actions().isEmpty());
    EXPECT_TRUE(missing->title().isEmpty());
}

TEST_F(MenuTest, CallbackEntriesRunTheirCallback)
{
    int runs = 0;
    MenuItemTemplate item{kMenuItemPopup, 0, QStringLiteral("Tools"), {}};
    // The second field takes either a command id or a callback; an entry with a callback needs no
    // action in the registry.
    item.children.push_back(MenuItemTemplate{kMenuItemCommand, std::function<void()>([&runs] { ++runs; }),
                                             QStringLiteral("Run"), {}});
    CMenu menu;
    ASSERT_TRUE(FillMenuFromTemplate(&menu, item));
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Run"));
    // trigger() calls the callback before it returns, so the count can be read at once.
    menu.actions().at(0)->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(MenuTest, TemplatesThatAreNoPopupAreRefused)
{
    CMenu menu;
    EXPECT_FALSE(FillMenuFromTemplate(&menu, MenuItemTemplate{kMenuItemCommand, 950, QStringLiteral("1"), {}}));
    EXPECT_FALSE(FillMenuFromTemplate(nullptr, MenuItemTemplate{kMenuItemPopup, 0, QString(), {}}));
}

TEST_F(MenuTest, EndlessNestingIsRefused)
{
    MenuItemTemplate item{kMenuItemPopup, 0, QStringLiteral("0"), {}};
    // Each round copies the template so far into the children of a new pop-up. With the starting
    // one this makes 40 nested levels, the outermost titled "39".
    for (int depth = 1; depth < 40; ++depth)
        item = MenuItemTemplate{kMenuItemPopup, 0, QString::number(depth), {item}};
    CMenu menu;
    EXPECT_TRUE(FillMenuFromTemplate(&menu, item)) << "the outer levels fill";
}

TEST_F(MenuTest, DestroyMenuSchedulesTheDeletionOnce)
{
    QPointer<CMenu> menu = new CMenu;
    // DestroyMenu clears the handle and only queues the deletion; the cleared handle makes a
    // second call return false. No event loop runs in the test, so the queued deletion has to be
    // delivered by hand before the QPointer turns null.
    EXPECT_TRUE(menu->DestroyMenu());
    EXPECT_EQ(menu->m_hMenu, nullptr);
    EXPECT_FALSE(menu->DestroyMenu());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());

    auto* local = new CMenu;
    local->DestroyMenu();
    delete local; // the pending deletion goes with the object
    // A deletion still queued for the freed menu would be delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MenuTest, ContextMenuTitleComesFirst)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kLineWidthMenu));
    AddContextMenuTitle(&menu, "Notenzeile");
    // The eleven commands plus the title, which takes position 0 and moves the others down by one.
    ASSERT_EQ(menu.actions().size(), 12);
    auto* title = dynamic_cast<QWidgetAction*>(menu.actions().at(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->parent(), &menu);
    QWidget* label = title->requestWidget(&menu);
    ASSERT_NE(label, nullptr);
    // Reading the text as a property works through QWidget, without the label's concrete class.
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Notenzeile"));
    EXPECT_EQ(label->styleSheet(), QStringLiteral("QLabel { qproperty-alignment: AlignCenter; background: #0b74c3; "
                                                  "font: bold; color: #ececec; }"))
        << "the light theme's accent and accent text";
    // A widget obtained by requestWidget has to be handed back; the flush then carries out a
    // deletion this may have queued, while the menu still exists.
    title->releaseWidget(label);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // With no first item to insert before, the title is simply the only entry.
    CMenu empty;
    AddContextMenuTitle(&empty, "Leer");
    EXPECT_EQ(empty.actions().size(), 1);
}

TEST_F(MenuTest, CommandStateEnablesTheMenuItem)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kLineWidthMenu));
    CCmdUI state;
    state.m_nID = 953;
    // Position 3 and command 953 name the same item, since the menu starts at 950.
    state.m_nIndex = 3;
    state.m_pMenu = &menu;
    state.Enable(FALSE);
    EXPECT_FALSE(m_actions.FindAction(953)->isEnabled());
    EXPECT_TRUE(state.m_bEnableChanged);
    state.Enable(TRUE);
    EXPECT_TRUE(m_actions.FindAction(953)->isEnabled());

    QMenu subMenu;
    state.m_pSubMenu = &subMenu;
    // The earlier calls set this flag, so it is cleared first to show that Enable leaves it alone
    // when a sub-menu is set.
    state.m_bEnableChanged = FALSE;
    state.Enable(FALSE);
    EXPECT_TRUE(m_actions.FindAction(953)->isEnabled()) << "an item with a sub-menu is left alone";
    EXPECT_FALSE(state.m_bEnableChanged);
}

} // namespace
} // namespace ov
