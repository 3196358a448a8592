#pragma once

// IProgress: the progress of a task that runs on a worker thread under the
// program's modal progress dialog (the shell's CProgressInterface implements
// it). The task reports steps within nested ranges and stops when the user
// cancels. Called from the task's thread.

namespace ov {

class CString;

class IProgress {
public:
    // Opens a range of n steps inside the current step.
    virtual void PushRange(int steps) = 0;
    // Advances the innermost range by n steps; the new overall position,
    // 0 to 1 while the steps stay within their ranges.
    virtual double Step(int steps) = 0;
    // Closes the innermost range.
    virtual void PopRange() = 0;
    // True once the user pressed Cancel.
    virtual bool IsCancelled() const = 0;
    // Sets the current step of the innermost range. A progress that shows
    // nothing ignores it.
    virtual void SetPos(int /*step*/) {}
    // The text shown above the bar. A progress that shows nothing ignores it.
    virtual void SetMessage(const CString& /*text*/) {}

protected:
    ~IProgress() = default;
};

// How a progress task ended.
enum class ETaskResult {
    Succeeded,
    Failed,
    Cancelled,
};

} // namespace ov
