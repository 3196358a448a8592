#pragma once

// Tick arithmetic of the MIDI model: products of ticks, tempos and
// divisions are formed in 64 bits and brought back into the 32-bit tick
// range here.

#include "Mac/MacMFC/WinTypes.h"

#include <algorithm>
#include <limits>

namespace ov {

inline LONG ClampToTicks(long long value)
{
    // LONG is 32 bits wide (the C long may be 64).
    return static_cast<LONG>(
        std::clamp<long long>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

} // namespace ov
