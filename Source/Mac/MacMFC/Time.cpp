/*
 * Turns file times into seconds since 1970 and reads local calendar fields back out of them. The
 * constructor goes through a broken-down local time and _mktime64; the getters convert the stored
 * count afresh through _localtime64 on each call and keep no fields.
 */
#include "Mac/MacMFC/Time.h"

#include "Mac/MacMFC/WinApi/TimeFunctions.h"

#include <QtCore/QDateTime>

#include <ctime>

namespace ov {

namespace {

// The runtime's invalid-argument error.
[[noreturn]] void ThrowInvalidArgument()
{
    // Thrown as a plain int, so a CATCH block, which takes exception pointers, does not stop it;
    // only a handler for int does.
    throw static_cast<int>(0x80000003);
}

} // namespace

CTime::CTime(const QDateTime& fileTime, int nDST)
{
    if (!fileTime.isValid())
        ThrowInvalidArgument();
    const QDateTime local = fileTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    if (!date.isValid() || !time.isValid())
        ThrowInvalidArgument();
    // m_time keeps its initial 0 here, so such a date reads as the epoch and raises no error.
    if (date.year() < 1900)
        return;
    std::tm fields = {};
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2, and
    // GetYear and GetMonth add the same offsets back.
    fields.tm_year = date.year() - 1900;
    fields.tm_mon = date.month() - 1;
    fields.tm_mday = date.day();
    fields.tm_hour = time.hour();
    fields.tm_min = time.minute();
    fields.tm_sec = time.second();
    fields.tm_isdst = nDST;
    const std::int64_t converted = _mktime64(&fields);
    if (converted == -1)
        ThrowInvalidArgument();
    m_time = converted;
}

CTime CTime::GetCurrentTime()
{
    return CTime(_time64(nullptr));
}

int CTime::GetYear() const
{
    const std::tm* fields = _localtime64(&m_time);
    return fields != nullptr ? fields->tm_year + 1900 : 0;
}

int CTime::GetMonth() const
{
    const std::tm* fields = _localtime64(&m_time);
    return fields != nullptr ? fields->tm_mon + 1 : 0;
}

int CTime::GetDay() const
{
    const std::tm* fields = _localtime64(&m_time);
    return fields != nullptr ? fields->tm_mday : 0;
}

} // namespace ov
