/*
 * Forwards scroll calls to a slider control that some other object owns. Attach must come first,
 * and the control must outlive the adapter's use of it, because only a plain pointer is kept.
 */
#include "MIDI/Dialogs/MCScrollBar.h"

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"

namespace ov {

IMPLEMENT_DYNCREATE(CMCScrollBar, CWnd)

int CMCScrollBar::Attach(CScrollBar* scrollBar)
{
    if (scrollBar == nullptr)
        return 0;
    // Each call doubles the id, for example 100 to 200, so a control should be attached only once.
    scrollBar->SetDlgCtrlID(2 * scrollBar->GetDlgCtrlID());
    scrollBar->GetWindowRect(&m_attachedRect);
    m_pScrollBar = scrollBar;
    if ((scrollBar->GetStyle() & SBS_VERT) != 0)
        m_bHorizontal = false;
    return 1;
}

int CMCScrollBar::GetScrollPos() const
{
    return m_pScrollBar != nullptr ? m_pScrollBar->GetScrollPos() : 0;
}

void CMCScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    // Without a control the two outputs are not written, so callers should set them beforehand.
    if (m_pScrollBar != nullptr)
        m_pScrollBar->GetScrollRange(lpMinPos, lpMaxPos);
}

void CMCScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
}

int CMCScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    return m_pScrollBar != nullptr ? m_pScrollBar->SetScrollPos(nPos, bRedraw) : 0;
}

int CMCScrollBar::SetStep(UINT mask, int step)
{
    if (m_pScrollBar == nullptr)
        return 0;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // The mask decides which of the two step fields counts; both are filled with the same value so
    // that one helper serves page and line.
    info.fMask = mask;
    info.nPage = static_cast<UINT>(step);
    info.nLineStep = step;
    return m_pScrollBar->SetScrollInfo(&info);
}

int CMCScrollBar::SetPageSize(int nPage)
{
    return SetStep(SIF_PAGE, nPage);
}

int CMCScrollBar::SetLineSize(int nLine)
{
    return SetStep(SIF_LINESTEP, nLine);
}

int CMCScrollBar::SetSliderImages(UINT nGrooveId, UINT nHandleId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId)
{
    // The result is 1 even when no control is attached.
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetSliderStyleSheet(nGrooveId, nHandleId, nCheckedId, nHoverId, nDisabledId);
    return 1;
}

} // namespace ov
