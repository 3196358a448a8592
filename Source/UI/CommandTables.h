#pragma once

// The command tables of the program: every class that answers menu,
// tool-bar and shortcut commands registers its handler entries through its
// command-table function. The registry runs them once, when it is first
// built. GUI thread only.

namespace ov {

class ICommandActions;

// Runs the command-table functions in their fixed order (framework classes
// before the program's own, so that within one target kind the program's
// entries come first).
void RunCommandTables(ICommandActions& actions);

} // namespace ov
