#pragma once

// CWndTimer: a window timer (CWnd::SetTimer). A QTimer ticks every elapse
// milliseconds; each tick is posted as a task event and reaches the
// window's OnTimer from the event loop, after the current event. Ticks
// still queued when the timer object is destroyed are dropped. GUI thread
// only.

#include "Mac/MacMFC/Threads/MacTimer.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QObject>

#include <memory>

class QTimer;

namespace ov {

class CWndTimer : public QObject, public CMacTimer {
public:
    CWndTimer(CWnd* pWnd, int nIDEvent);
    ~CWndTimer() override;

    // Stores the procedure (never called) and starts ticking every nElapse
    // milliseconds; TRUE.
    BOOL SetTimer(UINT nElapse, TIMERPROC lpfnTimer);

    // A new Qt timer with the period replaces the running one; the first
    // tick comes after one period (the initial delay is not used). TRUE.
    BOOL Start(UINT nInitialDelay, UINT nPeriod) override;
    // Deletes the Qt timer; TRUE.
    BOOL Stop() override;
    // Posts the tick to the window.
    void Fire() override;

    int GetIDEvent() const { return m_nIDEvent; }
    bool IsTicking() const { return m_pTimer != nullptr; }

private:
    CWnd* m_pWnd;
    int m_nIDEvent;
    TIMERPROC m_lpfnTimer = nullptr;
    std::unique_ptr<QTimer> m_pTimer;
    // Owns nothing (its deleter does nothing); posted ticks hold weak
    // references, which expire with this object.
    std::shared_ptr<CWnd> m_window;
};

} // namespace ov
