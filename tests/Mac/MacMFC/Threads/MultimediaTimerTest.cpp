/*
 * These tests drive a periodic timer both directly and through the timeSetEvent family of
 * functions. A timer calls its procedure on a thread of its own, and the procedure writes to a
 * record whose address it receives as its user value; the test thread watches that record through
 * atomics or a mutex. Most checks compare counts taken before and after a stop, so they depend on
 * when the count is read. Each record is declared before the timer that uses it and so outlives
 * it.
 */
#include "Mac/MacMFC/Threads/MultimediaTimer.h"

#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ov {
namespace {

using Clock = std::chrono::steady_clock;

// What a timer procedure records; the procedure gets it as its user value.
struct Ticks {
    std::atomic<int> count{0};
    std::atomic<bool> inCall{false};
    std::atomic<UINT_PTR> timerId{0};
    // Starts at 99 so that the 0 expected after a tick can only come from a call.
    std::atomic<UINT> message{99};
};

void CountTick(UINT_PTR uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2)
{
    auto* ticks = reinterpret_cast<Ticks*>(dwUser);
    ticks->timerId = uTimerID;
    // The message and both extra words are folded into one sum, so a single comparison with 0
    // covers all three arguments.
    ticks->message = uMsg + static_cast<UINT>(dw1 + dw2);
    // Counted last: a test that has seen the count reach its goal also sees the id and the message
    // of a call.
    ++ticks->count;
}

// Waits (polling the recorder, never asserting on time) until the count is
// reached or a generous limit passes.
bool WaitForTicks(const Ticks& ticks, int count)
{
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (ticks.count.load() < count && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The count is read again after the loop, so ticks that arrive just as the limit passes still
    // count as success.
    return ticks.count.load() >= count;
}

TEST(MultimediaTimerTest, OneMillisecondTimerTicksAndStopsPromptly)
{
    Ticks ticks;
    auto timer = std::make_unique<CMultimediaTimer>();
    ASSERT_TRUE(timer->StartPeriodic(1, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC));
    ASSERT_TRUE(WaitForTicks(ticks, 50));
    EXPECT_EQ(ticks.timerId.load(), reinterpret_cast<UINT_PTR>(timer.get())) << "the timer is its own id";
    EXPECT_EQ(ticks.message.load(), 0u) << "message 0 and two zero words";

    const auto before = Clock::now();
    timer.reset();
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(2));
    // Read after the destructor returned, so a tick during the shutdown is allowed and only a
    // later one fails the test.
    const int afterStop = ticks.count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks.count.load(), afterStop) << "no tick after the destructor returned";
}

TEST(MultimediaTimerTest, OnlyPeriodicTimersStart)
{
    Ticks ticks;
    CMultimediaTimer timer;
    EXPECT_FALSE(timer.StartPeriodic(1, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_ONESHOT));
    EXPECT_FALSE(timer.StartPeriodic(1, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), 0x101));
    // A refused start must leave neither a thread nor a running state behind.
    EXPECT_FALSE(timer.HasThread());
    EXPECT_FALSE(timer.IsRunning());
}

TEST(MultimediaTimerTest, StartedTimerRefusesASecondStart)
{
    Ticks ticks;
    CMultimediaTimer timer;
    ASSERT_TRUE(timer.StartPeriodic(5, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC));
    EXPECT_FALSE(timer.StartPeriodic(5, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC));
}

TEST(MultimediaTimerTest, LongPeriodTimerDestroyedAtOnceNeverTicks)
{
    Ticks ticks;
    const auto before = Clock::now();
    {
        CMultimediaTimer timer;
        ASSERT_TRUE(timer.StartPeriodic(60'000, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC));
    }
    // The period is 60 seconds and the bound 30, so a destructor that sat out the wait would fail
    // here.
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(30)) << "the destructor wakes the wait";
    EXPECT_EQ(ticks.count.load(), 0);
}

TEST(MultimediaTimerTest, StopBeforeTheLoopBeginsHolds)
{
    Ticks ticks;
    CMultimediaTimer timer;
    EXPECT_TRUE(timer.Stop());
    // The loop itself, run here: a timer stopped before it begins never
    // starts again.
    EXPECT_TRUE(timer.Start(0, 0));
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(ticks.count.load(), 0);
}

TEST(MultimediaTimerTest, StopEndsTheLoopAfterItsCurrentWait)
{
    Ticks ticks;
    CMultimediaTimer timer;
    ASSERT_TRUE(timer.StartPeriodic(2, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC));
    ASSERT_TRUE(WaitForTicks(ticks, 3));
    EXPECT_TRUE(timer.Stop());
    EXPECT_FALSE(timer.IsRunning());
    // Let the loop see the stop; afterwards the count no longer moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The baseline is taken after the pause and not directly after Stop, because a tick already
    // under way may still be counted once Stop has returned.
    const int afterStop = ticks.count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks.count.load(), afterStop);
}

