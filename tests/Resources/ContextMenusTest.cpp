/*
 * Loads context menus and checks their entries, then opens some of them for real. Where entries
 * matter, the command actions are set up first, so that an entry can be compared by pointer with
 * the action of its command. Opening a menu blocks until it closes, so MenuProbe queues a callback
 * beforehand; it runs inside the menu's event loop, looks at the open menu and then closes it or
 * chooses an entry. The results are read once the blocking call has returned.
 */
#include "Resources/ContextMenus.h"

#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Resources/MenuTemplates.h"
#include "Resources/MenuTestCommands.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidgetAction>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace ov {
namespace {

TEST(ContextMenusTest, UnknownMenuIdGivesNoMenu)
{
    EXPECT_EQ(LoadContextMenu(0), nullptr);
    EXPECT_EQ(LoadContextMenu(kMenuBarScore), nullptr) << "a menu bar is no pop-up";
}

TEST(ContextMenusTest, LoadedMenuHasNoParentAndTheTemplateEntries)
{
    AutoCommandActions actions;
    const std::unique_ptr<CMenu> menu = LoadContextMenu(kMenuScanViewWindow);
    ASSERT_NE(menu, nullptr);
    // The unique_ptr is the owner; a Qt parent would want to delete the menu as well.
    EXPECT_EQ(menu->parent(), nullptr);
    ASSERT_EQ(menu->actions().size(), 8);
    EXPECT_EQ(menu->actions().at(0), actions.FindAction(288));
    EXPECT_TRUE(menu->actions().at(1)->isSeparator());
    EXPECT_EQ(menu->actions().at(7), actions.FindAction(287));
    EXPECT_EQ(menu->actions().at(7)->text(), QStringLiteral("Zoom &25%"));
}

TEST(ContextMenusTest, ScoreViewMenuShowsItsTitleRowFirst)
{
    AutoCommandActions actions;
    const std::unique_ptr<CMenu> menu = LoadScoreViewMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 12) << "the title row and the eleven entries";
    auto* titleRow = qobject_cast<QWidgetAction*>(entries.first());
    ASSERT_NE(titleRow, nullptr);
    menu->show(); // the row's label exists once the menu shows
    auto* label = qobject_cast<QLabel*>(titleRow->requestWidget(menu.get()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Score Properties"));
    titleRow->releaseWidget(label);
    menu->hide();
    // Index 0 is the title row, so the commands start at 1.
    EXPECT_EQ(entries.at(1), actions.FindAction(35025));
    EXPECT_EQ(entries.last(), actions.FindAction(32876));
}

// The voice menu sets its icons by position, so its entries must keep their
// order: voice n's entry is the n-th and gets voice n's colour.
TEST(ContextMenusTest, VoiceMenuColoursItsEntriesInVoiceOrder)
{
    AutoCommandActions actions;
    // COLORREF keeps red in the lowest byte, so 0x0000CC is a red and 0xCC0000 a blue; the
    // expected colour therefore goes through ColorRefToQColor. Four different values make a
    // swapped entry show.
    const std::array<COLORREF, 4> colours = {0x000000, 0x0000CC, 0x00CC00, 0xCC0000};
    const std::unique_ptr<CMenu> menu = LoadVoiceMenu(colours);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 4);
    for (int voice = 0; voice < 4; ++voice) {
        SCOPED_TRACE(voice + 1);
        int nID = 0;
        ASSERT_TRUE(actions.GetActionCommandID(entries.at(voice), nID));
        // Command ids follow the voices: index 2 must be 64756 with the text "Voice 3".
        EXPECT_EQ(nID, 64754 + voice);
        EXPECT_EQ(entries.at(voice)->text(), QStringLiteral("Voice %1").arg(voice + 1));
        const QImage icon = entries.at(voice)->icon().pixmap(16, 16).toImage();
        ASSERT_EQ(icon.size(), QSize(16, 16));
        const QColor expected = ColorRefToQColor(colours[static_cast<std::size_t>(voice)]);
        EXPECT_EQ(icon.pixelColor(0, 0), expected);
        EXPECT_EQ(icon.pixelColor(15, 15), expected);
    }
}

// Runs the menu; while it is open the probe looks at it and then the menu
// is closed, or an entry chosen with the keyboard.
class MenuProbe : public testing::Test {
protected:
    // Must be called before the menu opens: the timer fires only once an event loop runs, which is
    // then the menu's own. The lambda copies its arguments because WhileOpen has returned by that
    // time, and with the menu as context object the call is dropped if the menu is destroyed
    // first.
    void WhileOpen(QMenu* menu, std::function<void()> probe, QAction* choose = nullptr)
    {
        QTimer::singleShot(0, menu, [menu, probe, choose] {
            // Recorded before the probe runs, so nothing the probe does can change the answer.
            m_sawOpen = menu->isVisible();
            probe();
            if (choose == nullptr) {
                menu->close();
                return;
            }
            // Return triggers the highlighted entry, so the entry has to be made active before the
            // key is sent.
            menu->setActiveAction(choose);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        });
    }
    // Static, so the queued lambda can set it without holding a pointer to the fixture.
    static inline bool m_sawOpen = false;
};

struct TButtonState {
    bool checkable;
    bool checked;
};

void PrintTo(const TButtonState& state, std::ostream* os)
{
    *os << (state.checkable ? "checkable" : "plain") << (state.checked ? ", checked" : "");
}

// MenuProbe is already a testing::Test, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MenuUnderButton : public MenuProbe, public testing::WithParamInterface<TButtonState> {};

TEST_P(MenuUnderButton, ButtonShowsCheckedWhileTheMenuIsOpen)
{
    AutoCommandActions actions;
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    QPushButton button(&window);
    button.setGeometry(20, 30, 60, 24);
    button.setCheckable(GetParam().checkable);
    button.setChecked(GetParam().checked);
    window.show();
    int toggles = 0;
    // Connected after setChecked, so the toggle made by the setup is not counted.
    QObject::connect(&button, &QAbstractButton::toggled, [&toggles] { ++toggles; });

    const std::unique_ptr<CMenu> menu = LoadContextMenu(kMenuLineWidth);
    ASSERT_NE(menu, nullptr);
    bool checkedWhileOpen = false;
    QPoint menuCorner;
    WhileOpen(menu.get(), [&] {
        checkedWhileOpen = button.isChecked();
        menuCorner = menu->geometry().topLeft();
    });
    // The timer cannot have fired yet, so this clears just a value left by an earlier test.
    m_sawOpen = false;
    TrackMenuUnderButton(*menu, button);

    EXPECT_TRUE(m_sawOpen);
    EXPECT_TRUE(checkedWhileOpen);
    // The menu starts right below the button: with a height of 24 the button's rows are 0 to 23,
    // so the corner is at local y 24.
    EXPECT_EQ(menuCorner, button.mapToGlobal(QPoint(0, button.height())));
    // In Qt a plain button cannot be checked, so it has to become checkable while the menu is open
    // and be set back afterwards.
    EXPECT_EQ(button.isCheckable(), GetParam().checkable);
    EXPECT_EQ(button.isChecked(), GetParam().checked);
    EXPECT_FALSE(button.isDown());
    EXPECT_EQ(toggles, 0) << "the button's signals stay quiet";
}

// Checked but not checkable is no case, since Qt's setChecked ignores a button that is not
// checkable.
INSTANTIATE_TEST_SUITE_P(ButtonStates, MenuUnderButton,
                         testing::Values(TButtonState{false, false}, TButtonState{true, false},
                                         TButtonState{true, true}),
                         [](const testing::TestParamInfo<TButtonState>& info) -> std::string {
                             return !info.param.checkable ? "Plain" : info.param.checked ? "Checked" : "Unchecked";
                         });

TEST_F(MenuProbe, ButtonGoingWhileTheMenuRunsIsNoFault)
{
    AutoCommandActions actions;
    auto* button = new QPushButton();
    button->show();
    const std::unique_ptr<CMenu> menu = LoadContextMenu(kMenuLineWidth);
    ASSERT_NE(menu, nullptr);
    // The button has no parent, so this is its one delete. The reference given to
    // TrackMenuUnderButton is dead from here on, and the button may not be touched when the menu
    // closes.
    WhileOpen(menu.get(), [button] { delete button; });
    TrackMenuUnderButton(*menu, *button);
    EXPECT_TRUE(m_sawOpen);
}

// A command chosen in a running context menu reaches the handler that the
// view registered.
TEST_F(MenuProbe, ChosenEntryReachesTheRegisteredHandler)
{
    ScopedMenuRegistry registry;
    int goToCalls = 0;
    int otherCalls = 0;
    OVQtAction* goTo = registry.RegisterViewCommand(32876, goToCalls);
    // A second command whose count must stay 0 shows that the choice reaches just its own handler.
    registry.RegisterViewCommand(906, otherCalls);
    const std::unique_ptr<CMenu> menu = LoadScoreViewMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->actions().contains(goTo));
    WhileOpen(menu.get(), [] {}, goTo);
    menu->TrackPopupMenu(0, 150, 150, nullptr);
    EXPECT_TRUE(m_sawOpen);
    EXPECT_EQ(goToCalls, 1);
    EXPECT_EQ(otherCalls, 0);
}

} // namespace
} // namespace ov
