#pragma once

// What every progress run puts around its task: the command-state refresh
// is off while the task runs, and an exception leaving the task counts as
// failure instead of ending the worker thread (and the program).

#include <functional>

namespace ov {

class CActionRegistry;

// Switches the program's command-state refresh off while it lives, so that
// no update handler reads a score the task is changing, and puts the
// previous state back on every way out. GUI thread only.
class CCommandRefreshPause {
public:
    CCommandRefreshPause();
    ~CCommandRefreshPause();

    CCommandRefreshPause(const CCommandRefreshPause&) = delete;
    CCommandRefreshPause& operator=(const CCommandRefreshPause&) = delete;

private:
    CActionRegistry* m_pRegistry;
    bool m_bWasActive;
};

// The body's answer; 0 when an exception leaves it, which is logged as an
// error. Runs on the calling thread.
int RunCatchingExceptions(const std::function<int()>& body);

} // namespace ov
