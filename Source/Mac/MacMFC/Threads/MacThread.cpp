#include "Mac/MacMFC/Threads/MacThread.h"

#include "Mac/MacMFC/App/GuiThread.h"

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
    // The body waits at the gate until the handle is stored, so a body that
    // asks whether it runs, or deletes its own object, sees its own thread.
    std::lock_guard<std::mutex> gate(m_startGate);
    m_thread = std::thread([this] {
        { std::lock_guard<std::mutex> published(m_startGate); }
        Run();
    });
    return TRUE;
}

void CMacThread::Join()
{
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else {
        // A body that asks the GUI thread for a message box meanwhile is
        // refused instead of waiting for this join.
        const CGuiThreadJoin joining(m_thread.get_id());
        m_thread.join();
    }
}

bool CMacThread::IsStarted() const
{
    return m_thread.joinable();
}

} // namespace ov
