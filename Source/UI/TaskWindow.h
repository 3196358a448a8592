#pragma once

// The Task Window on screen (CTaskDlg, the program's start panel), as the
// windows that end it when work starts elsewhere see it: the MIDI overview,
// the score view, the opening of a file. At most one is on screen. It stands
// on the windows' floor (scripts/check-includes), the Task Window's dialog in
// the shell above it. GUI thread only.

namespace ov {

class CDialog;

// The Task Window on screen, or null.
CDialog* GetTaskWindowOnScreen();
// The Task Window's dialog records itself when its initialisation succeeded
// and clears the record (null) when it ends or goes.
void SetTaskWindowOnScreen(CDialog* window);

// Closes the Task Window when one is on screen (its dialog ends as
// cancelled); nothing otherwise. Called when work starts elsewhere, such as
// opening a file by name, and by the window's own close button.
void CloseTaskWindow();

} // namespace ov
