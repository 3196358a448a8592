/*
 * Checks that functions handed to PostTask run later on the GUI thread, once each and in the order
 * each thread posted them. The posting tests fill local variables from the tasks and pump the
 * event loop by hand, so nothing runs before processEvents. The remaining tests skip the queue:
 * they call Run on a task event or pass events straight to the filter that runs them.
 */
#include "QtKit/TaskEvent.h"

#include "TaskEventCounter.h"

#include "TaskEventScope.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace ov {
namespace {

class TaskEventTest : public testing::Test {
protected:
private:
    // Lives as long as one test, so the task event set-up surrounds each test body of this
    // fixture.
    test::TaskEventScope m_taskEvents;
};

TEST_F(TaskEventTest, PostedTaskRunsLaterOnTheGuiThread)
{
    int runs = 0;
    QThread* ranOn = nullptr;
    PostTask([&] {
        ++runs;
        ranOn = QThread::currentThread();
    });
    EXPECT_EQ(runs, 0) << "a task runs only when the event loop delivers it";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    // A second pass over the event loop shows that the task was used up by the first.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(TaskEventTest, TasksFromWorkerThreadsRunOnTheGuiThreadInOrder)
{
    constexpr int kWorkers = 4;
    constexpr int kTasksEach = 25;
    std::vector<int> order;
    // Atomic so that the count stays well defined even if tasks did run on several workers at
    // once.
    std::atomic<int> offGuiThread{0};
    QThread* const guiThread = QCoreApplication::instance()->thread();
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kTasksEach; ++i) {
                // w and i are copied because both have moved on or gone when the task runs. The
                // vector needs no lock as long as the tasks all run on the GUI thread.
                PostTask([&, w, i] {
                    if (QThread::currentThread() != guiThread)
                        ++offGuiThread;
                    // Packs worker and index into one number: worker 2, task 7 gives 2007, and
                    // 2007 / 1000 = 2, 2007 % 1000 = 7. This holds only while kTasksEach is at
                    // most 1000.
                    order.push_back(w * 1000 + i);
                });
            }
        });
    }
    // After the joins all 4 * 25 = 100 tasks are posted, so one processEvents call is enough.
    for (std::thread& worker : workers)
        worker.join();
    QCoreApplication::processEvents();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kWorkers * kTasksEach));
    EXPECT_EQ(offGuiThread.load(), 0);
    // Each worker's tasks keep the order it posted them in.
    for (int w = 0; w < kWorkers; ++w) {
        // Starts below the first index, so that task 0 passes the greater-than check.
        int last = -1;
        for (int value : order) {
            if (value / 1000 != w)
                continue;
            EXPECT_GT(value % 1000, last);
            last = value % 1000;
        }
    }
}

TEST_F(TaskEventTest, EmptyFunctionPostsNothing)
{
    TaskEventCounter posted;
    PostTask(std::function<void()>());
    EXPECT_EQ(posted.Delivered(), 0);
    // The real task shows that the counter does count, which gives the zero above its meaning.
    PostTask([] {});
    EXPECT_EQ(posted.Delivered(), 1);
}

TEST(TaskEventRunTest, RunYieldsTheResultBoxed)
{
    OVQtTaskEventTmpl<bool> yes([] { return true; });
    EXPECT_EQ(yes.type(), kTaskEventType);
    EXPECT_EQ(yes.Run(), QVariant(true));

    // 2 to the power of 40 does not fit into 32 bits, so a result narrowed to int on its way into
    // the QVariant would show.
    OVQtTaskEventTmpl<std::int64_t> big([] { return std::int64_t{1} << 40; });
    EXPECT_EQ(big.Run().value<qint64>(), qint64{1} << 40);

    int ran = 0;
    OVQtTaskEventTmpl<void> plain([&] { ++ran; });
    // A function without a result still yields a valid QVariant holding 0.
    EXPECT_EQ(plain.Run(), QVariant(0));
    EXPECT_EQ(ran, 1);
}

TEST(GlobalEventFilterTest, OtherEventsAndForeignType1000EventsPassOn)
{
    GlobalEventFilter filter;
    QObject target;
    QEvent other(QEvent::User);
    EXPECT_FALSE(filter.eventFilter(&target, &other));
    // A plain QEvent with the task type but no function inside: the filter must not treat it as a
    // task on its type alone. Returning false lets Qt deliver the event, true stops it.
    QEvent foreign(kTaskEventType);
    EXPECT_FALSE(filter.eventFilter(&target, &foreign));

    int ran = 0;
    OVQtTaskEventTmpl<void> task([&] { ++ran; });
    EXPECT_TRUE(filter.eventFilter(&target, &task));
    EXPECT_EQ(ran, 1);
}

} // namespace
} // namespace ov
