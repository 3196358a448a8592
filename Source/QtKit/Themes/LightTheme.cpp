/*
 * Supplies the light look: the constructor hands its colours to the base theme, and the overrides
 * map a state or kind to a slider bitmap, an icon column or an option id.
 */
#include "QtKit/Themes/LightTheme.h"

#include "QtKit/Themes/SliderBitmaps.h"

namespace ov {

namespace {

// Roles 0 to 22, in role order.
constexpr const char* kLightColors[TC_HIGHLIGHT] = {
    "#ffffff", "#3a393a", "#ffffff", "#939393", "#ececec", "#cccccc", "#0b74c3", "#ececec",
    "#1f5074", "#0b74c3", "#78a5d6", "#ffffff", "#ececec", "#d3d3d3", "#cccccc", "#b3b3b3",
    "#0b74c3", "#0b74c3", "#ececec", "#ececec", "#3a393a", "#ffffc0", "#3a3a3a",
};

// The karaoke colour options of the light theme, by kind.
constexpr UINT kLightColorSettingIds[] = {1445, 1446, 1447};

} // namespace

CLightTheme::CLightTheme()
{
    SetColors(kLightColors);
}

UINT CLightTheme::GetSliderBitmapId(int nID, const int& nState) const
{
    // Built once, on the first call, and shared by later ones. Each row pairs a control id with
    // six bitmap ids.
    static const SliderBitmapTable table = {
        {1175, {668, 669, 670, 671, 64249, 672}},
        {64712, {64717, 64718, 64713, 64714, 64716, 64715}},
        {647969, {761, 761, 670, 671, 64249, 672}},
    };
    return FindSliderBitmapId(table, nID, nState);
}

int CLightTheme::GetStateIndex(const int& nState) const
{
    // State 2 gives column 2, while 7 or -1 gives column 0.
    return nState >= kStateMouseOver && nState <= kStateDisabled ? nState : 0;
}

UINT CLightTheme::GetColorSettingId(const int& nKind) const
{
    // The range check also guards the array index; an unknown kind gets the background's option.
    return nKind >= kColorSettingKaraokeSung && nKind <= kColorSettingKaraokeText
               ? kLightColorSettingIds[nKind]
               : kLightColorSettingIds[kColorSettingKaraokeBackground];
}

} // namespace ov
