#pragma once

// CMacTimer: the base of the two timer kinds that stand in for the Win32
// timers: the multimedia timer (a thread of its own per timer) and the
// window timer (ticks delivered to a window on the GUI thread).

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMacTimer {
public:
    CMacTimer() = default;
    virtual ~CMacTimer() = default;

    CMacTimer(const CMacTimer&) = delete;
    CMacTimer& operator=(const CMacTimer&) = delete;

    // Starts ticking: the first tick after nInitialDelay milliseconds, then
    // one every nPeriod milliseconds.
    virtual BOOL Start(UINT nInitialDelay, UINT nPeriod) = 0;
    // Stops ticking; no tick starts after it.
    virtual BOOL Stop() = 0;
    // One tick.
    virtual void Fire() = 0;
};

} // namespace ov
