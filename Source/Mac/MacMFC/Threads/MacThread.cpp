#include "Mac/MacMFC/Threads/MacThread.h"

#include <QLoggingCategory>

namespace ov {

namespace {
Q_LOGGING_CATEGORY(lcThreads, "ov.mfc.threads")
}

CMacThread::CMacThread() = default;

CMacThread::~CMacThread()
{
    Join();
}

BOOL CMacThread::Start()
{
    if (m_thread.joinable()) {
        qCWarning(lcThreads) << "CMacThread::Start: the thread object is already running a thread";
        return FALSE;
    }
    m_thread = std::thread([this] { Run(); });
    return TRUE;
}

void CMacThread::Join()
{
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

bool CMacThread::IsStarted() const
{
    return m_thread.joinable();
}

} // namespace ov
