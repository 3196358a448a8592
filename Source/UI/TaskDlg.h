#pragma once

// The Task Window, the program's start panel. GUI thread only.

namespace ov {

// Closes the Task Window when one is on screen (its dialog ends as
// cancelled); nothing otherwise. Called when work starts elsewhere, such as
// opening a file by name.
void CloseTaskWindow();

} // namespace ov
