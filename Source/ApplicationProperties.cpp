#include "ApplicationProperties.h"

#include "Mac/MacMFC/MdiKitServices.h"
#include "QtKit/OVMiniConsole.h"
#include "QtKit/PaletteSelectorDlg.h"
#include "QtKit/ThemeColorSettings.h"
#include "Resources/PropertiesOwner.h"

namespace ov {

void RegisterApplicationOptions(IPropertiesOwner& owner)
{
    owner.BeginOptionDefinitions(true);
    DefineThemeColorSettings(owner);
}

void RegisterApplicationPropertiesExtra(IPropertiesOwner& owner)
{
    owner.BeginValueDefinitions(true);
    owner.DefineBinary(kSettingMainWindowPlacement, true, {});
    owner.DefineBool(kSettingMdiTabbed, true, false);
    owner.DefineInt(kSettingMdiArrangement, true, kMdiColumns);
    owner.DefineBinary(kSettingMiniConsoleGeometry, true, {});
    owner.DefineBinary(kSettingPaletteSelectorGeometry, true, {});
}

} // namespace ov
