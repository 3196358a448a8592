#pragma once

// The start-up offers (the user guide, the keyboard-shortcut map) switched
// off in the profile before a start-up, so that a case meets only the boxes
// it expects. Defines the application's value set; start-up defines it
// again and reads the stored values back.

#include "ApplicationProperties.h"
#include "Resources/PropertiesOwner.h"

namespace ov::test {

inline void SwitchOffStartupOffers(IPropertiesOwner& app)
{
    RegisterApplicationPropertiesExtra(app);
    app.SetBool(kSettingOfferUserGuide, false);
    app.SetBool(kSettingOfferShortcutMap, false);
}

} // namespace ov::test
