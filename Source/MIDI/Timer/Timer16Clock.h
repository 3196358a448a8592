#pragma once

// The time source and the ticker of the Timer16 engine: milliseconds of a
// monotonic clock, and a periodic timer whose thread runs the engine's
// tick. The default is the multimedia clock and timer (timeGetTime,
// timeSetEvent); tests install a clock of their own and call the tick
// themselves, so no timing test waits. In external-clock mode the engine
// reads its MIDI clock counter instead of Now().

#include "Mac/MacMFC/Threads/MultimediaTimer.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class ITimer16Clock {
public:
    virtual ~ITimer16Clock() = default;

    // Milliseconds, wrapping at 32 bits. Any thread.
    virtual DWORD Now() = 0;
    // Calls the procedure with the returned id every period ms on a thread
    // of its own; 0 when no timer starts.
    virtual UINT_PTR StartPeriodic(UINT period, LPTIMECALLBACK procedure) = 0;
    // Stops the timer, waiting for a running call of its procedure.
    virtual void StopPeriodic(UINT_PTR timer) = 0;
};

// Installs the clock the engine uses from now on (null: the default). The
// caller keeps it alive while installed; set it while no timer runs.
void SetTimer16Clock(ITimer16Clock* clock);
ITimer16Clock& Timer16Clock();

} // namespace ov
