#include "Mac/MacMFC/Threads/MacThread.h"

#include "ThreadEndWatch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ov {
namespace {

// A one-way signal between the test and a thread body.
class Signal {
public:
    void Raise()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_raised = true;
        }
        m_changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_raised; });
    }
    bool IsRaised()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_raised;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_raised = false;
};

// What the bodies below report. The bodies touch only this record, never
// their object's members, so the base destructor's wait can be observed.
struct Report {
    Signal started;
    Signal go;
    Signal finished;
    std::mutex mutex;
    int runs = 0;
    std::thread::id ranOn;
};

Report* g_report = nullptr;

class CReportingThread : public CMacThread {
protected:
    void Run() override
    {
        Report& report = *g_report;
        {
            std::lock_guard<std::mutex> lock(report.mutex);
            ++report.runs;
            report.ranOn = std::this_thread::get_id();
        }
        report.started.Raise();
        report.go.Wait();
        report.finished.Raise();
    }
};

class MacThreadTest : public testing::Test {
protected:
    void SetUp() override { g_report = &m_report; }
    void TearDown() override { g_report = nullptr; }

    int Runs()
    {
        std::lock_guard<std::mutex> lock(m_report.mutex);
        return m_report.runs;
    }

    Report m_report;
};

TEST_F(MacThreadTest, BodyRunsOnceOnItsOwnThreadAndTheDestructorWaitsForIt)
{
    auto* thread = new CReportingThread;
    EXPECT_FALSE(thread->IsStarted());
    ASSERT_TRUE(thread->Start());
    EXPECT_TRUE(thread->IsStarted());
    // Once the body runs, the object may go: its destructor must wait.
    m_report.started.Wait();
    m_report.go.Raise();
    delete thread;
    EXPECT_TRUE(m_report.finished.IsRaised());
    EXPECT_EQ(Runs(), 1);
    EXPECT_NE(m_report.ranOn, std::this_thread::get_id());
}

TEST_F(MacThreadTest, SecondStartWhileAThreadIsHeldIsRefusedAndAfterJoinAllowed)
{
    CReportingThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start()) << "one thread at a time";
    m_report.go.Raise();
    thread.Join();
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_EQ(Runs(), 1);

    ASSERT_TRUE(thread.Start());
    thread.Join();
    EXPECT_EQ(Runs(), 2);
}

TEST_F(MacThreadTest, JoinWithoutThreadAndDestructionWithoutStartDoNothing)
{
    CReportingThread thread;
    thread.Join();
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_EQ(Runs(), 0);
}

// A detached thread still frees its own state after its body returned: the
// cases wait for its end, so that the leak check at exit does not race it.
constexpr int kThreadEndBoundMilliseconds = 60000;

using EndPtr = std::unique_ptr<test::ThreadEndWatch>;

// A watch of the calling thread's end.
EndPtr WatchThisThreadsEnd()
{
    return std::make_unique<test::ThreadEndWatch>(gettid());
}

// A worker that deletes its own object when its body ends.
class CSelfDeletingThread : public CMacThread {
public:
    CSelfDeletingThread(Signal& done, EndPtr& end) : m_done(done), m_end(end) {}

protected:
    void Run() override
    {
        Signal& done = m_done;
        EndPtr& end = m_end;
        delete this;
        end = WatchThisThreadsEnd();
        done.Raise();
    }

private:
    Signal& m_done;
    EndPtr& m_end;
};

// A worker whose body asks its own object whether it runs, then deletes it.
class CSelfCheckingThread : public CMacThread {
public:
    CSelfCheckingThread(Signal& done, bool& sawItself, EndPtr& end) : m_done(done), m_sawItself(sawItself), m_end(end)
    {
    }

protected:
    void Run() override
    {
        m_sawItself = IsStarted();
        Signal& done = m_done;
        EndPtr& end = m_end;
        delete this;
        end = WatchThisThreadsEnd();
        done.Raise();
    }

private:
    Signal& m_done;
    bool& m_sawItself;
    EndPtr& m_end;
};

TEST_F(MacThreadTest, TheHandleIsStoredBeforeTheBodyRuns)
{
    // The body runs at once and reads the stored handle; a handle stored
    // after the thread started is missed by some of these runs.
    std::vector<EndPtr> ends(50);
    for (int run = 0; run < 50; ++run) {
        Signal done;
        bool sawItself = false;
        ASSERT_TRUE((new CSelfCheckingThread(done, sawItself, ends[run]))->Start());
        done.Wait();
        ASSERT_TRUE(sawItself) << "run " << run;
    }
    for (const EndPtr& end : ends)
        EXPECT_TRUE(end->Await(kThreadEndBoundMilliseconds));
}

TEST_F(MacThreadTest, BodyMayDestroyItsOwnObject)
{
    Signal done;
    EndPtr end;
    auto* thread = new CSelfDeletingThread(done, end);
    ASSERT_TRUE(thread->Start());
    done.Wait();
    EXPECT_TRUE(end->Await(kThreadEndBoundMilliseconds));
}

} // namespace
} // namespace ov
