#pragma once

// The program's own settings schema: the items of the application object's
// settings sets, defined once at start-up before any window reads them.

namespace ov {

class IPropertiesOwner;

// Main-window values of the application's value set.
constexpr unsigned kSettingMainWindowPlacement = 8346;

// Begins the owner's option set (persisting on change) and defines the
// options of the themes' colour choices.
void RegisterApplicationOptions(IPropertiesOwner& owner);

// Begins the owner's value set (persisting on change) and defines the
// internal values the program remembers between runs: the main window's
// placement, the tabbed view of the MDI area, the arrangement of its
// document windows and the geometry of the tool windows (the symbol
// selector, the mini console).
void RegisterApplicationPropertiesExtra(IPropertiesOwner& owner);

} // namespace ov
