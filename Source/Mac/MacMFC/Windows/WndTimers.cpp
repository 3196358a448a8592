// CWnd's window timers: one CWndTimer per id, owned by the window.

#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Windows/WndTimer.h"

namespace ov {

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    const int id = static_cast<int>(nIDEvent);
    auto timer = std::make_unique<CWndTimer>(this, id);
    if (!timer->SetTimer(nElapse, lpfnTimer))
        return 0;
    m_timers[id] = std::move(timer);
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return m_timers.erase(static_cast<int>(nIDEvent)) > 0 ? TRUE : FALSE;
}

} // namespace ov
