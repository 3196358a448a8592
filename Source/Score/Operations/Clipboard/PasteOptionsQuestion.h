#pragma once

// AskPasteOptions: the question a paste of whole bars at a barline asks the
// user, how the bars go in (merged, inserted before or after the barline, or
// replacing the bars there). Its body is the Paste options dialog
// (Dialogs/DialogPaste.cpp), so that the clipboard includes no dialog.

namespace ov {

class CScoreClipboard;

// Runs the dialog modally over the clipboard's options, which every click
// changes at once; true when the user ends it with OK, false on Cancel,
// which puts the options and the show flag back. GUI thread only.
bool AskPasteOptions(CScoreClipboard& clipboard);

} // namespace ov
