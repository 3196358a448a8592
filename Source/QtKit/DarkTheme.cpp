#include "QtKit/DarkTheme.h"

namespace ov {

namespace {

// Roles 0 to 22, in role order.
constexpr const char* kDarkColors[TC_HIGHLIGHT] = {
    "#1e1e1e", "#dddddd", "#dddddd", "#777777", "#3a3a3a", "#757575", "#494949", "#dddddd",
    "#424242", "#dddddd", "#777777", "#494949", "#3a3a3a", "#525252", "#2e2e2e", "#525252",
    "#212121", "#0b74c3", "#303030", "#303030", "#4f4f4f", "#ffffc0", "#3a3a3a",
};

// The first dark column; the dark images follow the light ones.
constexpr int kDarkColumns = 4;

} // namespace

CDarkTheme::CDarkTheme()
{
    SetColors(kDarkColors);
}

int CDarkTheme::GetStateIndex(const int& nState) const
{
    return kDarkColumns + (nState >= kStateMouseOver && nState <= kStateDisabled ? nState : 0);
}

} // namespace ov
