#include "QtKit/Themes/ThemeColorSettings.h"

#include "QtKit/Themes/DarkTheme.h"
#include "QtKit/Themes/LightTheme.h"
#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

namespace {

constexpr bool kThemeColorLoadFromProfile = true;

struct ThemeColorDefault {
    int kind;
    COLORREF light;
    COLORREF dark;
};

// Light: white paper, blue sung lyric, the theme's text colour. Dark: the
// theme's base, amber sung lyric, the theme's text colour.
constexpr ThemeColorDefault kThemeColorDefaults[] = {
    {kColorSettingKaraokeBackground, 0x00FFFFFF, 0x001E1E1E},
    {kColorSettingKaraokeSung, 0x00C3740B, 0x0000C0FF},
    {kColorSettingKaraokeText, 0x003A393A, 0x00DDDDDD},
};

} // namespace

void DefineThemeColorSettings(IPropertiesOwner& owner)
{
    const CLightTheme light;
    const CDarkTheme dark;
    for (const ThemeColorDefault& colors : kThemeColorDefaults) {
        owner.DefineDword(light.GetColorSettingId(colors.kind), kThemeColorLoadFromProfile, colors.light);
        owner.DefineDword(dark.GetColorSettingId(colors.kind), kThemeColorLoadFromProfile, colors.dark);
    }
}

} // namespace ov
