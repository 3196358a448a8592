// CScannerDeviceManager: acquiring one page as a progress task.

#include "ImageEditor/Scanning/ScannerDeviceManager.h"

#include "ImageEditor/ImageTaskRunner.h"
#include "ImageEditor/Records/Image.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Scanning/ScannerDeviceManagerPimpl.h"
#include "Mac/MacMFC/Collections/String.h"

#include <atomic>

namespace ov {

CImage CScannerDeviceManager::Acquire()
{
    if (m_pBackEnd == nullptr)
        return CImage();
    CScannerDeviceManagerPimpl* backEnd = m_pBackEnd.get();
    CScannerSignals* signalObject = backEnd->GetSignals();
    // The progress of the running task, read by the handler on the worker.
    std::atomic<IProgress*> running{nullptr};
    const QMetaObject::Connection handler = QObject::connect(
        signalObject, &CScannerSignals::progress, signalObject,
        [&running](bool, float percentProgress, bool& cancelled) {
            if (IProgress* progress = running.load()) {
                progress->SetPos(static_cast<int>(percentProgress));
                cancelled = progress->IsCancelled();
            }
        },
        Qt::DirectConnection);
    backEnd->PrepareScan();
    ImageRecord* record = nullptr;
    const ETaskResult result = RunImageTask(CString(), [&](IProgress& progress) {
        running.store(&progress);
        progress.PushRange(100);
        record = backEnd->Scan();
        progress.PopRange();
        running.store(nullptr);
        return record != nullptr;
    });
    m_bCancelled = result == ETaskResult::Cancelled;
    QObject::disconnect(handler);
    if (result != ETaskResult::Succeeded) {
        // A task that reported success and was cancelled still leaves a
        // record behind.
        if (record != nullptr)
            FreeImageRecord(record);
        return CImage();
    }
    return CImage(record);
}

} // namespace ov
