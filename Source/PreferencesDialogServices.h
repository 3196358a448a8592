#pragma once

// The program's part in the Properties dialog: its pages, the dialog
// itself and what the dialog asks of the program (the language manager,
// bringing the active document up to date after a commit, the integration
// marker). Called once while the program starts, GUI thread.

namespace ov {

class COrvella4App;

void InstallPreferencesDialog(COrvella4App& app);

} // namespace ov
