/*
 * Tells which frame a bar docks at and whether it floats. A parent frame takes precedence over the
 * stored dock site, and a dock bar's own flag over its container's.
 */
#include "Mac/MacMFC/Controls/ControlBar.h"

#include "Mac/MacMFC/Frames/FrameWnd.h"

namespace ov {

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

CFrameWnd* CControlBar::GetDockingFrame() const
{
    if (auto* pFrame = static_cast<CFrameWnd*>(GetParentFrame()))
        return pFrame;
    return m_pDockSite;
}

BOOL CControlBar::IsFloating() const
{
    if (const auto* pDockBar = dynamic_cast<const CDockBar*>(this))
        return pDockBar->m_bFloating;
    return m_pDockBar != nullptr && m_pDockBar->m_bFloating;
}

} // namespace ov
