/*
 * Keeps one atomic pointer to the engine's clock and hands out the installed clock, or a static
 * wrapper over the multimedia timer calls while the pointer is null.
 */
#include "MIDI/Timer/Timer16Clock.h"

#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <atomic>

namespace ov {

namespace {

class MultimediaClock : public ITimer16Clock {
public:
    DWORD Now() override { return timeGetTime(); }
    UINT_PTR StartPeriodic(UINT period, LPTIMECALLBACK procedure) override
    {
        // TIME_PERIODIC keeps the procedure firing until timeKillEvent gets the id returned here.
        return timeSetEvent(period, 0, procedure, 0, TIME_PERIODIC);
    }
    void StopPeriodic(UINT_PTR timer) override { timeKillEvent(timer); }
};

MultimediaClock g_multimediaClock;
// Read by the timer thread's tick; installed on the GUI thread.
std::atomic<ITimer16Clock*> g_clock{nullptr};

} // namespace

void SetTimer16Clock(ITimer16Clock* clock)
{
    g_clock.store(clock);
}

ITimer16Clock& Timer16Clock()
{
    ITimer16Clock* clock = g_clock.load();
    return clock != nullptr ? *clock : g_multimediaClock;
}

} // namespace ov
