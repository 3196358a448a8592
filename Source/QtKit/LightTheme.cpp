/*
 * Hands the theme its fixed colour table and maps a control's state to an index.
 */
#include "QtKit/LightTheme.h"

namespace ov {

namespace {

// Roles 0 to 22, in role order.
constexpr const char* kLightColors[TC_HIGHLIGHT] = {
    "#ffffff", "#3a393a", "#ffffff", "#939393", "#ececec", "#cccccc", "#0b74c3", "#ececec",
    "#1f5074", "#0b74c3", "#78a5d6", "#ffffff", "#ececec", "#d3d3d3", "#cccccc", "#b3b3b3",
    "#0b74c3", "#0b74c3", "#ececec", "#ececec", "#3a393a", "#ffffc0", "#3a3a3a",
};

} // namespace

CLightTheme::CLightTheme()
{
    SetColors(kLightColors);
}

int CLightTheme::GetStateIndex(const int& nState) const
{
    // States from kStateMouseOver to kStateDisabled are their own index; a number outside that
    // range falls back to 0.
    return nState >= kStateMouseOver && nState <= kStateDisabled ? nState : 0;
}

} // namespace ov
