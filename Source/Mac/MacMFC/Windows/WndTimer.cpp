/*
 * Turns Qt timer ticks into posted OnTimer calls, using a weak reference to tell whether the timer
 * object still exists when a tick is delivered.
 */
#include "Mac/MacMFC/Windows/WndTimer.h"

#include "Mac/MacMFC/App/KitServices.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <climits>

namespace ov {

CWndTimer::CWndTimer(CWnd* pWnd, int nIDEvent)
    : m_pWnd(pWnd)
    , m_nIDEvent(nIDEvent)
    , m_window(pWnd, [](CWnd*) {})
{
}

CWndTimer::~CWndTimer()
{
    m_pTimer.reset();
    m_window.reset();
}

BOOL CWndTimer::SetTimer(UINT nElapse, TIMERPROC lpfnTimer)
{
    m_lpfnTimer = lpfnTimer;
    return Start(nElapse, nElapse);
}

BOOL CWndTimer::Start(UINT, UINT nPeriod)
{
    m_pTimer = std::make_unique<QTimer>();
    connect(m_pTimer.get(), &QTimer::timeout, this, [this] { Fire(); });
    // QTimer takes a signed int: without the limit, a period of 0xFFFFFFFF would turn into -1
    // instead of 2147483647 milliseconds.
    m_pTimer->start(static_cast<int>(std::min<UINT>(nPeriod, static_cast<UINT>(INT_MAX))));
    return TRUE;
}

BOOL CWndTimer::Stop()
{
    m_pTimer.reset();
    return TRUE;
}

void CWndTimer::Fire()
{
    if (m_pWnd == nullptr)
        return;
    // Killing or replacing the timer expires this reference, so a late tick finds no target.
    const std::weak_ptr<CWnd> window = m_window;
    const UINT_PTR nIDEvent = static_cast<UINT_PTR>(m_nIDEvent);
    AfxPostTask([window, nIDEvent] {
        if (const std::shared_ptr<CWnd> target = window.lock())
            target->OnTimer(nIDEvent);
    });
}

} // namespace ov
