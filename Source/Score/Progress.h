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
    // The text above the bar: the string resource. A progress that shows
    // nothing ignores it.
    virtual void SetMessageId(int /*id*/) {}
    // A task that stopped short (it failed) says so, as Cancel would, so
    // that its caller does not take its result for done. A progress that
    // nobody watches ignores it.
    virtual void Cancel() {}

protected:
    ~IProgress() = default;
};

// IParallelProgress: the progress of a job that spreads its units of work
// (recognition: pages) over several worker threads, each reporting its unit
// in hand through a progress of its own, under the program's modal progress
// dialog (the shell's CMultithreadProgressDlg implements it). The unit
// counts may change from any worker; a worker's progress only from its own.
class IParallelProgress {
public:
    // The i-th worker's progress; none for an index out of range.
    virtual IProgress* WorkerProgress(int index) const = 0;
    // Puts the i-th worker's progress back to its start.
    virtual void ResetWorker(int index) = 0;
    // Counts one more finished unit.
    virtual void AddFinishedUnit() = 0;
    virtual void SetFinishedUnits(int units) = 0;
    virtual void SetTotalUnits(int units) = 0;
    // The times count from now and the bar starts again: a new phase.
    virtual void RestartClock() = 0;
    // The text above the bar: the string resource.
    virtual void SetMessageId(int id) = 0;
    // True once the user pressed Cancel or the job cancelled every worker.
    virtual bool IsCancelled() const = 0;
    // Cancels every worker's progress, then the whole.
    virtual void CancelAll() = 0;

protected:
    ~IParallelProgress() = default;
};

// How a progress task ended.
enum class ETaskResult {
    Succeeded,
    Failed,
    Cancelled,
};

} // namespace ov
