#include "ApplicationProperties.h"

#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "QtKit/OVMiniConsole.h"
#include "QtKit/PaletteSelectorDlg.h"
#include "QtKit/ThemeColorSettings.h"
#include "Resources/PropertiesOwner.h"
#include "UI/tools/FolderPaths.h"

namespace ov {

void RegisterApplicationOptions(IPropertiesOwner& owner)
{
    owner.BeginOptionDefinitions(true);
    owner.DefineBool(kOptionIntegrationMarker, true, true);
    owner.DefineBool(kOptionCenterMusicOnPage, true, true);
    owner.DefineInt(kOptionMidiWritingFormat, true, 1);
    owner.DefineBool(kOptionAskMidiWritingFormat, true, true);
    owner.DefineBool(kOptionNoMiniConsoleForNew, true, false);
    DefineThemeColorSettings(owner);
}

void RegisterApplicationPropertiesExtra(IPropertiesOwner& owner)
{
    owner.BeginValueDefinitions(true);
    owner.DefineInt(kSettingRunCounter, true, 0);
    owner.DefineDword(kSettingScannerFlags, true, 0x196);
    const CString documents = GetStandardFolder(kDocumentsFolder);
    owner.DefineString(kSettingLastScoreFile, true, CString(), false);
    owner.DefineString(kSettingLastScoreFolder, true, documents, true);
    owner.DefineString(kSettingLastMidiFolder, true, documents, true);
    owner.DefineString(kSettingLastImageFolder, true, documents, true);
    owner.DefineInt(kSettingTypedOpenKind, true, 0);
    owner.DefineBinary(kSettingMainWindowPlacement, true, {});
    owner.DefineBool(kSettingMdiTabbed, true, false);
    owner.DefineInt(kSettingMdiArrangement, true, kMdiColumns);
    owner.DefineBinary(kSettingMiniConsoleGeometry, true, {});
    owner.DefineBool(kSettingMiniConsoleShown, true, false);
    owner.DefineBinary(kSettingPaletteSelectorGeometry, true, {});
}

} // namespace ov
