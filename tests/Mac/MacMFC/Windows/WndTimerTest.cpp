/*
 * Checks how a window timer's ticks reach its window: firing a CWndTimer queues a task, and the
 * window's OnTimer runs only once the event loop gets to it. A recording window keeps the id of
 * each tick, and the fixture's helper runs a loop until enough have come. Some cases wait for real
 * one-millisecond periods, while others call Fire by hand and then pump the queue, so they don't
 * depend on the clock.
 */
#include "Mac/MacMFC/Windows/WndTimer.h"

#include "QtKit/GlobalEventFilter.h"
#include "TaskEventCounter.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <functional>
#include <vector>

namespace ov {
namespace {

// A window that records its timer calls.
class CTimedWnd : public CWnd {
public:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        m_ticks.push_back(nIDEvent);
        if (m_ticked)
            m_ticked();
    }
    // The window's timer of the id (it must exist).
    CWndTimer* Timer(int nIDEvent) { return static_cast<CWndTimer*>(m_timers.at(nIDEvent).get()); }
    std::vector<UINT_PTR> m_ticks;
    // Called after each tick is recorded.
    std::function<void()> m_ticked;
};

class WndTimerTest : public testing::Test {
protected:
    void SetUp() override { QCoreApplication::instance()->installEventFilter(&m_filter); }
    void TearDown() override
    {
        // Runs what the test left queued while the filter is still installed, so it is not
        // delivered during the next test.
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&m_filter);
    }

    // Runs the event loop until the window has the ticks, woken by each
    // tick (bounded, so a timer that never ticks fails the case instead of
    // hanging it).
    static bool RunUntilTicks(CTimedWnd& window, std::size_t count)
    {
        constexpr int kTicksBoundMilliseconds = 10'000;
        if (window.m_ticks.size() < count) {
            QEventLoop ticked;
            // The callback refers to the local loop, so it must be cleared below before that loop
            // goes out of scope.
            window.m_ticked = [&] {
                if (window.m_ticks.size() >= count)
                    ticked.quit();
            };
            // The loop is the shot's context: when the ticks come first, its destruction cancels
            // the pending quit.
            QTimer::singleShot(kTicksBoundMilliseconds, &ticked, &QEventLoop::quit);
            ticked.exec();
            window.m_ticked = {};
        }
        return window.m_ticks.size() >= count;
    }

private:
    GlobalEventFilter m_filter;
};

TEST_F(WndTimerTest, TicksReachTheWindowFromTheEventLoop)
{
    CTimedWnd window;
    EXPECT_EQ(window.SetTimer(7, 1), 7u);
    ASSERT_TRUE(RunUntilTicks(window, 3));
    for (UINT_PTR id : window.m_ticks)
        EXPECT_EQ(id, 7u);
    EXPECT_TRUE(window.KillTimer(7));
    EXPECT_FALSE(window.KillTimer(7));
}

TEST_F(WndTimerTest, TickIsPostedNotCalledInsideTheSignal)
{
    CTimedWnd window;
    CWndTimer timer(&window, 3);
    timer.Fire();
    EXPECT_TRUE(window.m_ticks.empty()) << "the tick waits for the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(window.m_ticks, std::vector<UINT_PTR>{3});
}

TEST_F(WndTimerTest, QueuedTickOfAKilledTimerIsDropped)
{
    CTimedWnd window;
    {
        // The window outlives this timer, so the drop can only come from the timer's own
        // destruction.
        CWndTimer timer(&window, 4);
        timer.Fire();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.m_ticks.empty());

    // A tick queued by the window's own timer, then the timer killed.
    ASSERT_EQ(window.SetTimer(5, 60'000), 5u);
    // With a period of a minute, the one tick that can be queued is this one fired by hand.
    window.Timer(5)->Fire();
    EXPECT_TRUE(window.KillTimer(5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.m_ticks.empty());
}

TEST_F(WndTimerTest, SettingTheSameIdReplacesTheTimer)
{
    CTimedWnd window;
    ASSERT_EQ(window.SetTimer(9, 60'000), 9u);
    ASSERT_EQ(window.SetTimer(9, 1), 9u) << "the new period replaces the minute";
    ASSERT_TRUE(RunUntilTicks(window, 2));
    ASSERT_EQ(window.SetTimer(9, 60'000), 9u);
    QCoreApplication::processEvents(); // ticks queued before the replacement
    const std::size_t ticks = window.m_ticks.size();
    QElapsedTimer clock;
    clock.start();
    // Thirty milliseconds would bring many ticks if the 1 ms timer were still running, but none
    // from a period of a minute.
    while (clock.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(window.m_ticks.size(), ticks) << "only the new (minute) period ticks";
}

TEST_F(WndTimerTest, StopAndStartControlTheQtTimer)
{
    CTimedWnd window;
    CWndTimer timer(&window, 1);
    EXPECT_FALSE(timer.IsTicking());
    EXPECT_TRUE(timer.SetTimer(1000, nullptr));
    EXPECT_TRUE(timer.IsTicking());
    EXPECT_TRUE(timer.Stop());
    EXPECT_FALSE(timer.IsTicking());
    EXPECT_EQ(timer.GetIDEvent(), 1);
}

TEST_F(WndTimerTest, TimerWithoutWindowPostsNothing)
{
    TaskEventCounter posted;
    CTimedWnd window;
    CWndTimer withWindow(&window, 2);
    withWindow.Fire();
    // Shows that the counter sees ticks at all, so the unchanged count for the timer without a
    // window means something.
    ASSERT_EQ(posted.Delivered(), 1) << "a tick for a window is one task";

    CWndTimer timer(nullptr, 1);
    timer.Fire();
    EXPECT_EQ(posted.Delivered(), 1);
}

} // namespace
} // namespace ov
