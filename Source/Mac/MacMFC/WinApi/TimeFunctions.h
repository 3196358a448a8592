#pragma once

// The C time functions of the Win32 runtime over the platform's C library.
// Times are 64-bit counts of seconds since 1970-01-01 00:00 UTC. The
// broken-down and text results live in buffers of the calling thread, valid
// until that thread's next call of the same function; load and save workers
// convert times beside the GUI thread.

#include <cstdint>
#include <ctime>

namespace ov {

// The current time; also stored through the pointer when one is given.
std::int64_t _time64(std::int64_t* pTime);
// The C library's text form of the time in local time; null for a null pointer.
char* _ctime64(const std::int64_t* pTime);
// The broken-down UTC time; null for a null pointer or a time out of range.
std::tm* _gmtime64(const std::int64_t* pTime);
// The broken-down local time; null for a null pointer or a time out of range.
std::tm* _localtime64(const std::int64_t* pTime);
// The time of a broken-down local time (normalising its fields); -1 when it
// cannot be represented or the pointer is null.
std::int64_t _mktime64(std::tm* pTm);

} // namespace ov
