/*
 * Turns frequent multimedia timer ticks into block requests. Initialize reads the device limits
 * that Start checks the period against; Start raises the clock's resolution and sets the periodic
 * event, whose callback finds the object through the user pointer; Stop undoes both.
 */
#include "MIDI/NativeSounds/Vst/PlayerEngineTimer.h"

#include "MIDI/NativeSounds/Vst/PlayerEngine.h"
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <algorithm>

namespace ov {

namespace {

void PlayerEngineTimerProc(UINT_PTR /*id*/, UINT /*message*/, DWORD_PTR user, DWORD_PTR /*dw1*/, DWORD_PTR /*dw2*/)
{
    if (auto* timer = reinterpret_cast<CPlayerEngineTimer*>(user))
        timer->OnTimer();
}

} // namespace

bool CPlayerEngineTimer::Initialize(CPlayerEngine* engine)
{
    m_pEngine = engine;
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR)
        return false;
    m_minimumPeriod = caps.wPeriodMin;
    m_maximumPeriod = caps.wPeriodMax;
    m_period = 0;
    m_carry = 0;
    m_baseTime = 0;
    m_lastTick = 0;
    m_tickDelay = 0;
    return true;
}

bool CPlayerEngineTimer::Start(std::uint32_t period)
{
    if (period < m_minimumPeriod || m_timerId != 0)
        return false;
    m_tickDelay = std::max(period / 10, m_minimumPeriod);
    if (timeBeginPeriod(period) != TIMERR_NOERROR)
        return false;
    m_period = period;
    m_lastTick = timeGetTime();
    m_carry = 0;
    // A period of 20 with a minimum of 1 ticks every 2 ms at resolution 1. A tick of 1 would halve
    // to 0, hence the floor.
    const UINT resolution = m_tickDelay <= 1 ? 1 : m_tickDelay / 2;
    m_timerId = timeSetEvent(m_tickDelay, resolution, &PlayerEngineTimerProc, reinterpret_cast<DWORD_PTR>(this),
                             TIME_PERIODIC);
    if (m_timerId != 0)
        return true;
    Stop();
    return false;
}

bool CPlayerEngineTimer::Stop()
{
    bool stopped = true;
    if (m_timerId != 0) {
        stopped = timeKillEvent(m_timerId) == TIMERR_NOERROR;
        m_timerId = 0;
    }
    if (m_period != 0) {
        // timeEndPeriod must get the value timeBeginPeriod got. It stands first in the condition
        // so that it runs even after a failed kill.
        stopped = timeEndPeriod(m_period) == TIMERR_NOERROR && stopped;
        m_period = 0;
    }
    return stopped;
}

void CPlayerEngineTimer::OnTimer()
{
    const std::uint32_t now = timeGetTime();
    std::uint32_t elapsed = now - m_lastTick;
    // A difference above now means the clock wrapped since the last request; time is then counted
    // from zero.
    if (elapsed > now) {
        m_lastTick = 0;
        elapsed = now;
    }
    if (elapsed + m_carry <= m_period)
        return;
    // With period 20, a tick at 22 ms requests a block and carries 2, so 19 ms more are enough for
    // the next. A gap of 50 ms carries 30, which brings another block on the very next tick.
    m_carry = elapsed + m_carry - m_period;
    m_lastTick = now;
    if (m_pEngine != nullptr)
        m_pEngine->RequestBlock(m_period, now - m_baseTime);
}

std::uint32_t CPlayerEngineTimer::GetTime() const
{
    return timeGetTime() - m_baseTime;
}

} // namespace ov
