#include "Mac/MacMFC/Threads/MultimediaTimer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ov {

struct CMultimediaTimer::Control {
    enum State : int { kIdle, kRunning, kStopped };

    // Moves from idle to running; a stopped timer stays stopped.
    void SetRunning()
    {
        int expected = kIdle;
        state.compare_exchange_strong(expected, kRunning);
    }

    void SetStopped()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            state.store(kStopped);
        }
        wake.notify_all();
    }

    bool IsRunning() const { return state.load() == kRunning; }

    // Sleeps until the deadline or until the timer is stopped.
    void WaitUntil(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait_until(lock, deadline, [this] { return state.load() == kStopped; });
    }

    std::atomic<int> state{kIdle};
    std::mutex mutex;
    std::condition_variable wake;
};

CMultimediaTimerThread::CMultimediaTimerThread(CMultimediaTimer* pTimer)
    : m_pTimer(pTimer)
{
}

CMultimediaTimerThread::~CMultimediaTimerThread()
{
    Join();
}

void CMultimediaTimerThread::Run()
{
    // The timer may be deleted by its own procedure while the loop runs:
    // nothing of either object is touched once Start has returned.
    CMultimediaTimer* timer = m_pTimer;
    if (timer->HasThread()) {
        const UINT delay = timer->GetDelay();
        timer->Start(delay, delay);
    }
}

CMultimediaTimer::CMultimediaTimer()
    : m_control(std::make_shared<Control>())
{
}

CMultimediaTimer::~CMultimediaTimer()
{
    m_control->SetStopped();
    m_pThread.reset();
}

BOOL CMultimediaTimer::StartPeriodic(UINT nDelay, UINT, LPTIMECALLBACK pProcedure, DWORD_PTR dwUser, UINT fuEvent)
{
    if (fuEvent != TIME_PERIODIC || m_pThread != nullptr)
        return FALSE;
    m_pProcedure = pProcedure;
    m_dwUser = dwUser;
    m_nDelay = nDelay;
    // Running before the thread exists: a stop from now on holds.
    m_control->SetRunning();
    m_pThread = std::make_unique<CMultimediaTimerThread>(this);
    try {
        m_pThread->Start();
    } catch (...) {
        m_pThread.reset();
        throw;
    }
    return TRUE;
}

BOOL CMultimediaTimer::Start(UINT nInitialDelay, UINT nPeriod)
{
    const std::shared_ptr<Control> control = m_control;
    control->SetRunning();
    control->WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(nInitialDelay));
    while (control->IsRunning()) {
        Fire();
        control->WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(nPeriod));
    }
    return TRUE;
}

BOOL CMultimediaTimer::Stop()
{
    m_control->SetStopped();
    return TRUE;
}

void CMultimediaTimer::Fire()
{
    if (m_pProcedure != nullptr)
        m_pProcedure(reinterpret_cast<UINT_PTR>(this), 0, m_dwUser, 0, 0);
}

bool CMultimediaTimer::IsRunning() const
{
    return m_control->IsRunning();
}

} // namespace ov
