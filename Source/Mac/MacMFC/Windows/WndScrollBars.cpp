// CWnd's scroll-bar requests: each goes to the scroll-bar control of the bar
// (GetScrollBarCtrl); a window without one answers for its own bar, which
// this layer does not draw.

#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

namespace ov {

// A result of 0 can mean either position 0 or no control for this bar.
int CWnd::GetScrollPos(int nBar) const
{
    const CScrollBar* pBar = GetScrollBarCtrl(nBar);
    return pBar != nullptr ? pBar->GetScrollPos() : 0;
}

int CWnd::GetScrollLimit(int nBar)
{
    // Both start at 0, so a range that is not filled in gives the limit 0.
    int nMin = 0;
    int nMax = 0;
    if (const CScrollBar* pBar = GetScrollBarCtrl(nBar))
        pBar->GetScrollRange(&nMin, &nMax);
    else
        ::ov::GetScrollRange(m_hWnd, nBar, &nMin, &nMax);
    return nMax;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    return pBar != nullptr ? pBar->SetScrollPos(nPos, bRedraw) : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        pBar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    return pBar != nullptr ? pBar->SetScrollInfo(lpScrollInfo, bRedraw) : FALSE;
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    // SB_BOTH handles the horizontal bar by a nested call and then goes on as a vertical request,
    // so each bar finds its own control or falls back by itself.
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        nBar = SB_VERT;
    }
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    if (pBar == nullptr) {
        ShowScrollBar(m_hWnd, nBar, bEnable);
        return;
    }
    // Disabling also collapses the range to 0..0. Enabling does not bring the old range back, so
    // the caller has to set it again.
    if (!bEnable)
        pBar->SetScrollRange(0, 0, TRUE);
    pBar->EnableWindow(bEnable);
}

} // namespace ov
