// COrvella4App: questions that worker threads ask the user through the GUI
// thread, and the routing of the playback engine's notification messages
// ahead of every other handling.

#include "Orvella4.h"

#include "MIDI/Playback/MidiPlayback.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "ShellLogging.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <chrono>
#include <string>
#include <thread>

namespace ov {

namespace {

// The playback engine's notifications: period, event taken, buffer empty,
// input event, and one the playback controller accepts without effect.
bool IsPlaybackNotification(UINT message)
{
    return (message >= 1286 && message <= 1289) || message == 1291;
}

// The critical-error notice shown when routing a message fails.
constexpr UINT kIdsCriticalError = 1176;

// How often a worker waiting for another worker's question looks whether it
// should give up.
constexpr std::chrono::milliseconds kQuestionPoll(20);

} // namespace

int COrvella4App::AskFromWorkerThread(const CString& text, const CString& caption)
{
    // One question at a time: a second worker waits here until the first
    // has its answer, unless the program stops waiting for it.
    std::unique_lock<std::recursive_timed_mutex> question(m_questionMutex, std::defer_lock);
    const std::thread::id self = std::this_thread::get_id();
    while (!question.try_lock_for(kQuestionPoll)) {
        if (QCoreApplication::closingDown() || AfxGuiThreadWaitsFor(self)) {
            qCWarning(lcShell) << "A question from a worker thread while the program shuts down: Cancel";
            return IDCANCEL;
        }
    }
    // Deep copies: the strings cross to the GUI thread.
    const std::string textCopy(static_cast<LPCSTR>(text));
    const std::string captionCopy(static_cast<LPCSTR>(caption));
    return AfxCallOnGuiThread(
        "A question from a worker thread",
        [textCopy, captionCopy] {
            return MessageBoxA(QApplication::activeModalWidget(), textCopy.c_str(), captionCopy.c_str(),
                               MB_OKCANCEL);
        },
        IDCANCEL);
}

BOOL COrvella4App::PreTranslateMessage(MSG* pMsg)
{
    try {
        if (DispatchPlaybackMessage(pMsg))
            return TRUE;
        return CWinApp::PreTranslateMessage(pMsg);
    } catch (CException* error) {
        error->Delete();
    } catch (...) {
    }
    qCCritical(lcShell) << "Routing a message failed with an exception";
    AfxMessageBox(kIdsCriticalError, MB_ICONERROR);
    return TRUE;
}

BOOL COrvella4App::DispatchPlaybackMessage(MSG* pMsg)
{
    if (pMsg == nullptr || !IsPlaybackNotification(pMsg->message))
        return FALSE;
    return CMidiPlayback::GetInstance().PreTranslateMessage(pMsg);
}

BOOL COrvella4App::IsIdleMessage(MSG* pMsg)
{
    if (pMsg != nullptr && (pMsg->message == WM_TIMER || IsPlaybackNotification(pMsg->message)))
        return FALSE;
    return CWinApp::IsIdleMessage(pMsg);
}

} // namespace ov
