/*
 * Runs an image task through the installed runner, or on a worker thread when none is set. The
 * caller blocks until the task ends, but its event loop keeps turning.
 */
#include "ImageEditor/ImageTaskRunner.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/SilentProgress.h"

#include <QEventLoop>
#include <QThread>

#include <memory>
#include <utility>

namespace ov {

namespace {

ETaskResult RunOnWorkerThread(const CString&, const ImageTask& task)
{
    bool succeeded = false;
    CSilentProgress progress;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            succeeded = task(progress);
        } catch (...) {
            // An exception must not leave the thread function, so it counts as a failed task.
            succeeded = false;
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // If the worker finishes just after this test, its quit is queued to this thread and still
    // ends the loop.
    if (!worker->isFinished())
        loop.exec();
    worker->wait();
    return succeeded ? ETaskResult::Succeeded : ETaskResult::Failed;
}

ImageTaskRunner& InstalledRunner()
{
    static ImageTaskRunner runner;
    return runner;
}

} // namespace

void SetImageTaskRunner(ImageTaskRunner runner)
{
    InstalledRunner() = std::move(runner);
}

ETaskResult RunImageTask(const CString& message, const ImageTask& task)
{
    const ImageTaskRunner& runner = InstalledRunner();
    return runner ? runner(message, task) : RunOnWorkerThread(message, task);
}

} // namespace ov
