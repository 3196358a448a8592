/*
 * These tests check how a semaphore counts its slots: how many locks pass at the start, what an
 * unlock gives back, and which arguments are refused or limited. Most of them probe with a zero
 * timeout on one thread, so a lock that would have to wait shows as a failure instead of blocking.
 * The last test uses real threads: workers give back one slot each as they end, and a coordinator
 * collects that many slots before it records how many workers had ended.
 */
#include "Mac/MacMFC/Threads/Semaphore.h"

#include "Mac/MacMFC/Threads/MacThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ov {
namespace {

// Lock(0) takes a free slot or gives up at once: a probe without waiting.
constexpr DWORD kNoWait = 0;

// One start state and the number of locks expected to pass. The start is limited below but not
// above: -5 of 2 gives 0 free slots, while 3 of 2 gives 3.
struct CountCase {
    LONG initial;
    LONG maximum;
    int freeSlots; // locks that pass before one must wait
};

class SemaphoreCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(SemaphoreCountTest, FreeSlotsPassThenTheNextLockMustWait)
{
    const CountCase& c = GetParam();
    CSemaphore semaphore(c.initial, c.maximum);
    for (int i = 0; i < c.freeSlots; ++i)
        EXPECT_TRUE(semaphore.Lock(kNoWait)) << "lock " << i;
    EXPECT_FALSE(semaphore.Lock(kNoWait));
    EXPECT_TRUE(semaphore.Unlock());
    EXPECT_TRUE(semaphore.Lock(kNoWait)) << "an unlock frees one slot";
    EXPECT_FALSE(semaphore.Lock(kNoWait));
}

INSTANTIATE_TEST_SUITE_P(Counts, SemaphoreCountTest,
                         testing::Values(CountCase{2, 2, 2},   // two at once, the third waits
                                         CountCase{0, 3, 0},   // all taken at the start
                                         CountCase{1, 1, 1},   // the default: a single slot
                                         CountCase{-5, 2, 0},  // a negative start takes all
                                         CountCase{3, 2, 3}), // more free slots than the maximum
                         [](const testing::TestParamInfo<CountCase>& info) {
                             // Parameter names may not contain a minus sign, so it is spelled out:
                             // -5 of 2 becomes Minus5Max2.
                             const CountCase& c = info.param;
                             return (c.initial < 0 ? "Minus" + std::to_string(-c.initial)
                                                   : "Initial" + std::to_string(c.initial)) +
                                    "Max" + std::to_string(c.maximum);
                         });

TEST(SemaphoreTest, UnlocksBeforeLocksLetTheLocksPass)
{
    // All three slots begin as taken, so three unlocks are needed before three locks can pass.
    CSemaphore semaphore(0, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.Unlock());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.Lock(kNoWait)) << "lock " << i;
    EXPECT_FALSE(semaphore.Lock(kNoWait));
}

TEST(SemaphoreTest, UnlockReportsThePreviousCountAndNeverGoesBelowZero)
{
    CSemaphore semaphore(1, 3); // two of three taken
    LONG previous = -1;
    // Two slots are taken and five are given back: the call reports 2 and the taken count stops at
    // 0 instead of falling to -3, which the next unlock confirms by reporting 0.
    EXPECT_TRUE(semaphore.Unlock(5, &previous));
    EXPECT_EQ(previous, 2);
    EXPECT_TRUE(semaphore.Unlock(1, &previous));
    EXPECT_EQ(previous, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.Lock(kNoWait));
    EXPECT_FALSE(semaphore.Lock(kNoWait)) << "no more than the maximum";
}

TEST(SemaphoreTest, NegativeUnlockCountIsRefused)
{
    CSemaphore semaphore(1, 1);
    LONG previous = -1;
    EXPECT_FALSE(semaphore.Unlock(-1, &previous));
    // A refused unlock does not write the previous count.
    EXPECT_EQ(previous, -1);
    EXPECT_TRUE(semaphore.Lock(kNoWait)) << "the slot is still free";
}

TEST(SemaphoreTest, ExtremeCountsDoNotOverflow)
{
    // The distance between these two limits does not fit in a LONG. The semaphore must still start
    // with no free slot, as for any negative start.
    CSemaphore semaphore(std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max());
    EXPECT_FALSE(semaphore.Lock(kNoWait));
    EXPECT_TRUE(semaphore.IsKindOf(RUNTIME_CLASS(CSyncObject)));
}

// The recognition's use: workers each give back one slot when they end; the
// coordinator takes one per worker and so passes only once all have ended.
class CWorker : public CMacThread {
public:
    CWorker(CSemaphore& done, std::atomic<int>& ended) : m_done(done), m_ended(ended) {}
    // The body waits on the mutex and condition variable declared below, so it must have ended
    // before they are destroyed.
    ~CWorker() override { Join(); }

    void Release()
    {
        {
            // The flag is set under the mutex and stays set, so a release that comes before the
            // body starts to wait is not lost.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_go = true;
        }
        m_wake.notify_one();
    }

protected:
    void Run() override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_go; });
        }
        // Counted before the slot is given back: the other way round, the coordinator could take
        // the last slot and still read 5 of 6.
        ++m_ended;
        m_done.Unlock();
    }

private:
    CSemaphore& m_done;
    std::atomic<int>& m_ended;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_go = false;
};

class CCoordinator : public CMacThread {
public:
    CCoordinator(CSemaphore& done, int workers, std::atomic<int>& ended)
        : m_done(done), m_workers(workers), m_ended(ended)
    {
    }
    ~CCoordinator() override { Join(); }

    std::atomic<bool> m_passed{false};
    // Holds -1 until the coordinator has taken all its slots.
    std::atomic<int> m_endedWhenPassed{-1};

protected:
    void Run() override
    {
        for (int i = 0; i < m_workers; ++i)
            m_done.Lock();
        // Stored before the flag, so whoever sees the flag set also finds the number.
        m_endedWhenPassed = m_ended.load();
        m_passed = true;
    }

private:
    CSemaphore& m_done;
    int m_workers;
    std::atomic<int>& m_ended;
};

TEST(SemaphoreTest, WaiterPassesExactlyWhenAllWorkersHaveEnded)
{
    constexpr int kWorkers = 6;
    // Starts with all six slots taken, so the coordinator blocks until workers give them back.
    CSemaphore done(0, kWorkers);
    std::atomic<int> ended{0};
    std::vector<std::unique_ptr<CWorker>> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.push_back(std::make_unique<CWorker>(done, ended));
        ASSERT_TRUE(workers.back()->Start());
    }
    CCoordinator coordinator(done, kWorkers, ended);
    ASSERT_TRUE(coordinator.Start());

    // Releases workers 0 to 4 and leaves the last one waiting. Joining each makes sure that its
    // slot was given back, so five slots are out when the check follows and the coordinator still
    // needs a sixth.
    for (int i = 0; i + 1 < kWorkers; ++i) {
        workers[i]->Release();
        workers[i]->Join();
    }
    EXPECT_FALSE(coordinator.m_passed) << "one worker is still running";

    workers.back()->Release();
    workers.back()->Join();
    coordinator.Join();
    EXPECT_TRUE(coordinator.m_passed);
    EXPECT_EQ(coordinator.m_endedWhenPassed, kWorkers);
    EXPECT_FALSE(done.Lock(kNoWait)) << "every slot was given back and taken once";
}

} // namespace
} // namespace ov
