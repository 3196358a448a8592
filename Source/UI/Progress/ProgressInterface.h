#pragma once

// CProgressInterface: the program's progress object. A caller makes one for
// a long task, fills the argument fields the task reads and calls Run: the
// task runs on the object's worker thread with the object as its progress,
// while the GUI thread shows the modal "Please wait" dialog, until the task
// returns. The task reports nested ranges of steps and a message and polls
// the cancel flag; Run gives 1 for success, 0 for failure or cancel, and the
// caller tells the two apart with IsCancelled.
//
// Ranges: the top level is one step covering 0 to 1; a range of n steps
// opened inside a step divides that step into n. Positions are not clamped:
// steps past a range's end go past its end. A range of no steps has no
// width, so its steps do not move the position.
//
// Threads: Run, the constructors and the destructor run on the GUI thread
// (the caller's thread when tasks run inline); the progress calls run on the
// task's thread; the position, the flags and the message are read from any
// thread. The range state is kept under a lock, so Reset from the thread
// that hands out work is safe against the task's own steps. A progress
// object runs its task once and must not be destroyed on its own worker
// thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Progress.h"
#include "UI/Progress/MacProgressThread.h"
#include "UI/Progress/ProgressDlg.h"

#include <atomic>
#include <functional>
#include <list>
#include <mutex>

class QObject;

namespace ov {

// While set, Run executes tasks on the calling thread without a thread or a
// dialog (Cancel cannot be pressed then). False at start; whoever sets it
// puts the previous value back.
extern std::atomic<bool> g_bProgressRunInline;

class CProgressInterface final : public IProgress {
public:
    // A plain task function with a context pointer; non-zero is success.
    using TaskFunction = int (*)(CProgressInterface* pProgress, void* pContext);
    // Any callable; the object keeps its own copy.
    using Task = std::function<bool(CProgressInterface* pProgress)>;

    CProgressInterface(TaskFunction function, void* pContext);
    explicit CProgressInterface(Task task);
    // Joins a finished worker thread first.
    ~CProgressInterface();

    CProgressInterface(const CProgressInterface&) = delete;
    CProgressInterface& operator=(const CProgressInterface&) = delete;

    // Runs the task (inline or on the worker thread under the modal dialog)
    // and gives 1 when it succeeded, else 0. An exception leaving the task is
    // logged and counts as failure. Command-state refreshes are off while
    // the dialog runs. A thread that cannot be created raises
    // std::system_error.
    int Run();

    void PushRange(int steps) override;
    void PopRange() override;
    double Step(int steps) override;
    // Sets the current step of the innermost range; the new position.
    double SetStep(int step);
    void SetPos(int step) override { SetStep(step); }
    void SetMessage(const CString& text) override;
    // The message is the string resource.
    void SetMessageId(int id) override;
    bool IsCancelled() const override { return m_dialog.IsCancelled(); }
    // Sets the cancel flag; tasks call it to report that they stopped short.
    void Cancel() override { m_dialog.SetCancelled(); }
    // Empty message, position 0, the top level alone.
    void Reset();

    // The current overall position (not the shown one, which a closed range
    // leaves behind until the next step).
    double GetPosition() const { return m_position.load(); }
    // The result field: 1 after a successful task, else 0.
    int GetResult() const { return m_nResult.load(); }
    CProgressDlg& GetDialog() { return m_dialog; }
    const CProgressDlg& GetDialog() const { return m_dialog; }

    // Free for the caller: set before Run, read by the task.
    void* m_pFirstArgument = nullptr;
    void* m_pSecondArgument = nullptr;
    int m_nThirdArgument = 0;

private:
    friend class CMacProgressThread;

    // The range state as it stands and as a pushed range saves it.
    struct SRange {
        double scale = 1.0;
        double base = 0.0;
        double position = 0.0;
        int stepCount = 1;
        int currentStep = 0;
    };

    // The thread body: the task, then the result, then the done flag.
    void RunTaskBody();
    // position = base + current step x scale, stored as position and as the
    // dialog's shown position; the range lock is held.
    double UpdatePosition();

    CProgressDlg m_dialog;
    CMacProgressThread m_thread;
    // While the dialog runs: the GUI thread's receiver of the task's end.
    std::atomic<QObject*> m_pWake{nullptr};
    std::atomic<double> m_position{0.0};
    std::atomic<int> m_nResult{0};
    Task m_task;

    std::mutex m_rangeLock;
    SRange m_range;
    // Newest first.
    std::list<SRange> m_savedRanges;
};

} // namespace ov
