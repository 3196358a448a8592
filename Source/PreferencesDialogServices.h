#pragma once

// The program's part in the Properties dialog: its pages, the dialog
// itself and what the dialog asks of the program (the language manager,
// bringing the active document up to date after a commit, the integration
// marker). Called once while the program starts, GUI thread.

#include "Dialogs/Properties/PropertiesDialogServices.h"

namespace ov {

class COrvella4App;
class IPropertiesOwner;
class LanguageManager;

// The services over the language manager and the program's options (both
// outlive the services).
SPropertiesDialogServices MakePreferencesDialogServices(LanguageManager& languages, const IPropertiesOwner& options);

// Registers the pages and the dialog and installs the services.
void InstallPreferencesDialog(COrvella4App& app);

} // namespace ov
