#pragma once

// The application's two settings schemas as data: the option set (the
// Properties dialog's pages, groups, items and controls) and the value set
// (what the program remembers between runs). Both are defined with the
// persist-on-change flag; RegisterApplicationProperties and
// RegisterApplicationPropertiesExtra run them.

#include "Settings/SettingStep.h"

namespace ov {

// The option set's pages, in order: "User Interface", "Page Type &
// Printing", "Units & zoom", "Color settings", "Midi", "Autosave",
// "Notifications", "Scanning", "MP3 Export", "Dynamics" (the themes' colour
// options come first, on no page).
const SettingSteps& ApplicationOptionSteps();

// The value set's items, in order.
const SettingSteps& ApplicationValueSteps();

} // namespace ov
