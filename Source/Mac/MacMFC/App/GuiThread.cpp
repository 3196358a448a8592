#include "Mac/MacMFC/App/GuiThread.h"

#include "Mac/MacMFC/App/KitServices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace ov {

namespace {

Q_LOGGING_CATEGORY(lcGuiThread, "ov.mfc.guithread")

// The thread the GUI thread is waiting for, or no thread.
std::atomic<std::thread::id> g_guiJoinedThread{std::thread::id()};

// How often a waiting worker looks whether the GUI thread began to wait
// for it.
constexpr std::chrono::milliseconds kGuiThreadJoinPoll(20);

// The state of a request handed to the GUI thread: it runs unless the asker
// gave up first, and the asker gives up only before it runs.
enum GuiThreadRequestState { kRequestPosted, kRequestRunning, kRequestAbandoned };

} // namespace

bool AfxIsGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

int AfxCallOnGuiThread(const char* what, std::function<int()> function, int fallback)
{
    if (AfxIsGuiThread())
        return function();
    if (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown()) {
        qCCritical(lcGuiThread) << what << "asked for off the GUI thread without a running application: refused";
        return fallback;
    }
    auto state = std::make_shared<std::atomic<int>>(kRequestPosted);
    // Only the task holds the promise: a task event dropped unrun breaks it,
    // which ends the wait below.
    auto result = std::make_shared<std::promise<int>>();
    std::future<int> answer = result->get_future();
    AfxPostTask([state, result, function = std::move(function)] {
        int expected = kRequestPosted;
        if (!state->compare_exchange_strong(expected, kRequestRunning))
            return;
        try {
            result->set_value(function());
        } catch (...) {
            result->set_exception(std::current_exception());
        }
    });
    result.reset();
    const std::thread::id self = std::this_thread::get_id();
    while (answer.wait_for(kGuiThreadJoinPoll) != std::future_status::ready) {
        if (!AfxGuiThreadWaitsFor(self))
            continue;
        int expected = kRequestPosted;
        if (state->compare_exchange_strong(expected, kRequestAbandoned)) {
            qCCritical(lcGuiThread) << what
                                    << "asked for off the GUI thread while the GUI thread waits for this thread: refused";
            return fallback;
        }
    }
    try {
        return answer.get();
    } catch (const std::future_error&) {
        qCCritical(lcGuiThread) << what << "asked for off the GUI thread was dropped unrun: refused";
        return fallback;
    }
}

bool AfxGuiThreadWaitsFor(std::thread::id thread)
{
    return g_guiJoinedThread.load() == thread;
}

bool AfxCheckGuiThread(const char* what)
{
    if (AfxIsGuiThread())
        return true;
    qCCritical(lcGuiThread) << what << "asked for off the GUI thread: refused";
    return false;
}

CGuiThreadJoin::CGuiThreadJoin(std::thread::id joined)
{
    if (!AfxIsGuiThread())
        return;
    g_guiJoinedThread.store(joined);
    m_bMarked = true;
}

CGuiThreadJoin::~CGuiThreadJoin()
{
    if (m_bMarked)
        g_guiJoinedThread.store(std::thread::id());
}

} // namespace ov
