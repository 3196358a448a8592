#pragma once

// Tells when a thread of the process has exited: the kernel makes a pidfd of
// the thread (PIDFD_THREAD, Linux 6.9) readable once the thread has run its
// last instruction, after the C library's and the sanitizer's cleanup of it.
// So a test waits on that event instead of a pause. Made while the thread
// may still run, a watch of a thread gone already reports it ended.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ov::test {

class ThreadEndWatch {
public:
    explicit ThreadEndWatch(pid_t thread)
        // PIDFD_THREAD: the fd tells this thread's own end, not its process's.
        : m_fd(static_cast<int>(syscall(SYS_pidfd_open, thread, static_cast<unsigned>(O_EXCL))))
    {
        if (m_fd < 0 && errno != ESRCH)
            ADD_FAILURE() << "cannot watch for the end of thread " << thread << ": " << std::strerror(errno)
                          << " (a pidfd of a thread needs Linux 6.9)";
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
    int m_fd;
};

} // namespace ov::test
