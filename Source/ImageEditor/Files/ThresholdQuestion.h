#pragma once

// AskThresholdLevel: the question a grey page's reading asks the user, the
// grey level below which its pixels become black. Its body is the editing
// dialogs' Thresholding dialog (ImageEditor/Editing/ThresholdDlg.cpp).

namespace ov {

// The level the user confirms for a grey page whose computed threshold is
// `level`: the dialog with its description and without the check box; the
// given level unless the user ends it with OK. Any thread: off the GUI
// thread the dialog runs on the GUI thread through a posted task while the
// caller waits (the given level when that cannot be).
int AskThresholdLevel(int level);

} // namespace ov
