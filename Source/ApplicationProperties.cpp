#include "ApplicationProperties.h"

#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "QtKit/OVMiniConsole.h"
#include "QtKit/PaletteSelectorDlg.h"
#include "QtKit/ThemeColorSettings.h"
#include "Resources/PropertiesOwner.h"

namespace ov {

void RegisterApplicationOptions(IPropertiesOwner& owner)
{
    owner.BeginOptionDefinitions(true);
    owner.DefineBool(kOptionIntegrationMarker, true, true);
    DefineThemeColorSettings(owner);
}

void RegisterApplicationPropertiesExtra(IPropertiesOwner& owner)
{
    owner.BeginValueDefinitions(true);
    owner.DefineInt(kSettingRunCounter, true, 0);
    owner.DefineDword(kSettingScannerFlags, true, 0x196);
    owner.DefineBinary(kSettingMainWindowPlacement, true, {});
    owner.DefineBool(kSettingMdiTabbed, true, false);
    owner.DefineInt(kSettingMdiArrangement, true, kMdiColumns);
    owner.DefineBinary(kSettingMiniConsoleGeometry, true, {});
    owner.DefineBool(kSettingMiniConsoleShown, true, false);
    owner.DefineBinary(kSettingPaletteSelectorGeometry, true, {});
}

} // namespace ov
