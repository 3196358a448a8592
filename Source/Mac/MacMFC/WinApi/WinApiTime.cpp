/*
 * Measures and waits on one nanosecond clock; the first GetTickCount call fixes the zero point, so
 * the call order decides what the count means.
 */
#include "Mac/MacMFC/WinApi/WinApiTime.h"

#include "Mac/MacMFC/WinApi/PerformanceCounter.h"

#include <cstdint>

namespace ov {

ULONGLONG GetTickCount()
{
    static const std::int64_t start = PerformanceCounterNanoseconds();
    return static_cast<ULONGLONG>((PerformanceCounterNanoseconds() - start) / 1'000'000);
}

void Sleep(DWORD dwMilliseconds)
{
    // The cast comes before the multiplication: 5000 ms are 5,000,000,000 ns, which 32 bits cannot
    // hold.
    SleepUntilNanoseconds(PerformanceCounterNanoseconds() + static_cast<std::int64_t>(dwMilliseconds) * 1'000'000);
}

} // namespace ov
