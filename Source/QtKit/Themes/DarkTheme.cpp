#include "QtKit/Themes/DarkTheme.h"

#include "QtKit/Themes/SliderBitmaps.h"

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

// The karaoke colour options of the dark theme, by kind.
constexpr UINT kDarkColorSettingIds[] = {8385, 8386, 8387};

} // namespace

CDarkTheme::CDarkTheme()
{
    SetColors(kDarkColors);
}

UINT CDarkTheme::GetSliderBitmapId(int nID, const int& nState) const
{
    static const SliderBitmapTable table = {
        {1175, {647952, 647953, 647942, 647944, 647943, 647945}},
        {64712, {647950, 647951, 647946, 647949, 647947, 647948}},
        {647969, {647941, 647941, 647942, 647944, 647943, 647945}},
    };
    return FindSliderBitmapId(table, nID, nState);
}

int CDarkTheme::GetStateIndex(const int& nState) const
{
    return kDarkColumns + (nState >= kStateMouseOver && nState <= kStateDisabled ? nState : 0);
}

UINT CDarkTheme::GetColorSettingId(const int& nKind) const
{
    return nKind >= kColorSettingKaraokeSung && nKind <= kColorSettingKaraokeText
               ? kDarkColorSettingIds[nKind]
               : kDarkColorSettingIds[kColorSettingKaraokeBackground];
}

} // namespace ov
