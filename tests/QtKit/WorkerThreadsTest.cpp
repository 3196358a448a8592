/*
 * Checks that IdealThreadCount agrees with Qt and that StartWorkerThread starts an object once and
 * refuses it a second time.
 */
#include "QtKit/WorkerThreads.h"

#include "Mac/MacMFC/Threads/MacThread.h"

#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace ov {
namespace {

class WorkerThreadsTestThread : public CMacThread {
public:
    // Joining here, before the members go, keeps Run from writing m_ran in a destroyed object.
    ~WorkerThreadsTestThread() override { Join(); }
    std::atomic<bool> m_ran{false};

protected:
    void Run() override { m_ran = true; }
};

TEST(WorkerThreadsTest, IdealCountIsQtsAndStartRunsTheBodyOnce)
{
    EXPECT_EQ(IdealThreadCount(), QThread::idealThreadCount());
    EXPECT_GE(IdealThreadCount(), 1);
    WorkerThreadsTestThread thread;
    EXPECT_TRUE(StartWorkerThread(thread));
    EXPECT_FALSE(StartWorkerThread(thread)) << "a running object refuses a second start";
    thread.Join();
    EXPECT_TRUE(thread.m_ran);
}

} // namespace
} // namespace ov
