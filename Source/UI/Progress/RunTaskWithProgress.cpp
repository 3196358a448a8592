/*
 * Wraps a callable in a progress object, runs it, and turns the run's number and the cancel flag
 * into one result.
 */
#include "UI/Progress/RunTaskWithProgress.h"

#include "UI/Progress/ProgressInterface.h"

namespace ov {

ETaskResult RunTaskWithProgress(const CString& message, const std::function<bool(IProgress&)>& task)
{
    CProgressInterface progress([&task](CProgressInterface* pProgress) { return task(*pProgress); });
    progress.SetMessage(message);
    // Success is tested first: a task that returns true after Cancel was pressed counts as
    // Succeeded.
    if (progress.Run() != 0)
        return ETaskResult::Succeeded;
    return progress.IsCancelled() ? ETaskResult::Cancelled : ETaskResult::Failed;
}

} // namespace ov
