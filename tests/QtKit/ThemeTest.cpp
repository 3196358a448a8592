/*
 * Checks the light and dark themes: which picture column a control state selects, which colours
 * the roles have, and which theme is current. Most expected values are fixed in the tests; the
 * highlight colours are compared with the application's palette, because they differ between
 * machines.
 */
#include "QtKit/Theme.h"

#include "QtKit/DarkTheme.h"
#include "QtKit/LightTheme.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <gtest/gtest.h>

#include <stdexcept>

namespace ov {
namespace {

TEST(Theme, StateIndexPicksTheThemesColumns)
{
    const CLightTheme light;
    const CDarkTheme dark;
    // The light theme uses columns 0 to 3 and the dark one 4 to 7, so state 2 gives 2 and 6. A
    // state outside 0 to 3, such as 7 or -1, falls back to the column of state 0.
    struct {
        int state;
        int light;
        int dark;
    } const cases[] = {{0, 0, 4}, {1, 1, 5}, {2, 2, 6}, {3, 3, 7}, {4, 0, 4}, {7, 0, 4}, {-1, 0, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(light.GetStateIndex(c.state), c.light) << "state " << c.state;
        EXPECT_EQ(dark.GetStateIndex(c.state), c.dark) << "state " << c.state;
    }
}

TEST(Theme, ColoursOfBothThemes)
{
    const CLightTheme light;
    const CDarkTheme dark;
    EXPECT_EQ(light.GetColor(TC_BUTTON_CHECKED_BORDER).name(), QStringLiteral("#0b74c3"));
    EXPECT_EQ(dark.GetColor(TC_BUTTON_CHECKED_BORDER).name(), QStringLiteral("#0b74c3"));
    EXPECT_EQ(light.GetColor(TC_WINDOW).name(), QStringLiteral("#ececec"));
    EXPECT_EQ(dark.GetColor(TC_WINDOW).name(), QStringLiteral("#3a3a3a"));
    EXPECT_EQ(light.GetColor(TC_DISABLED_SHADOW).name(), QStringLiteral("#3a393a"));
    EXPECT_EQ(dark.GetColor(TC_BASE).name(), QStringLiteral("#1e1e1e"));
    // The casts give both pointers the common base type that the braced list needs.
    for (const CTheme* theme : {static_cast<const CTheme*>(&light), static_cast<const CTheme*>(&dark)}) {
        EXPECT_EQ(theme->GetColor(TC_TOOLTIP_BASE).name(), QStringLiteral("#ffffc0"));
        EXPECT_EQ(theme->GetColor(TC_TOOLTIP_TEXT).name(), QStringLiteral("#3a3a3a"));
    }
}

TEST(Theme, HighlightComesFromThePlatformPalette)
{
    const QPalette palette = QGuiApplication::palette();
    const CDarkTheme dark;
    // Only the palette's Active group is used, even for a window that is not active.
    EXPECT_EQ(dark.GetColor(TC_HIGHLIGHT), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(dark.GetColor(TC_HIGHLIGHTED_TEXT), palette.color(QPalette::Active, QPalette::HighlightedText));
}

TEST(Theme, UnknownRoleRaises)
{
    const CLightTheme light;
    // A role outside the table raises instead of giving a default colour, on both sides of the
    // range.
    EXPECT_THROW(light.GetColor(25), std::out_of_range);
    EXPECT_THROW(light.GetColor(-1), std::out_of_range);
}

TEST(Theme, CurrentThemeIsTheLightOne)
{
    CTheme* theme = GetCurrentTheme();
    ASSERT_NE(theme, nullptr);
    // Repeated calls return the same object, so callers may compare the pointer.
    EXPECT_EQ(GetCurrentTheme(), theme);
    EXPECT_NE(dynamic_cast<CLightTheme*>(theme), nullptr);
    EXPECT_EQ(theme->GetIconBitmapId(57601, kStatePressed, 0, false), 520u);
}

} // namespace
} // namespace ov
