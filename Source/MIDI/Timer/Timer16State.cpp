#include "MIDI/Timer/Timer16Engine.h"

namespace ov {

// One engine per process.
Timer16Engine& Timer16State()
{
    static Timer16Engine engine;
    return engine;
}

Timer16Procedures& Timer16Procs()
{
    static Timer16Procedures procedures;
    return procedures;
}

} // namespace ov
