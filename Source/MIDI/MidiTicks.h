#pragma once

// Tick arithmetic of the MIDI model: products of ticks, tempos and
// divisions are formed in 64 bits and brought back into the 32-bit tick
// range here.

#include "Mac/MacMFC/WinTypes.h"

#include <algorithm>
#include <climits>

namespace ov {

inline LONG ClampToTicks(long long value)
{
    return static_cast<LONG>(std::clamp<long long>(value, LONG_MIN, LONG_MAX));
}

} // namespace ov
