#pragma once

// The base of every worker thread of the program: the multimedia-timer
// thread, the recognition workers and the progress-task threads. Start,
// Join and the destructor are called by the object's owner, on one thread.

#include "Mac/MacMFC/WinTypes.h"

#include <mutex>
#include <thread>

namespace ov {

class CMacThread {
public:
    CMacThread();
    // Waits for a started body to return. Destroying the object on its own
    // thread (a body that deletes its object) lets the thread run out instead.
    virtual ~CMacThread();

    CMacThread(const CMacThread&) = delete;
    CMacThread& operator=(const CMacThread&) = delete;

    // Runs Run() once on a new thread. An object runs at most one thread at a
    // time: a second start before Join refuses with FALSE. A thread that cannot
    // be created raises std::system_error (resource unavailable).
    BOOL Start();

    // Waits until the body has returned and forgets the thread; nothing
    // happens when no thread was started, and on the thread itself the thread
    // is let run out. Derived classes whose body uses their own members call
    // it in their destructor, before those members go.
    void Join();

    // Whether a thread was started and not yet joined.
    bool IsStarted() const;

protected:
    // The thread body; runs on the worker thread.
    virtual void Run() = 0;

private:
    std::thread m_thread;
    // Held by Start until m_thread is stored; the body passes it before Run.
    std::mutex m_startGate;
};

} // namespace ov
