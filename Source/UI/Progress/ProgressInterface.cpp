#include "UI/Progress/ProgressInterface.h"

#include "UI/Progress/ProgressLogging.h"
#include "UI/Progress/ProgressTaskGuards.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtWidgets/QDialog>

#include <utility>

namespace ov {

std::atomic<bool> g_bProgressRunInline{false};

CProgressInterface::CProgressInterface(TaskFunction function, void* pContext)
    : m_task([function, pContext](CProgressInterface* pProgress) {
          return function != nullptr && function(pProgress, pContext) != 0;
      })
{
}

CProgressInterface::CProgressInterface(Task task) : m_task(std::move(task)) {}

CProgressInterface::~CProgressInterface()
{
    m_thread.Join();
}

int CProgressInterface::Run()
{
    m_thread.Link(this);
    const CCommandRefreshPause pause;
    if (g_bProgressRunInline.load()) {
        m_thread.Run();
        return GetResult();
    }
    // The task's end ticks the dialog at once: a short task (opening a small
    // file) would otherwise keep it up until its first tick, half a second.
    // Events still waiting for the receiver when it goes are dropped.
    QObject wake;
    m_pWake.store(&wake);
    m_thread.Start();
    m_dialog.DoModal();
    // The dialog ends once the task is done; should it end sooner (it could
    // not be shown), the result is still the task's.
    m_thread.Join();
    m_pWake.store(nullptr);
    return GetResult();
}

void CProgressInterface::RunTaskBody()
{
    const int result = RunCatchingExceptions([this] { return m_task && m_task(this) ? 1 : 0; });
    // The dialog ends on the done flag and reads the result then.
    m_nResult.store(result);
    m_dialog.SetDone();
    if (QObject* pWake = m_pWake.load()) {
        QMetaObject::invokeMethod(
            pWake,
            [this] {
                // Only a dialog that is up: one that ended at its own tick
                // meanwhile is not ended again.
                const QDialog* pWidget = m_dialog.GetDialogWidget();
                if (pWidget != nullptr && pWidget->isVisible())
                    m_dialog.OnTimer(CProgressDlg::kTimerId);
            },
            Qt::QueuedConnection);
    }
}

void CProgressInterface::PushRange(int steps)
{
    std::lock_guard<std::mutex> lock(m_rangeLock);
    m_savedRanges.push_front(m_range);
    m_range.stepCount = steps;
    // A range of no steps has no width: nothing to divide.
    m_range.scale = steps > 0 ? m_range.scale / steps : 0.0;
    m_range.base = m_range.position;
    m_range.currentStep = 0;
    UpdatePosition();
}

void CProgressInterface::PopRange()
{
    std::lock_guard<std::mutex> lock(m_rangeLock);
    if (m_savedRanges.empty()) {
        qCWarning(lcProgress) << "CProgressInterface::PopRange: no range is open";
        return;
    }
    m_range = m_savedRanges.front();
    m_savedRanges.pop_front();
    // The shown position stays until the next step or message.
    m_position.store(m_range.position);
}

double CProgressInterface::Step(int steps)
{
    std::lock_guard<std::mutex> lock(m_rangeLock);
    m_range.currentStep += steps;
    return UpdatePosition();
}

double CProgressInterface::SetStep(int step)
{
    std::lock_guard<std::mutex> lock(m_rangeLock);
    m_range.currentStep = step;
    return UpdatePosition();
}

void CProgressInterface::SetMessage(const CString& text)
{
    m_dialog.SetMessageText(text);
    std::lock_guard<std::mutex> lock(m_rangeLock);
    UpdatePosition();
}

void CProgressInterface::SetMessageId(int id)
{
    CString text;
    text.LoadString(static_cast<UINT>(id));
    SetMessage(text);
}

void CProgressInterface::Reset()
{
    m_dialog.SetMessageText(CString());
    std::lock_guard<std::mutex> lock(m_rangeLock);
    m_range = SRange();
    m_savedRanges.clear();
    m_position.store(0.0);
}

double CProgressInterface::UpdatePosition()
{
    m_range.position = m_range.base + static_cast<double>(m_range.currentStep) * m_range.scale;
    m_position.store(m_range.position);
    m_dialog.SetShownPosition(m_range.position);
    return m_range.position;
}

} // namespace ov
