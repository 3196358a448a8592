#pragma once

// CProgressDlg: the modal "Please wait" dialog (template 309) of a progress
// task: the task's message line, a bar of 0 to 1000, the time since the
// dialog object was made, the estimated remaining and total time, and a
// Cancel button that disables itself once pressed. A timer (id 17) reads
// the shared state every 500 ms and ends the dialog once the done flag is
// set; the dialog never ends on Cancel alone, only when its task has ended.
//
// Threads: the widget, the timer and the texts belong to the GUI thread.
// The shown position, the message, the done and cancel flags and the start
// time are shared with the task's thread: numbers and flags are atomic, the
// message is copied deeply under a lock. Part of a CProgressInterface, and
// the base of CMultithreadProgressDlg.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/ProgressCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <atomic>
#include <mutex>
#include <string>

namespace ov {

class CProgressDlg : public CDialog {
public:
    enum { IDD = 309 };
    static constexpr UINT_PTR kTimerId = 17;
    static constexpr UINT kTimerPeriod = 500; // milliseconds
    static constexpr int kBarRange = 1000;

    // No parent window: the Qt dialog goes under the main window. The clock
    // starts here.
    CProgressDlg();
    ~CProgressDlg() override;

    // The base initialisation, then the timer and the bar's range.
    BOOL OnInitDialog() override;
    // Sets the cancel flag and disables the Cancel button; the dialog stays.
    void OnCancel() override;
    // The tick: bar, times and message from the shared state; ends the
    // dialog when the done flag is set, else shows it.
    void OnTimer(UINT_PTR nIDEvent) override;
    // Kills the timer, then the base destruction.
    BOOL DestroyWindow() override;

    // ---- state shared with the task's thread (any thread) ----
    double GetShownPosition() const { return m_shownPosition.load(); }
    void SetShownPosition(double position) { m_shownPosition.store(position); }
    bool IsDone() const { return m_bDone.load(); }
    void SetDone() { m_bDone.store(true); }
    bool IsCancelled() const { return m_bCancelled.load(); }
    void SetCancelled() { m_bCancelled.store(true); }
    CString GetMessageText() const;
    void SetMessageText(const CString& text);
    // Counts the times from now on.
    void RestartClock();

    // "hh:mm:ss" of whole seconds; the hours have no upper limit.
    static CString FormatSeconds(DWORD seconds);
    // The time texts after the seconds since the start at the shown
    // position: the elapsed text always; the total and remaining texts only
    // above 0.01 (they keep what they had otherwise).
    static void FormatTimes(DWORD elapsedSeconds, double shownPosition, CString& elapsed, CString& remaining,
                            CString& total);

    // The GUI thread's texts as the last tick left them.
    const CString& GetElapsedText() const { return m_strElapsed; }
    const CString& GetRemainingText() const { return m_strRemaining; }
    const CString& GetTotalText() const { return m_strTotal; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Called by each tick before it reads the shown position; the task's
    // thread sets that position itself, so the base does nothing.
    virtual void UpdateShownPosition();

private:
    CProgressCtrl m_progress;
    // GUI thread: the texts bound to the labels.
    CString m_strElapsed;
    CString m_strRemaining;
    CString m_strTotal;
    CString m_strMessage;

    std::atomic<double> m_shownPosition{0.0};
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bCancelled{false};
    // Milliseconds of the tick counter, wrapping after 49 days; the
    // differences are taken modulo 2^32.
    std::atomic<DWORD> m_dwStartTime;
    mutable std::mutex m_messageLock;
    std::string m_sharedMessage;
};

} // namespace ov