// A procedure that stays inside its call until released.
struct SlowCall {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    std::atomic<bool> inCall{false};
    std::atomic<int> calls{0};
};

// Reports its entry under the mutex, then holds the timer's thread inside the call until the test
// sets the release flag. The call counts as running until the wait is over, which lets a test see
// whether a destructor returned too early.
void BlockingTick(UINT_PTR, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    auto* slow = reinterpret_cast<SlowCall*>(dwUser);
    slow->inCall = true;
    ++slow->calls;
    std::unique_lock<std::mutex> lock(slow->mutex);
    slow->entered = true;
    slow->changed.notify_all();
    // Waiting gives up the mutex, so the releasing thread can set the flag. The ten-second limit
    // keeps a failed test from hanging.
    slow->changed.wait_for(lock, std::chrono::seconds(10), [slow] { return slow->released; });
    slow->inCall = false;
}

TEST(MultimediaTimerTest, DestructorWaitsForTheRunningCall)
{
    SlowCall slow;
    auto timer = std::make_unique<CMultimediaTimer>();
    ASSERT_TRUE(timer->StartPeriodic(1, 1, &BlockingTick, reinterpret_cast<DWORD_PTR>(&slow), TIME_PERIODIC));
    {
        std::unique_lock<std::mutex> lock(slow.mutex);
        // The destructor may start only once the procedure is inside its call; otherwise the test
        // could pass without any call to wait for.
        ASSERT_TRUE(slow.changed.wait_for(lock, std::chrono::seconds(10), [&slow] { return slow.entered; }));
    }
    // The release has to come from another thread, since the test thread is blocked in the
    // destructor. The short delay gives the destructor time to begin its wait.
    std::thread releaser([&slow] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> lock(slow.mutex);
        slow.released = true;
        slow.changed.notify_all();
    });
    timer.reset();
    EXPECT_FALSE(slow.inCall.load()) << "the destructor returned while the procedure ran";
    // Taken as soon as the destructor is back, so any call that begins afterwards shows as a
    // difference.
    const int calls = slow.calls.load();
    releaser.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(slow.calls.load(), calls);
}

std::atomic<int> g_selfKills{0};

// Kills its own timer at the third call.
void SelfKillingTick(UINT_PTR uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    auto* ticks = reinterpret_cast<Ticks*>(dwUser);
    // The kill happens inside the timer's own call, so a kill that waited for that call to finish
    // would wait for itself.
    if (++ticks->count == 3) {
        EXPECT_EQ(timeKillEvent(uTimerID), MMSYSERR_NOERROR);
        ++g_selfKills;
    }
}

TEST(MultimediaTimerTest, ProcedureMayKillItsOwnTimer)
{
    Ticks ticks;
    ASSERT_NE(timeSetEvent(1, 1, &SelfKillingTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC), 0u);
    ASSERT_TRUE(WaitForTicks(ticks, 3));
    // Gives a timer of one millisecond time for further ticks if the kill had failed, and lets the
    // third call finish raising the kill counter, which it does after the tick count.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks.count.load(), 3);
    EXPECT_EQ(g_selfKills.load(), 1);
}

TEST(MultimediaTimerTest, TimeSetEventAndKillEvent)
{
    Ticks ticks;
    // A one-shot request is refused with id 0, the value that cannot name a timer.
    EXPECT_EQ(timeSetEvent(1, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_ONESHOT), 0u);
    const UINT_PTR id = timeSetEvent(1, 1, &CountTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitForTicks(ticks, 5));
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
    const int afterKill = ticks.count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks.count.load(), afterKill);
    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
}

TEST(MultimediaTimerTest, DevCapsAndPeriods)
{
    TIMECAPS caps = {0, 0};
    EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 10u);
    EXPECT_EQ(caps.wPeriodMax, 0xFFFFFFFFu);
    // The fillers 1 and 2 differ from the values reported above, so a partial write would be
    // noticed.
    TIMECAPS untouched = {1, 2};
    EXPECT_EQ(timeGetDevCaps(&untouched, sizeof(UINT)), TIMERR_NOCANDO) << "a short record is not written";
    EXPECT_EQ(untouched.wPeriodMin, 1u);
    EXPECT_EQ(untouched.wPeriodMax, 2u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
}

TEST(MultimediaTimerTest, TimeGetTimeNeverGoesBack)
{
    const DWORD first = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The unsigned difference stays right when the clock wraps between the readings: from
    // 0xFFFFFFFE to 3 it gives 5.
    EXPECT_GE(static_cast<DWORD>(timeGetTime() - first), 5u);
}

} // namespace
} // namespace ov
