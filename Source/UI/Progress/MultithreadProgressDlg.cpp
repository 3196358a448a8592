#include "UI/Progress/MultithreadProgressDlg.h"

#include "UI/Progress/ProgressInterface.h"
#include "UI/Progress/ProgressTaskGuards.h"

#include <algorithm>

namespace ov {

CMultithreadProgressDlg::CMultithreadProgressDlg(int workerCount, int totalUnits, JobFunction job, void* pContext)
    : m_job(job),
      m_pContext(pContext),
      m_nTotalUnits(totalUnits)
{
    const int count = std::max(workerCount, 1);
    m_workers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        m_workers.push_back(std::make_unique<CProgressInterface>(CProgressInterface::Task()));
}

CMultithreadProgressDlg::~CMultithreadProgressDlg()
{
    m_thread.Join();
}

int CMultithreadProgressDlg::Run()
{
    m_thread.Link(this);
    const CCommandRefreshPause pause;
    m_thread.Start();
    DoModal();
    // The dialog ends once the job is done; should it end sooner (it could
    // not be shown), the result is still the job's.
    m_thread.Join();
    return GetResult();
}

void CMultithreadProgressDlg::RunJobBody()
{
    const int result = RunCatchingExceptions([this] { return m_job != nullptr ? m_job(this, m_pContext) : 0; });
    // The dialog ends on the done flag and reads the result then.
    m_nResult.store(result);
    SetDone();
}

void CMultithreadProgressDlg::SetMessageId(int id)
{
    CString text;
    text.LoadString(static_cast<UINT>(id));
    SetMessageText(text);
}

void CMultithreadProgressDlg::RestartClock()
{
    CProgressDlg::RestartClock();
    SetShownPosition(0.0);
}

void CMultithreadProgressDlg::ResetWorker(int index)
{
    if (CProgressInterface* pWorker = GetWorker(index))
        pWorker->Reset();
}

void CMultithreadProgressDlg::CancelAll()
{
    for (const std::unique_ptr<CProgressInterface>& pWorker : m_workers)
        pWorker->Cancel();
    SetCancelled();
}

double CMultithreadProgressDlg::GetPosition() const
{
    const int total = GetTotalUnits();
    if (total <= 0)
        return IsDone() ? 1.0 : 0.0;
    const double units = total;
    double position = GetFinishedUnits() / units;
    for (const std::unique_ptr<CProgressInterface>& pWorker : m_workers)
        position += pWorker->GetPosition() / units;
    return position;
}

void CMultithreadProgressDlg::OnCancel()
{
    // The workers first: whoever sees the dialog's flag sees theirs as well.
    CancelAll();
    CProgressDlg::OnCancel();
}

void CMultithreadProgressDlg::UpdateShownPosition()
{
    // A worker's position drops back at the end of its unit a moment before
    // the unit is counted as finished: the bar does not follow that dip.
    SetShownPosition(std::max(GetShownPosition(), GetPosition()));
}

IProgress* CMultithreadProgressDlg::WorkerProgress(int index) const
{
    return GetWorker(index);
}

CProgressInterface* CMultithreadProgressDlg::GetWorker(int index) const
{
    if (index < 0 || index >= GetWorkerCount())
        return nullptr;
    return m_workers[static_cast<std::size_t>(index)].get();
}

} // namespace ov
