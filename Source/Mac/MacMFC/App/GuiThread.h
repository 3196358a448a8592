#pragma once

// Work that must run on the GUI thread (building widgets, message boxes)
// asked for from any thread. A worker's request is posted as a task event
// and the worker waits for its result. Waiting is refused, with a logged
// error and the caller's fallback, where it could never end: without an
// application, while it shuts down, when the task is dropped unrun, or
// while the GUI thread waits for the asking thread to end (CMacThread::Join).

#include <functional>
#include <thread>

namespace ov {

// Whether the caller runs on the thread of the application object; FALSE
// without an application.
bool AfxIsGuiThread();

// Runs the function on the GUI thread and gives its result: at once on the
// GUI thread; from another thread through the task event, waiting until it
// has run. When it cannot run, "<what> asked for off the GUI thread ..." is
// logged and the fallback given.
int AfxCallOnGuiThread(const char* what, std::function<int()> function, int fallback);

// TRUE on the GUI thread. Elsewhere logs "<what> asked for off the GUI
// thread: refused" and gives FALSE; for work that cannot be handed over
// (building a window whose object the caller goes on using).
bool AfxCheckGuiThread(const char* what);

// Whether the GUI thread waits for the thread to end (CGuiThreadJoin), so
// that thread must not wait for the GUI thread. Any thread.
bool AfxGuiThreadWaitsFor(std::thread::id thread);

// Marks, while it lives, that the GUI thread waits for the thread to end:
// that thread's requests are refused instead of waiting. Does nothing off
// the GUI thread.
class CGuiThreadJoin {
public:
    explicit CGuiThreadJoin(std::thread::id joined);
    ~CGuiThreadJoin();

    CGuiThreadJoin(const CGuiThreadJoin&) = delete;
    CGuiThreadJoin& operator=(const CGuiThreadJoin&) = delete;

private:
    bool m_bMarked = false;
};

} // namespace ov
