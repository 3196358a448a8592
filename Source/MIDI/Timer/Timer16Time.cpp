#include "MIDI/Timer/Timer16Engine.h"

#include <cstdint>

namespace ov {

// Products of hours of ticks and ticks per second overflow 32 bits, so the
// conversions compute in 64. Ticks per second are never 0 once the codes
// that set them have refused 0; a clock without them has no ticks at all.
LONG Timer16TicksToMs(LONG ticks)
{
    const Timer16Engine& engine = Timer16State();
    if (engine.ticksPerSecond == 0)
        return engine.msOrigin;
    const std::int64_t ms = (std::int64_t{ticks} - engine.tickOrigin) * 1000 / engine.ticksPerSecond;
    return static_cast<LONG>(ms + engine.msOrigin);
}

LONG Timer16MsToTicks(LONG ms)
{
    const Timer16Engine& engine = Timer16State();
    const std::int64_t ticks = ((std::int64_t{ms} - engine.msOrigin) * engine.ticksPerSecond + 500) / 1000;
    return static_cast<LONG>(ticks + engine.tickOrigin);
}

} // namespace ov
