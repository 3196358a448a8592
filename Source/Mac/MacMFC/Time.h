#pragma once

// CTime: a point in time as whole seconds since 1970-01-01 00:00 UTC, read
// in local calendar fields.

#include <cstdint>

class QDateTime;

namespace ov {

class CTime {
public:
    CTime() = default;
    explicit CTime(std::int64_t time)
        : m_time(time)
    {
    }
    // From a file time (a QDateTime, as the file functions report times),
    // through its local calendar fields and the daylight-saving flag (1 in
    // effect, 0 not, -1 let the C library decide). A year before 1900 gives
    // 0. An invalid file time, or fields the C library cannot convert, raise
    // the invalid-argument error (the integer 0x80000003).
    explicit CTime(const QDateTime& fileTime, int nDST = -1);

    static CTime GetCurrentTime();

    std::int64_t GetTime() const { return m_time; }
    // Local calendar fields; 0 when the time cannot be converted.
    int GetYear() const;
    int GetMonth() const; // 1 to 12
    int GetDay() const;   // 1 to 31

    bool operator==(const CTime& other) const { return m_time == other.m_time; }
    bool operator!=(const CTime& other) const { return m_time != other.m_time; }

private:
    std::int64_t m_time = 0;
};

} // namespace ov
