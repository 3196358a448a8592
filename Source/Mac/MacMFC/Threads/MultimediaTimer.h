#pragma once

// CMultimediaTimer: the Win32 multimedia timer. Each timer has a thread of
// its own that calls the timer procedure periodically; the waits between
// ticks sleep until absolute deadlines of the monotonic clock (they never
// spin and hold no lock). The next deadline is taken after the procedure
// returns, so the procedure's own time adds to the period; late ticks are
// neither caught up nor skipped.
//
// Threads: StartPeriodic, Stop and the destructor are called by the timer's
// owner; the procedure runs on the timer's thread and must protect what it
// shares. A stop that comes before the thread has begun its loop holds. The
// destructor returns only after the last call of the procedure has ended
// (at most about one period plus one call when it has to wait for a wait;
// it wakes the wait, so it is usually at once); the procedure may also
// delete its own timer.

#include "Mac/MacMFC/Threads/MacThread.h"
#include "Mac/MacMFC/Threads/MacTimer.h"

#include <memory>

namespace ov {

// The timer procedure: called with the timer (as its id), message 0, the
// user value and two zero words.
using LPTIMECALLBACK = void (*)(UINT_PTR uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

// Event types of timeSetEvent; only periodic timers are provided.
constexpr UINT TIME_ONESHOT = 0;
constexpr UINT TIME_PERIODIC = 1;

class CMultimediaTimer;

// The thread of one multimedia timer: its body runs the timer's loop.
class CMultimediaTimerThread : public CMacThread {
public:
    explicit CMultimediaTimerThread(CMultimediaTimer* pTimer);
    ~CMultimediaTimerThread() override;

protected:
    void Run() override;

private:
    CMultimediaTimer* m_pTimer;
};

class CMultimediaTimer : public CMacTimer {
public:
    CMultimediaTimer();
    // Stops the timer and waits for its thread (see above).
    ~CMultimediaTimer() override;

    // Starts the timer's thread, which calls the procedure every nDelay
    // milliseconds, the first time after nDelay. Only TIME_PERIODIC is
    // accepted: another event type, or a timer that was started before,
    // gives FALSE and starts nothing. The resolution is not used. A thread
    // that cannot be created raises std::system_error.
    BOOL StartPeriodic(UINT nDelay, UINT nResolution, LPTIMECALLBACK pProcedure, DWORD_PTR dwUser, UINT fuEvent);

    // The timing loop, on the timer's thread: waits nInitialDelay ms, then
    // fires and waits nPeriod ms after each tick until the timer is
    // stopped; TRUE. A timer stopped before the loop begins returns at once.
    BOOL Start(UINT nInitialDelay, UINT nPeriod) override;
    // Ends the loop after its current wait or tick; TRUE. Any thread.
    BOOL Stop() override;
    // Calls the procedure, when there is one.
    void Fire() override;

    UINT GetDelay() const { return m_nDelay; }
    bool HasThread() const { return m_pThread != nullptr; }
    bool IsRunning() const;

private:
    // The running state and the wake-up of the waits. The loop keeps its
    // own reference, so a procedure that deletes its timer leaves the loop
    // something valid to test.
    struct Control;

    std::unique_ptr<CMultimediaTimerThread> m_pThread;
    LPTIMECALLBACK m_pProcedure = nullptr;
    DWORD_PTR m_dwUser = 0;
    UINT m_nDelay = 0;
    std::shared_ptr<Control> m_control;
};

} // namespace ov
