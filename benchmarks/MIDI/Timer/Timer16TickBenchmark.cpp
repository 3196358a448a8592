// The timing of the Timer16 engine's tick on the real multimedia timer: a
// run at a 10 ms period plays a buffer of entries for 2,000 ticks, and the
// intervals between the tick's calls are measured on the monotonic clock.
// Counters: the mean, the worst and the 99th-percentile deviation from the
// period, in microseconds.

#include "MIDI/Timer/Timer16.h"

#include "MIDI/Timer/Timer16Clock.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "Mac/MacMFC/WinApi/PerformanceCounter.h"
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

constexpr ov::UINT kPeriod = 10; // ms

// The multimedia clock, with the time of each of the timer's calls logged
// before the engine's tick runs.
class LoggingClock : public ov::ITimer16Clock {
public:
    explicit LoggingClock(std::size_t ticks)
        : m_wanted(ticks)
    {
        m_times.reserve(ticks + 1);
        s_clock = this;
    }
    ~LoggingClock() override { s_clock = nullptr; }

    ov::DWORD Now() override { return ov::timeGetTime(); }
    ov::UINT_PTR StartPeriodic(ov::UINT period, ov::LPTIMECALLBACK procedure) override
    {
        m_procedure = procedure;
        return ov::timeSetEvent(period, 0, &LoggingClock::Tick, 0, ov::TIME_PERIODIC);
    }
    void StopPeriodic(ov::UINT_PTR timer) override { ov::timeKillEvent(timer); }

    // Waits until the wanted number of intervals is logged; their lengths in us.
    std::vector<double> Intervals()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_times.size() > m_wanted; });
        std::vector<double> intervals;
        for (std::size_t i = 1; i < m_times.size(); ++i)
            intervals.push_back(static_cast<double>(m_times[i] - m_times[i - 1]) / 1000.0);
        return intervals;
    }

private:
    static void Tick(ov::UINT_PTR timer, ov::UINT message, ov::DWORD_PTR user, ov::DWORD_PTR a, ov::DWORD_PTR b)
    {
        LoggingClock* clock = s_clock;
        {
            std::lock_guard<std::mutex> lock(clock->m_mutex);
            if (clock->m_times.size() <= clock->m_wanted) {
                clock->m_times.push_back(ov::PerformanceCounterNanoseconds());
                if (clock->m_times.size() > clock->m_wanted)
                    clock->m_done.notify_all();
            }
        }
        clock->m_procedure(timer, message, user, a, b);
    }

    static inline LoggingClock* s_clock = nullptr;
    std::size_t m_wanted;
    ov::LPTIMECALLBACK m_procedure = nullptr;
    std::vector<std::int64_t> m_times; // ns
    std::mutex m_mutex;
    std::condition_variable m_done;
};

void BM_Timer16TickPeriod(benchmark::State& state)
{
    const auto ticks = static_cast<std::size_t>(state.range(0));
    ov::CreateTimer16Lock();
    std::vector<double> deviations; // us
    for (auto _ : state) {
        LoggingClock clock(ticks);
        ov::SetTimer16Clock(&clock);
        // A buffer of controller entries to the Mapper, one every 5 ms.
        const ov::HCIRCBUF16 buffer = ov::AllocCircularBuffer16(4096);
        for (ov::LONG time = 0; ov::IsBufFull16(buffer) == 0; time += 5) {
            const ov::TEvent16 entry{time * 96 / 1000, 0x000007B0, 0x000007B0, nullptr, nullptr};
            ov::PutEvent16(buffer, &entry);
        }
        ov::StartTimer16(kPeriod, 2000, 500, -1, 0, nullptr, buffer, 0, 1);
        for (double interval : clock.Intervals())
            deviations.push_back(std::abs(interval - kPeriod * 1000.0));
        ov::StopTimer16();
        ov::DisableSound16();
        ov::FreeCircularBuffer16(buffer);
        ov::SetTimer16Clock(nullptr);
    }
    ov::DestroyTimer16Lock();
    std::sort(deviations.begin(), deviations.end());
    double sum = 0;
    for (double deviation : deviations)
        sum += deviation;
    state.counters["mean_deviation_us"] = deviations.empty() ? 0 : sum / static_cast<double>(deviations.size());
    state.counters["worst_deviation_us"] = deviations.empty() ? 0 : deviations.back();
    state.counters["p99_deviation_us"] =
        deviations.empty() ? 0 : deviations[std::min(deviations.size() - 1, deviations.size() * 99 / 100)];
}

} // namespace

// 2,000 ticks of 10 ms: about 20 seconds.
BENCHMARK(BM_Timer16TickPeriod)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
