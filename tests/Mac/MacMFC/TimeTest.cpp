/*
 * Checks CTime's conversion from Qt date values and the 64-bit C time functions. Expected values
 * come from Qt, from a clock reading on either side of the call, or from fixed UTC instants, so
 * the results do not depend on the machine's time zone. Bad input is covered too: depending on the
 * call it gives zero, null, -1 or a thrown int.
 */
#include "Mac/MacMFC/Time.h"

#include "Mac/MacMFC/WinApi/TimeFunctions.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <ctime>
#include <string>
#include <thread>

namespace ov {
namespace {

TEST(TimeTest, FileTimeBecomesLocalCalendarTime)
{
    // The moment is built in local time but passed in as UTC. CTime has to convert it back, or the
    // day could differ from 14 in zones far from UTC.
    const QDateTime local(QDate(2021, 3, 14), QTime(15, 9, 26), Qt::LocalTime);
    const CTime time(local.toUTC());
    EXPECT_EQ(time.GetTime(), local.toSecsSinceEpoch());
    EXPECT_EQ(time.GetYear(), 2021);
    EXPECT_EQ(time.GetMonth(), 3);
    EXPECT_EQ(time.GetDay(), 14);
}

TEST(TimeTest, FileTimeBefore1900IsZero)
{
    const CTime time(QDateTime(QDate(1850, 6, 1), QTime(12, 0), Qt::UTC));
    // The result is zero, not the negative number of seconds that a date before 1970 would
    // otherwise have.
    EXPECT_EQ(time.GetTime(), 0);
}

TEST(TimeTest, InvalidFileTimeRaisesTheInvalidArgumentError)
{
    try {
        static_cast<void>(CTime(QDateTime()));
        FAIL() << "no error for an invalid file time";
    } catch (int error) {
        // The error is thrown as a signed int, where this code is negative, so it is cast before
        // the comparison.
        EXPECT_EQ(static_cast<unsigned>(error), 0x80000003u);
    }
}

TEST(TimeTest, CurrentTimeIsNow)
{
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    const CTime now = CTime::GetCurrentTime();
    const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
    // A range is checked because the clock may move to the next second between the calls.
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), after);
}

TEST(TimeTest, TimeOutsideTheCalendarGivesZeroFields)
{
    // 2^62 seconds is about 146 billion years, more than the int tm_year can hold, so no calendar
    // fields exist for it.
    const CTime huge(std::int64_t{1} << 62);
    EXPECT_EQ(huge.GetYear(), 0);
    EXPECT_EQ(huge.GetMonth(), 0);
    EXPECT_EQ(huge.GetDay(), 0);
}

TEST(TimeFunctionsTest, NullPointersGiveNull)
{
    EXPECT_EQ(_ctime64(nullptr), nullptr);
    EXPECT_EQ(_gmtime64(nullptr), nullptr);
    EXPECT_EQ(_localtime64(nullptr), nullptr);
    EXPECT_EQ(_mktime64(nullptr), -1);
}

TEST(TimeFunctionsTest, TimeIsStoredThroughThePointer)
{
    // A negative start value makes a missing store visible, since the current time cannot be -5.
    std::int64_t stored = -5;
    const std::int64_t returned = _time64(&stored);
    EXPECT_EQ(stored, returned);
}

TEST(TimeFunctionsTest, GmtimeOfTheEpoch)
{
    const std::int64_t epoch = 0;
    const std::tm* fields = _gmtime64(&epoch);
    ASSERT_NE(fields, nullptr);
    // tm_year counts from 1900 and tm_mon from 0, so 70 and 0 mean January 1970, while tm_mday
    // starts at 1.
    EXPECT_EQ(fields->tm_year, 70);
    EXPECT_EQ(fields->tm_mon, 0);
    EXPECT_EQ(fields->tm_mday, 1);
    EXPECT_EQ(fields->tm_hour, 0);
}

TEST(TimeFunctionsTest, EachThreadKeepsItsOwnResults)
{
    const std::int64_t epoch = 0;
    const std::int64_t later = 951782400; // 2000-02-29 00:00 UTC
    const std::tm* fields = _gmtime64(&epoch);
    const char* text = _ctime64(&epoch);
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(text, nullptr);
    // The text is copied because the pointer stays the same even if the characters behind it are
    // overwritten.
    const std::string textBefore = text;
    int otherYear = 0;
    std::string otherText;
    std::thread other([&] {
        otherYear = _gmtime64(&later)->tm_year;
        otherText = _ctime64(&later);
        _localtime64(&later);
    });
    // Joining first makes it safe to read otherYear and otherText without a lock.
    other.join();
    EXPECT_EQ(otherYear, 100);
    EXPECT_NE(otherText, textBefore);
    EXPECT_EQ(fields->tm_year, 70) << "another thread's conversion leaves this one's alone";
    EXPECT_EQ(fields->tm_mday, 1);
    EXPECT_EQ(std::string(text), textBefore);
}

} // namespace
} // namespace ov
