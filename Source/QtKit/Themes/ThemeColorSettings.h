#pragma once

// The options that hold the themes' colour choices (CTheme::GetColorSetting):
// the karaoke view's background, sung lyric and lyric text, for the light
// and the dark theme, as Windows colour values.

namespace ov {

class IPropertiesOwner;

// Defines the six unsigned options, loaded from the profile, in the owner's
// option set, whose definitions the caller has begun. Their defaults keep
// background, sung lyric and text apart in each theme.
void DefineThemeColorSettings(IPropertiesOwner& owner);

} // namespace ov
