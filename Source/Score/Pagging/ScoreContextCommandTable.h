#pragma once

// The score view's commands that the editing controller carries out on its
// own: each command id with the context operation it runs and the tests
// that enable and check its menu entry and button. The score view
// registers one entry per row and repaints every view of the document after
// the operation; commands that need more of the view (the stem-direction
// fallback of "Flip selected stems", page navigation and its scrolling, the
// context-menu point of the ossia and staff-property commands, the page
// setup's preview, the score layout after a system insertion) keep
// handlers of their own there.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class ScoreContext;

struct SScoreContextCommand {
    UINT id;
    void (*run)(ScoreContext& context);
    // Whether the command is enabled; none: always.
    bool (*enabled)(ScoreContext& context) = nullptr;
    // Whether its entry is checked; none: never.
    bool (*checked)(ScoreContext& context) = nullptr;
};

// One row per command id, in no particular order.
const std::vector<SScoreContextCommand>& GetScoreContextCommands();
// The row of the id, or none.
const SScoreContextCommand* FindScoreContextCommand(UINT id);

// The factor of the "Normalize velocity by n%" (33140 to 33143) and
// "Normalize tempo by n%" (33144 to 33147) commands: 0.2 to 0.8.
double NormalizeVelocityFactor(UINT id);
double NormalizeTempoFactor(UINT id);

} // namespace ov
