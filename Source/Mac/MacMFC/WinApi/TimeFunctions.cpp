/*
 * Wraps the C library's time calls with 64-bit counts and null checks. The converting functions
 * hand out pointers to buffers that belong to one function and one thread, so a caller copies what
 * it needs to keep.
 */
#include "Mac/MacMFC/WinApi/TimeFunctions.h"

namespace ov {

std::int64_t _time64(std::int64_t* pTime)
{
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    if (pTime != nullptr)
        *pTime = now;
    return now;
}

char* _ctime64(const std::int64_t* pTime)
{
    if (pTime == nullptr)
        return nullptr;
    const std::time_t time = static_cast<std::time_t>(*pTime);
    // The fixed text form takes 24 characters, a newline and the terminating zero: 26 bytes.
    thread_local char text[26];
    return ctime_r(&time, text);
}

std::tm* _gmtime64(const std::int64_t* pTime)
{
    if (pTime == nullptr)
        return nullptr;
    const std::time_t time = static_cast<std::time_t>(*pTime);
    thread_local std::tm fields;
    return gmtime_r(&time, &fields);
}

std::tm* _localtime64(const std::int64_t* pTime)
{
    if (pTime == nullptr)
        return nullptr;
    const std::time_t time = static_cast<std::time_t>(*pTime);
    thread_local std::tm fields;
    return localtime_r(&time, &fields);
}

std::int64_t _mktime64(std::tm* pTm)
{
    if (pTm == nullptr)
        return -1;
    // mktime also rewrites the caller's fields: month 12 comes back as month 0 of the next year.
    return static_cast<std::int64_t>(std::mktime(pTm));
}

} // namespace ov
