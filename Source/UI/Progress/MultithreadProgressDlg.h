#pragma once

// CMultithreadProgressDlg: the "Please wait" dialog of a job that runs on a
// coordinator thread and spreads its units of work (recognition: pages) over
// several worker threads. It owns one progress object per worker (made
// without a task and never run: worker i reports through the i-th one), and
// shows the combined progress of the units finished and of every worker's
// unit in hand. Cancel reaches every worker's flag and the dialog's own.
// Unlike a single progress object, it always shows the dialog.
//
// Threads: the GUI thread makes it, runs it and destroys it; the job and its
// workers use it while it runs. The unit counts are atomic; each worker
// object is written by its own worker. The worker objects live as long as
// the dialog.

#include "Score/Progress.h"
#include "UI/Progress/MProgressThread.h"
#include "UI/Progress/ProgressDlg.h"

#include <atomic>
#include <memory>
#include <vector>

namespace ov {

class CProgressInterface;

class CMultithreadProgressDlg : public CProgressDlg, public IParallelProgress {
public:
    // The job, run on the coordinator thread; its answer is the run's result.
    using JobFunction = int (*)(CMultithreadProgressDlg* pDialog, void* pContext);

    // A worker count below 1 makes one worker. The clock starts here.
    CMultithreadProgressDlg(int workerCount, int totalUnits, JobFunction job, void* pContext);
    // Joins the coordinator thread before the worker objects go.
    ~CMultithreadProgressDlg() override;

    // Starts the coordinator thread and runs the dialog modally until the
    // job has returned; the job's answer. A thread that cannot be created
    // raises std::system_error.
    int Run();

    // The dialog's own message line; the shown position stays.
    void SetMessageId(int id) override;
    // The times count from now, and the bar starts at 0 again: a new phase.
    void RestartClock() override;
    // Resets the i-th worker object (nothing for an index out of range).
    void ResetWorker(int index) override;
    // Cancels every worker object in order, then the dialog.
    void CancelAll() override;
    // Finished units / total + the sum of the workers' positions / total;
    // with no units to do, 0 until the job is done and 1 after.
    double GetPosition() const;

    // CancelAll, then the Cancel of the dialog (which disables the button).
    void OnCancel() override;
    int GetWorkerCount() const { return static_cast<int>(m_workers.size()); }
    // The i-th worker object; null for an index out of range.
    CProgressInterface* GetWorker(int index) const;
    IProgress* WorkerProgress(int index) const override;
    bool IsCancelled() const override { return CProgressDlg::IsCancelled(); }
    int GetTotalUnits() const { return m_nTotalUnits.load(); }
    void SetTotalUnits(int units) override { m_nTotalUnits.store(units); }
    int GetFinishedUnits() const { return m_nFinishedUnits.load(); }
    void SetFinishedUnits(int units) override { m_nFinishedUnits.store(units); }
    // Counts one more finished unit; callable from any worker.
    void AddFinishedUnit() override { m_nFinishedUnits.fetch_add(1); }
    int GetResult() const { return m_nResult.load(); }

    // Free for the caller: set before Run, read by the job.
    void* m_pArgument = nullptr;

protected:
    // The shown position becomes the combined one, never below what it
    // showed since the phase began.
    void UpdateShownPosition() override;

private:
    friend class CMProgressThread;

    // The coordinator's body: the job, then the result, then the done flag.
    void RunJobBody();

    std::vector<std::unique_ptr<CProgressInterface>> m_workers;
    CMProgressThread m_thread;
    JobFunction m_job;
    void* m_pContext;
    std::atomic<int> m_nTotalUnits;
    std::atomic<int> m_nFinishedUnits{0};
    std::atomic<int> m_nResult{0};
};

} // namespace ov
