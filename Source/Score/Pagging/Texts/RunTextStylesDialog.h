#pragma once

// RunTextStylesDialog: the text-style dialog run for a score. The dialog
// edits a copy of the score's style table; on OK the result becomes one
// transaction "Change text styles": the texts of every deleted style go back
// to style 0, the score's table is exchanged for the edited one, and the
// selected texts take the current style. The score view runs it with style
// 0, unlocked; the in-place text editor with the edited text's style,
// locked. The dialog runs through the dialogs seam, the program's unless
// another is given. GUI thread only.

#include "Score/Pagging/Properties/ScoreDialogs.h"

namespace ov {

class COperationRecorder;
class CScore;

// The current style's index in the score's table after OK, -1 after Cancel
// (the score unchanged).
int RunTextStylesDialog(CScore& score, COperationRecorder& recorder, int style, bool locked,
                        IScoreDialogs& dialogs = GetScoreDialogs());

} // namespace ov
