#pragma once

// Whether a block rest is a whole or a half rest.

#include "Score/Chunks/Durations/DurationCode.h"

namespace ov {

// A block rest hangs from the line above it (a whole rest) or sits on the
// line below it (a half rest): the block that holds to the line below more
// firmly than to the line above is a half rest, the one that holds to the
// line above more firmly a whole rest. `above` and `below` are how firmly it
// holds to each, in the caller's measure; `tie` is the kind when they are
// alike.
EDurationCode BlockRestKind(int above, int below, EDurationCode tie);

} // namespace ov
