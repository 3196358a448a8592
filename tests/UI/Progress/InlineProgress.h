#pragma once

// Running progress objects inline in tests: the task runs on the test's
// thread, without a worker thread or a dialog.

#include "UI/Progress/ProgressInterface.h"

namespace ov::test {

// Sets the inline switch while it lives and puts the previous value back.
class InlineProgressScope {
public:
    explicit InlineProgressScope(bool inlineRuns) : m_bPrevious(g_bProgressRunInline.exchange(inlineRuns)) {}
    ~InlineProgressScope() { g_bProgressRunInline.store(m_bPrevious); }
    InlineProgressScope(const InlineProgressScope&) = delete;
    InlineProgressScope& operator=(const InlineProgressScope&) = delete;

private:
    bool m_bPrevious;
};

// Runs the progress object's task inline; the run's result (1 or 0).
inline int RunInline(CProgressInterface& progress)
{
    const InlineProgressScope inlineRuns(true);
    return progress.Run();
}

} // namespace ov::test
