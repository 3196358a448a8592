#pragma once

// Tells when a thread of the process has exited: the kernel makes a pidfd of
// the thread (PIDFD_THREAD, Linux 6.9) readable once the thread has run its
// last instruction, after the C library's and the sanitizer's cleanup of it.
// So a test waits on that event instead of a pause. Made while the thread
// may still run, a watch of a thread gone already reports it ended. An older
// kernel (Debian 12 ships 6.1) has no such fd: there the watch looks for the
// thread's entry under /proc/self/task until the kernel removes it, which
// happens at the same point of the thread's end.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace ov::test {

class ThreadEndWatch {
public:
    explicit ThreadEndWatch(pid_t thread)
        // PIDFD_THREAD: the fd tells this thread's own end, not its process's.
        : m_fd(static_cast<int>(syscall(SYS_pidfd_open, thread, static_cast<unsigned>(O_EXCL))))
        , m_thread(thread)
    {
        // EINVAL: a kernel before 6.9, which knows no pidfd of a thread.
        if (m_fd < 0 && errno != ESRCH && errno != EINVAL)
            ADD_FAILURE() << "cannot watch for the end of thread " << thread << ": " << std::strerror(errno);
        m_inTaskList = m_fd < 0 && errno == EINVAL;
    }
    ~ThreadEndWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    ThreadEndWatch(const ThreadEndWatch&) = delete;
    ThreadEndWatch& operator=(const ThreadEndWatch&) = delete;

    // Waits until the thread has exited; false when it has not within the
    // bound (which only keeps a fault from hanging the case).
    bool Await(int boundMilliseconds) const
    {
        if (m_inTaskList)
            return AwaitInTaskList(boundMilliseconds);
        if (m_fd < 0)
            return true;
        pollfd end{m_fd, POLLIN, 0};
        int ready = 0;
        do
            ready = poll(&end, 1, boundMilliseconds);
        while (ready < 0 && errno == EINTR);
        return ready > 0;
    }

private:
    // The kernel offers no event here, so the task list is looked at until
    // the thread's entry is gone; the look is repeated, never a pause taken
    // for the thread's end.
    bool AwaitInTaskList(int boundMilliseconds) const
    {
        const QString entry = QStringLiteral("/proc/self/task/%1").arg(m_thread);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMilliseconds);
        while (QFileInfo::exists(entry)) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    int m_fd;
    pid_t m_thread;
    bool m_inTaskList = false;
};

} // namespace ov::test
