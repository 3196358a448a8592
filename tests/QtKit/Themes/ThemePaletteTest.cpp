/*
 * Checks that FillPalette writes a theme's colours into the groups of a QPalette and leaves the
 * roles marked -1 as they were. Two tables pair palette roles with theme roles; the main test
 * floods a palette with one marker colour, lets the theme fill it and hands each table row to a
 * helper that compares the brush. The active table also serves the Inactive group, so those two
 * groups must agree. A second test pins two disabled text colours of the dark theme as literals.
 */
#include "QtKit/Themes/Theme.h"

#include "QtKit/Themes/DarkTheme.h"
#include "QtKit/Themes/LightTheme.h"

#include <QtGui/QPalette>

#include <gtest/gtest.h>

namespace ov {
namespace {

struct ThemePaletteCase {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    int themeRole; // -1: the palette keeps its own
};

// Several palette roles share one theme role: Window, Button, Light, Midlight and Mid all expect
// TC_WINDOW, while Dark and Shadow expect TC_SHADOW.
constexpr ThemePaletteCase kThemePaletteActiveRoles[] = {
    {QPalette::Active, QPalette::Base, TC_BASE},
    {QPalette::Active, QPalette::Window, TC_WINDOW},
    {QPalette::Active, QPalette::Button, TC_WINDOW},
    {QPalette::Active, QPalette::WindowText, TC_TEXT},
    {QPalette::Active, QPalette::Text, TC_TEXT},
    {QPalette::Active, QPalette::ButtonText, TC_TEXT},
    {QPalette::Active, QPalette::PlaceholderText, TC_TEXT},
    {QPalette::Active, QPalette::Light, TC_WINDOW},
    {QPalette::Active, QPalette::Midlight, TC_WINDOW},
    {QPalette::Active, QPalette::Mid, TC_WINDOW},
    {QPalette::Active, QPalette::Dark, TC_SHADOW},
    {QPalette::Active, QPalette::Shadow, TC_SHADOW},
    {QPalette::Active, QPalette::ToolTipBase, TC_TOOLTIP_BASE},
    {QPalette::Active, QPalette::ToolTipText, TC_TOOLTIP_TEXT},
    {QPalette::Active, QPalette::Highlight, TC_HIGHLIGHT},
    {QPalette::Active, QPalette::HighlightedText, TC_HIGHLIGHTED_TEXT},
    {QPalette::Active, QPalette::BrightText, -1},
    {QPalette::Active, QPalette::Link, -1},
    {QPalette::Active, QPalette::LinkVisited, -1},
    {QPalette::Active, QPalette::AlternateBase, -1},
};

// Text, base, window and shadow roles switch to their disabled theme colours here; the tooltip and
// highlight pairs keep the ones of the active table.
constexpr ThemePaletteCase kThemePaletteDisabledRoles[] = {
    {QPalette::Disabled, QPalette::WindowText, TC_DISABLED_TEXT},
    {QPalette::Disabled, QPalette::Text, TC_DISABLED_TEXT},
    {QPalette::Disabled, QPalette::ButtonText, TC_DISABLED_TEXT},
    {QPalette::Disabled, QPalette::PlaceholderText, TC_DISABLED_TEXT},
    {QPalette::Disabled, QPalette::ToolTipText, TC_TOOLTIP_TEXT},
    {QPalette::Disabled, QPalette::Base, TC_DISABLED_BASE},
    {QPalette::Disabled, QPalette::Button, TC_DISABLED_WINDOW},
    {QPalette::Disabled, QPalette::Window, TC_DISABLED_WINDOW},
    {QPalette::Disabled, QPalette::Light, TC_DISABLED_WINDOW},
    {QPalette::Disabled, QPalette::Midlight, TC_DISABLED_WINDOW},
    {QPalette::Disabled, QPalette::Mid, TC_DISABLED_WINDOW},
    {QPalette::Disabled, QPalette::Dark, TC_DISABLED_SHADOW},
    {QPalette::Disabled, QPalette::Shadow, TC_DISABLED_SHADOW},
    {QPalette::Disabled, QPalette::ToolTipBase, TC_TOOLTIP_BASE},
    {QPalette::Disabled, QPalette::Highlight, TC_HIGHLIGHT},
    {QPalette::Disabled, QPalette::HighlightedText, TC_HIGHLIGHTED_TEXT},
    {QPalette::Disabled, QPalette::BrightText, -1},
    {QPalette::Disabled, QPalette::AlternateBase, -1},
};

void ExpectThemePaletteRole(const CTheme& theme, const QPalette& palette, const ThemePaletteCase& c,
                            QPalette::ColorGroup group, const QColor& untouched)
{
    const QBrush& brush = palette.brush(group, c.role);
    // A negative role must not reach GetColor, which throws for it. Such a row expects the colour
    // that was set before the fill.
    if (c.themeRole < 0) {
        EXPECT_EQ(brush.color(), untouched) << "group " << group << " role " << c.role;
        return;
    }
    EXPECT_EQ(brush.color(), theme.GetColor(c.themeRole)) << "group " << group << " role " << c.role;
    // The colour alone would not tell a patterned or empty brush from a solid one.
    EXPECT_EQ(brush.style(), Qt::SolidPattern) << "group " << group << " role " << c.role;
}

TEST(ThemePaletteTest, EveryGroupAndRoleTakesItsThemeColour)
{
    const CLightTheme light;
    const CDarkTheme dark;
    const QColor untouched(0x12, 0x34, 0x56);
    // The casts give the braced list a single element type; pointers to two different classes
    // would not deduce one.
    for (const CTheme* theme : {static_cast<const CTheme*>(&light), static_cast<const CTheme*>(&dark)}) {
        QPalette palette;
        // Qt orders the groups Active, Disabled, Inactive, so this loop reaches all three.
        // Flooding them first keeps a colour of the platform's default palette from passing for
        // one set by the theme.
        for (int group = QPalette::Active; group <= QPalette::Inactive; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role), untouched);
        }
        theme->FillPalette(palette);
        for (const ThemePaletteCase& c : kThemePaletteActiveRoles) {
            ExpectThemePaletteRole(*theme, palette, c, QPalette::Active, untouched);
            // A window that loses the focus must keep its colours, hence the same rows.
            ExpectThemePaletteRole(*theme, palette, c, QPalette::Inactive, untouched);
        }
        for (const ThemePaletteCase& c : kThemePaletteDisabledRoles)
            ExpectThemePaletteRole(*theme, palette, c, QPalette::Disabled, untouched);
    }
}

// The two literals differ, so filling the disabled tooltip text from the disabled text role would
// give #777777 and fail the first check.
TEST(ThemePaletteTest, DisabledToolTipTextIsTheToolTipColourNotTheDisabledText)
{
    const CDarkTheme dark;
    QPalette palette;
    dark.FillPalette(palette);
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ToolTipText).name(), QStringLiteral("#3a3a3a"));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text).name(), QStringLiteral("#777777"));
}

} // namespace
} // namespace ov
