#pragma once

// CScrollView: a view that shows a document larger than its window. Its
// widget is a scroll area whose bars are the frame's scroll-bar controls;
// it keeps the document's total size with the page and line steps, keeps
// the bars' ranges in step with the window size, scrolls by the bars' and
// the wheel's actions and shifts the drawing origin by the scroll position
// (OnPrepareDC). Sizes are device pixels. GUI thread only.

#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Size.h"

namespace ov {

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
    DECLARE_MESSAGE_MAP()

public:
    // Map mode -1 scales the drawing to fit the window.
    static constexpr int kScaleToFit = -1;

    ~CScrollView() override;

    // The total size, the page step (a tenth of the total when 0) and the
    // line step (a tenth of the page when 0); negative heights count as
    // positive for the bars. The bars follow at once when the view has a
    // widget; a changed map mode repaints.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = CSize(0, 0),
                        const SIZE& sizeLine = CSize(0, 0));
    // Fits the bars' ranges and pages to the client size and the total size,
    // keeping the position inside the new range. Never recurses.
    void UpdateBars();
    // The two scroll positions; (0, 0) when scaling to fit; an axis centred
    // in a larger window reads minus half the free space.
    CPoint GetDeviceScrollPosition() const;
    void ScrollToDevicePosition(POINT ptDev);
    // Scrolls two lines up (positive delta) or down, horizontally with the
    // horizontal-wheel flag 0x8000.
    void DoMouseWheel(UINT nFlags, short zDelta);

    CSize GetTotalSize() const { return m_totalLog; }
    CSize GetPageSize() const { return m_pageDev; }
    CSize GetLineSize() const { return m_lineDev; }
    int GetMapMode() const { return m_nMapMode; }
    void SetCenter(BOOL bCenter) { m_bCenter = bCenter; }

    // The scroll area's viewport: the drawing surface, without the bars.
    void GetClientRect(LPRECT lpRect) const override;
    // The cursor goes to the viewport, where the mouse is.
    BOOL SetCursor(HCURSOR hCursor) override;
    void Repaint() override;

    // Line, page, track, top and bottom per axis (low byte horizontal, high
    // byte vertical code).
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;
    // Moves the positions by the size within the ranges; FALSE when nothing
    // moves.
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    // Origin minus the scroll position (none when printing); scaling to fit
    // maps the total size onto the window.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // The view scrolls itself unless Shift or Ctrl is held or it is a
    // splitter's pane (the splitter scrolls its panes).
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    // Panning with the middle button is not offered.
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    // A tenth of the size on each axis that is asked for.
    virtual CSize GetWheelScrollDistance(CSize sizeDistance, BOOL bHorz, BOOL bVert);

protected:
    CScrollView() = default;

    CWnd* m_pAnchorWindow = nullptr; // owned; never made here
    int m_nMapMode = 0;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bCenter = FALSE;
    BOOL m_bInsideUpdate = FALSE;

private:
    // The two scroll positions; an axis centred in a larger window reads
    // minus half the free space.
    CPoint CentredScrollPosition() const;
    // One fitting of the bars; true when the client size changed meanwhile.
    bool UpdateBarsForClientSize();
    bool ClientSizeChanged(const CRect& rectBefore) const;
    // A bar that reports a user action has already moved by its own steps:
    // it goes back to where it was, so that the view's own scrolling moves
    // it once, by the view's steps.
    static void UndoBarMove(CScrollBar* pScrollBar);
};

} // namespace ov
