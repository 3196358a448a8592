// Filling the application palette from the theme.

#include "QtKit/Themes/Theme.h"

#include <QtGui/QBrush>
#include <QtGui/QPalette>

#include <initializer_list>

namespace ov {

namespace {

// Gives one colour to several roles of one group; roles not listed keep their brush.
void SetThemeRoles(QPalette& palette, QPalette::ColorGroup group,
                   std::initializer_list<QPalette::ColorRole> roles, const QColor& color)
{
    for (const QPalette::ColorRole role : roles)
        palette.setBrush(group, role, QBrush(color, Qt::SolidPattern));
}

} // namespace

// Works group by group because the disabled look has colours of its own. GetColor throws for an
// undefined role, so the theme needs its colours set first, or the palette is left partly filled.
void CTheme::FillPalette(QPalette& palette) const
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        SetThemeRoles(palette, group, {QPalette::Base}, GetColor(TC_BASE));
        SetThemeRoles(palette, group, {QPalette::Window, QPalette::Button}, GetColor(TC_WINDOW));
        SetThemeRoles(palette, group,
                      {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText},
                      GetColor(TC_TEXT));
        // With these three in the window colour, bevels drawn from them merge with the window,
        // which leaves Dark and Shadow to mark the edges.
        SetThemeRoles(palette, group, {QPalette::Light, QPalette::Midlight, QPalette::Mid}, GetColor(TC_WINDOW));
        SetThemeRoles(palette, group, {QPalette::Dark, QPalette::Shadow}, GetColor(TC_SHADOW));
    }
    // The loop at the end covers Disabled as well, so the ToolTipText set here is replaced by
    // TC_TOOLTIP_TEXT.
    SetThemeRoles(palette, QPalette::Disabled,
                  {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                   QPalette::PlaceholderText},
                  GetColor(TC_DISABLED_TEXT));
    SetThemeRoles(palette, QPalette::Disabled, {QPalette::Base}, GetColor(TC_DISABLED_BASE));
    SetThemeRoles(palette, QPalette::Disabled,
                  {QPalette::Button, QPalette::Window, QPalette::Light, QPalette::Midlight, QPalette::Mid},
                  GetColor(TC_DISABLED_WINDOW));
    SetThemeRoles(palette, QPalette::Disabled, {QPalette::Dark, QPalette::Shadow}, GetColor(TC_DISABLED_SHADOW));
    // These look the same in the three groups, so a selection keeps its colours when its window
    // turns inactive or its widget is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        SetThemeRoles(palette, group, {QPalette::ToolTipBase}, GetColor(TC_TOOLTIP_BASE));
        SetThemeRoles(palette, group, {QPalette::ToolTipText}, GetColor(TC_TOOLTIP_TEXT));
        SetThemeRoles(palette, group, {QPalette::Highlight}, GetColor(TC_HIGHLIGHT));
        SetThemeRoles(palette, group, {QPalette::HighlightedText}, GetColor(TC_HIGHLIGHTED_TEXT));
    }
}

} // namespace ov
