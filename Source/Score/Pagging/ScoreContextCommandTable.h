#pragma once

// The score view's commands that the editing controller carries out on its
// own: each command id with the context operation it runs. The score view
// registers one entry per row and repaints every view of the document after
// the operation; commands that need more of the view (the stem-direction
// fallback of "Flip selected stems", page navigation) keep handlers of
// their own there.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class ScoreContext;

struct SScoreContextCommand {
    UINT id;
    void (*run)(ScoreContext& context);
};

// One row per command id, in no particular order.
const std::vector<SScoreContextCommand>& GetScoreContextCommands();

} // namespace ov
