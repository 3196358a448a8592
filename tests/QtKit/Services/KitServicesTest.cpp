/*
 * Checks two services: posting tasks to the GUI thread and installing an event handler on an
 * object. Worker threads post tasks that record their thread and order, and the test then runs the
 * event loop once and inspects the records. The handler test sends a matching and a different
 * event, then lets the watched object go out of scope to see that its filter goes too.
 */
#include "Mac/MacMFC/App/KitServices.h"

#include "Mac/MacMFC/Threads/MacThread.h"

#include "TaskEventScope.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QThread>

#include <memory>
#include <vector>

namespace ov {
namespace {

class KitServicesTest : public testing::Test {
protected:
private:
    test::TaskEventScope m_taskEvents;
};

// A worker that hands its tasks to the GUI thread.
class CPostingWorker : public CMacThread {
public:
    // Keeps references to the two records, so the caller's objects must outlive the worker and
    // every task it has posted.
    CPostingWorker(int index, std::vector<std::vector<int>>& ranBy, int& offGuiThread)
        : m_index(index), m_ranBy(ranBy), m_offGuiThread(offGuiThread)
    {
    }
    // Waits for the thread while this class's members and its Run still exist; Run reads them from
    // the other thread.
    ~CPostingWorker() override { Join(); }

    static constexpr int kTasks = 20;

protected:
    void Run() override
    {
        // The tasks touch the shared records only on the GUI thread; the
        // worker passes copies of its values.
        const int index = m_index;
        // Local references keep the worker itself out of the lambda, so a task depends on the
        // records but not on the worker still being there.
        std::vector<std::vector<int>>& ranBy = m_ranBy;
        int& offGuiThread = m_offGuiThread;
        for (int i = 0; i < kTasks; ++i) {
            AfxPostTask([index, i, &ranBy, &offGuiThread] {
                if (QThread::currentThread() != QCoreApplication::instance()->thread())
                    ++offGuiThread;
                ranBy[index].push_back(i);
            });
        }
    }

private:
    int m_index;
    std::vector<std::vector<int>>& m_ranBy;
    int& m_offGuiThread;
};

TEST_F(KitServicesTest, TasksPostedFromTenWorkerThreadsAllRunOnTheGuiThread)
{
    constexpr int kWorkers = 10;
    // Sized before any thread starts, because each task indexes its worker's own list directly.
    std::vector<std::vector<int>> ranBy(kWorkers);
    int offGuiThread = 0;
    std::vector<std::unique_ptr<CPostingWorker>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.push_back(std::make_unique<CPostingWorker>(w, ranBy, offGuiThread));
        ASSERT_TRUE(workers.back()->Start());
    }
    // After the joins every task has been posted, and none has run, since this thread has not yet
    // returned to its event loop.
    for (auto& worker : workers)
        worker->Join();
    for (const auto& ran : ranBy)
        EXPECT_TRUE(ran.empty()) << "nothing runs before the event loop delivers it";

    QCoreApplication::processEvents();
    EXPECT_EQ(offGuiThread, 0);
    std::vector<int> inOrder(CPostingWorker::kTasks);
    for (int i = 0; i < CPostingWorker::kTasks; ++i)
        inOrder[i] = i;
    // Order is checked per worker only; how the tasks of different workers interleave is left
    // open.
    for (int w = 0; w < kWorkers; ++w)
        EXPECT_EQ(ranBy[w], inOrder) << "worker " << w << ": every task, once, in posting order";
}

TEST_F(KitServicesTest, InstalledHandlerAnswersItsTypeAndGoesWithItsObject)
{
    // QPointer turns null when its object is destroyed, which makes the filter's end visible after
    // the inner scope.
    QPointer<QObject> filter;
    int handled = 0;
    {
        QObject object;
        filter = AfxInstallEventHandler(&object, QEvent::User, [&](QObject* watched, QEvent*) {
            EXPECT_EQ(watched, &object);
            ++handled;
            // Returning true stops the event, and sendEvent passes that answer back as its result.
            return true;
        });
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->parent(), &object);
        QEvent mine(QEvent::User);
        QEvent other(static_cast<QEvent::Type>(QEvent::User + 1));
        EXPECT_TRUE(QCoreApplication::sendEvent(&object, &mine));
        // User + 1 does not match the installed type, so the count stays at 1.
        QCoreApplication::sendEvent(&object, &other);
        EXPECT_EQ(handled, 1);
    }
    EXPECT_EQ(filter, nullptr);
}

} // namespace
} // namespace ov
