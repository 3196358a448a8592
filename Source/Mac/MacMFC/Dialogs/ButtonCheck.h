#pragma once

// Checking and clearing buttons in code, as data exchange and the settings
// dialog do. GUI thread only.

class QAbstractButton;

namespace ov {

// Checks or clears the button with the signals of it and of the buttons its
// change may clear (those of its group, or its auto-exclusive siblings)
// blocked, so the change never looks like the user's. Unlike a plain
// setChecked(false), it also clears the checked button of an exclusive
// group, leaving the group without a checked button.
void AfxSetButtonChecked(QAbstractButton* button, bool checked);

} // namespace ov
