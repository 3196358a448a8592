// The jitter of the multimedia timer: a 1 ms timer runs for a number of
// ticks, and the intervals between its calls are measured on the
// monotonic clock. Counters: the mean interval and the largest and the
// standard deviation from the mean, in microseconds.

#include "Mac/MacMFC/Threads/MultimediaTimer.h"
#include "Mac/MacMFC/WinApi/PerformanceCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

struct TickLog {
    explicit TickLog(std::size_t ticks) { times.reserve(ticks + 1); }

    std::vector<std::int64_t> times; // ns of the monotonic clock
    std::size_t wanted = 0;
    std::mutex mutex;
    std::condition_variable done;
};

void LogTick(ov::UINT_PTR, ov::UINT, ov::DWORD_PTR dwUser, ov::DWORD_PTR, ov::DWORD_PTR)
{
    auto* log = reinterpret_cast<TickLog*>(dwUser);
    std::lock_guard<std::mutex> lock(log->mutex);
    if (log->times.size() < log->wanted + 1) {
        log->times.push_back(ov::PerformanceCounterNanoseconds());
        if (log->times.size() == log->wanted + 1)
            log->done.notify_all();
    }
}

void BM_MultimediaTimerJitter(benchmark::State& state)
{
    const auto ticks = static_cast<std::size_t>(state.range(0));
    const auto period = static_cast<ov::UINT>(state.range(1));
    std::vector<double> intervals; // us
    for (auto _ : state) {
        TickLog log(ticks);
        log.wanted = ticks;
        {
            ov::CMultimediaTimer timer;
            timer.StartPeriodic(period, 1, &LogTick, reinterpret_cast<ov::DWORD_PTR>(&log), ov::TIME_PERIODIC);
            std::unique_lock<std::mutex> lock(log.mutex);
            log.done.wait(lock, [&log] { return log.times.size() == log.wanted + 1; });
        }
        for (std::size_t i = 1; i < log.times.size(); ++i)
            intervals.push_back(static_cast<double>(log.times[i] - log.times[i - 1]) / 1000.0);
    }
    double sum = 0;
    for (double interval : intervals)
        sum += interval;
    const double mean = intervals.empty() ? 0 : sum / static_cast<double>(intervals.size());
    double squares = 0;
    double largest = 0;
    for (double interval : intervals) {
        squares += (interval - mean) * (interval - mean);
        largest = std::max(largest, std::abs(interval - mean));
    }
    state.counters["mean_us"] = mean;
    state.counters["max_jitter_us"] = largest;
    state.counters["stddev_us"] =
        intervals.empty() ? 0 : std::sqrt(squares / static_cast<double>(intervals.size()));
}

} // namespace

// 1000 ticks of a 1 ms timer (about a second each), and 40 of 25 ms.
BENCHMARK(BM_MultimediaTimerJitter)->Args({1000, 1})->Args({40, 25})->Unit(benchmark::kMillisecond)->Iterations(3);
