#pragma once

// CPlayerEngineTimer: the multimedia timer that asks the VST engine for a
// block every period. It ticks every tenth of the period (10 ms at least)
// and requests a block whenever a whole period has passed since the last
// one, carrying the remainder, so blocks follow the wall clock.
//
// Start and Stop run on the GUI thread; OnTimer on the timer's thread.

#include <atomic>
#include <cstdint>

namespace ov {

class CPlayerEngine;

class CPlayerEngineTimer {
public:
    CPlayerEngineTimer() = default;
    virtual ~CPlayerEngineTimer() { Stop(); }

    CPlayerEngineTimer(const CPlayerEngineTimer&) = delete;
    CPlayerEngineTimer& operator=(const CPlayerEngineTimer&) = delete;

    bool Initialize(CPlayerEngine* engine);
    // False for a period below the timer's minimum or a timer that does
    // not start.
    bool Start(std::uint32_t period);
    bool Stop();
    virtual void OnTimer();
    // Milliseconds of the multimedia clock since the base time.
    std::uint32_t GetTime() const;

private:
    CPlayerEngine* m_pEngine = nullptr;
    std::uintptr_t m_timerId = 0;
    std::uint32_t m_minimumPeriod = 0;
    std::uint32_t m_maximumPeriod = 0;
    std::uint32_t m_period = 0;
    std::uint32_t m_carry = 0;
    std::uint32_t m_baseTime = 0;
    std::uint32_t m_lastTick = 0;
    std::uint32_t m_tickDelay = 0;
};

} // namespace ov
