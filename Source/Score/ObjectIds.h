#pragma once

// Object ids of a score: every object of one score takes its id from one
// counter, the document's, or the score's own while it has no document (a
// score a worker thread builds, a copy for the clipboard), so ids never
// repeat within a score. Grids, recorders, loaders and span pieces all
// advance it through NextObjectId.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// Advances the counter by one and answers the new value, as one atomic
// step: a worker thread and the GUI thread drawing from the same counter
// never get the same id. Unsigned, so the counter wraps instead of
// overflowing.
DWORD NextObjectId(LONG& counter);

} // namespace ov
