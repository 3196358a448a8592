/*
 * Checks a tool bar fixed to the left side and its static helpers, which are handed the bar they
 * work on. Buttons are found by their place among the bar's actions, and a menu goes to the first
 * button with the given command id.
 */
#include "QtKit/Palettes/PaletteBar.h"

#include "QtKit/Controls/OVQtToolBtnMenu.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Themes/Theme.h"

#include <QtWidgets/QAction>

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(PaletteBar, StaysOnTheLeftInThePaletteStyle)
{
    const CPaletteBar bar;
    EXPECT_FALSE(bar.isMovable());
    EXPECT_FALSE(bar.isFloatable());
    EXPECT_EQ(bar.allowedAreas(), Qt::LeftToolBarArea);
    EXPECT_EQ(bar.styleSheet(), GetCurrentTheme().PaletteBarStyleSheet());
}

TEST(PaletteBar, ButtonsByActionIndex)
{
    CPaletteBar bar;
    COVToolBtn* first = CPaletteBar::AddButton(&bar, 16403, QSize(30, 30));
    CPaletteBar::AddButtons(&bar, {16404, 16405}, QSize(30, 30));
    bar.addSeparator();
    // Three buttons and the separator make 4 actions. The separator takes index 3, so a button
    // added after it would be index 4.
    ASSERT_EQ(bar.actions().size(), 4);
    EXPECT_EQ(CPaletteBar::GetButton(&bar, 0), first);
    EXPECT_EQ(first->parentWidget(), &bar);
    EXPECT_EQ(first->GetVariant(), 1);
    EXPECT_EQ(first->size(), QSize(30, 30));
    EXPECT_EQ(CPaletteBar::GetButton(&bar, 2)->GetCommandID(), 16405);
    EXPECT_EQ(CPaletteBar::GetButton(&bar, 3), nullptr) << "a separator";
    EXPECT_EQ(CPaletteBar::GetButton(&bar, 4), nullptr) << "past the last action";
    EXPECT_EQ(CPaletteBar::GetButton(&bar, -1), nullptr);
}

TEST(PaletteBar, MenuGoesToTheFirstButtonOfTheCommand)
{
    CPaletteBar bar;
    // 16404 is there twice, at indexes 1 and 2, so the menu must stop at index 1.
    CPaletteBar::AddButtons(&bar, {16403, 16404, 16404}, QSize(30, 30));
    CPaletteBar::AttachMenu(&bar, 16404, {16405, 16406});
    EXPECT_EQ(CPaletteBar::GetButton(&bar, 0)->GetMenu(), nullptr);
    ASSERT_NE(CPaletteBar::GetButton(&bar, 1)->GetMenu(), nullptr);
    EXPECT_EQ(CPaletteBar::GetButton(&bar, 1)->GetMenu()->findChildren<COVToolBtn*>().size(), 2);
    EXPECT_EQ(CPaletteBar::GetButton(&bar, 2)->GetMenu(), nullptr);

    // No button has the id 16410, so this call must change nothing: index 1 keeps its menu and the
    // other two stay without one.
    CPaletteBar::AttachMenu(&bar, 16410, {16405});
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(CPaletteBar::GetButton(&bar, index)->GetMenu() != nullptr, index == 1) << index;
}

} // namespace
} // namespace ov
