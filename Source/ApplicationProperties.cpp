/*
 * Fills an owner with the application's two settings sets, the options and the remembered values,
 * by running step tables through the schema. Both passes share one callback for the text defaults
 * that are known only at run time, such as folder paths. Each pass first begins its set, so the
 * definitions after that call belong to it.
 */
#include "ApplicationProperties.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Settings/ApplicationSettingTables.h"
#include "Settings/DocumentSettings.h"
#include "Settings/SettingSchema.h"
#include "QtKit/FolderPaths.h"

namespace ov {

namespace {

constexpr UINT kApplicationOptionsTitle = 54017;
constexpr UINT kSampleFilesFolderName = 63539;

CString ApplicationDefaultText(ESettingDefault source, UINT id)
{
    switch (source) {
    case ESettingDefault::kDocumentsFolder:
        return GetStandardFolder(kDocumentsFolder);
    case ESettingDefault::kSampleFilesFolder:
        return GetStandardFolderPath(kDocumentsFolder, LoadResString(kSampleFilesFolderName));
    case ESettingDefault::kPlugIn: {
        // The pair holds the library's default first; an id other than the library's gets the
        // second.
        const std::pair<CString, CString> defaults = GetDefaultVstPlugins();
        return id == kVstPluginsLibraryId ? defaults.first : defaults.second;
    }
    case ESettingDefault::kGiven:
        break;
    }
    return CString();
}

} // namespace

void RegisterApplicationProperties(IPropertiesOwner& owner)
{
    owner.BeginOptionDefinitions(true);
    owner.SetOptionsTitle(LoadResString(kApplicationOptionsTitle));
    DefineSettingSteps(owner, ApplicationOptionSteps(), &ApplicationDefaultText);
    DefineDocumentSettings(owner);
}

void RegisterApplicationPropertiesExtra(IPropertiesOwner& owner)
{
    owner.BeginValueDefinitions(true);
    DefineSettingSteps(owner, ApplicationValueSteps(), &ApplicationDefaultText);
}

} // namespace ov
