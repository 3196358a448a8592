#include "ApplicationProperties.h"

#include "Mac/MacMFC/MdiKitServices.h"
#include "Resources/PropertiesOwner.h"

namespace ov {

void RegisterApplicationPropertiesExtra(IPropertiesOwner& owner)
{
    owner.BeginValueDefinitions(true);
    owner.DefineBinary(kSettingMainWindowPlacement, true, {});
    owner.DefineBool(kSettingMdiTabbed, true, false);
    owner.DefineInt(kSettingMdiArrangement, true, kMdiColumns);
}

} // namespace ov
