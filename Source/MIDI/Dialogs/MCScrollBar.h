#pragma once

// CMCScrollBar and CLScroll: the MIDI console's adapters of its sliders. An
// adapter is attached to a slider control of a form: it renumbers the
// control (twice its id, which the console's scroll handler tests) and
// forwards the range, position, page and line calls to it; without an
// attached control every call answers 0 or does nothing. CMCRepetition is
// the base part that would repeat a held pointer's steps; the console's
// sliders are driven by their widgets, so it holds nothing. GUI thread only.

#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

class CScrollBar;

class CMCRepetition {
};

class CMCScrollBar : public CWnd, public CMCRepetition {
    DECLARE_DYNCREATE(CMCScrollBar)

public:
    CMCScrollBar() = default;

    // Takes the control (not owned): its id doubled, its window rectangle
    // kept, vertical when its style has the vertical bit; 0 without one.
    int Attach(CScrollBar* scrollBar);
    CScrollBar* GetAttached() const { return m_pScrollBar; }
    bool IsHorizontal() const { return m_bHorizontal; }
    const CRect& GetAttachedRect() const { return m_attachedRect; }

    int GetScrollPos() const;
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    // The page step and the single step; the control's answer, 0 without.
    int SetPageSize(int nPage);
    int SetLineSize(int nLine);
    // The control's slider drawn from the pictures (groove, handle, and the
    // handle checked, under the mouse and disabled); 1.
    int SetSliderImages(UINT nGrooveId, UINT nHandleId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId);

private:
    // The page (SIF_PAGE) or line (SIF_LINESTEP) step through the
    // control's scroll information.
    int SetStep(UINT mask, int step);

    CScrollBar* m_pScrollBar = nullptr;
    bool m_bHorizontal = true;
    CRect m_attachedRect;
};

class CLScroll : public CMCScrollBar {
};

} // namespace ov
