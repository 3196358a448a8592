/*
 * Forwards both calls unchanged, the count to Qt, the start to the thread object.
 */
#include "QtKit/WorkerThreads.h"

#include "Mac/MacMFC/Threads/MacThread.h"

#include <QtCore/QThread>

namespace ov {

int IdealThreadCount()
{
    return QThread::idealThreadCount();
}

BOOL StartWorkerThread(CMacThread& thread)
{
    return thread.Start();
}

} // namespace ov
