#include "Mac/MacMFC/WinApi/PerformanceCounter.h"

#include <chrono>
#include <thread>

namespace ov {

namespace {

// The longest single sleep; a longer wait sleeps again until the deadline.
constexpr std::int64_t kLongestSleep = 864'000'000'000'000; // ten days in ns

} // namespace

std::int64_t PerformanceCounterNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t PerformanceCounterMilliseconds()
{
    return PerformanceCounterNanoseconds() / 1'000'000;
}

void SleepUntilNanoseconds(std::int64_t deadline)
{
    for (std::int64_t now = PerformanceCounterNanoseconds(); now < deadline; now = PerformanceCounterNanoseconds()) {
        const std::int64_t wake = deadline - now > kLongestSleep ? now + kLongestSleep : deadline;
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(wake)));
    }
}

} // namespace ov
