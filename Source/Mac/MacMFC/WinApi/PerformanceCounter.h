#pragma once

// The program's monotonic clock, which stands for the Win32 performance
// counter: nanoseconds since an arbitrary start, never going back, not
// affected by changes of the wall-clock time. Any thread may use it.

#include <cstdint>

namespace ov {

// The clock's current reading in nanoseconds.
std::int64_t PerformanceCounterNanoseconds();

// The clock's current reading in whole milliseconds.
std::int64_t PerformanceCounterMilliseconds();

// Blocks the calling thread until the clock has reached the deadline
// (nanoseconds of PerformanceCounterNanoseconds). It sleeps, never spins; a
// deadline already passed returns at once.
void SleepUntilNanoseconds(std::int64_t deadline);

} // namespace ov
