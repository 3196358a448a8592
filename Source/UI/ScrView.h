#pragma once

// CScrView: the scrolling document view of the program, the base of the
// score view (through CScrollZoomView) and of the MIDI editor views. Unlike
// the framework's CScrollView it keeps its sizes in device pixels of its
// own and maps them onto scroll bars whose values stay within 32760: a range
// larger than that is counted in units of several pixels. A fixed left and
// top margin of the client area does not scroll; derived views draw rulers
// or headers there.
//
// Its widget is a scroll area whose viewport it paints. Outside a splitter
// its bars are the frame's scroll-bar controls; a splitter pane has its own
// two controls (child ids 0xEA00 and 0xEA10), owned by the view. The view
// belongs to its frame's window tree and deletes itself when its window
// goes. GUI thread only.

#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Size.h"

#include <memory>

namespace ov {

class CScrollBar;

class CScrView : public CView {
    DECLARE_DYNCREATE(CScrView)
    DECLARE_MESSAGE_MAP()

public:
    // No bar value goes above this; larger ranges scroll in units.
    static constexpr int kMaxBarValue = 32760;
    // The child ids of a splitter pane's own scroll-bar controls.
    static constexpr UINT kHorzBarId = 0xEA00;
    static constexpr UINT kVertBarId = 0xEA10;

    CScrView();
    ~CScrView() override;

    // The scrollable size and one line step, in pixels. The page becomes
    // the client size less the margins; the bars follow when the view has
    // its widget, and the position is kept as far as the new range allows.
    void SetScrollSizes(CSize sizeTotal, CSize sizeLine);
    // The scroll position in pixels; 0 for an axis without a bar.
    CSize GetScrollPosition() const;
    // Scrolls to the pixel position, as far as the range allows.
    void ScrollToPosition(CPoint point);

    // Scroll codes (SB_...) applied to one axis; the position is in pixels.
    virtual void ScrollHorz(UINT nSBCode, UINT nPos);
    virtual void ScrollVert(UINT nSBCode, UINT nPos);
    // The bar's (SB_HORZ, SB_VERT) position, range and range maximum in
    // pixels.
    virtual int GetScrollPos(int nBar) const;
    virtual int GetScrollLimit(int nBar);
    virtual void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    // Ctrl and the wheel: the base does nothing.
    virtual void OnZoomIn();
    virtual void OnZoomOut();

    // Shows the bar (SB_HORZ, SB_VERT) as needed or never, when the widget
    // is a scroll area.
    void ShowScrollBarPolicy(int nBar, bool bShow);

    CSize GetTotalSize() const { return m_sizeTotal; }
    CSize GetScrollPage() const { return m_sizePage; }
    CSize GetLineSize() const { return m_sizeLine; }
    CSize GetScrollRangeSize() const { return m_sizeRange; }
    CSize GetBarMaximum() const { return m_sizeBarMax; }
    int GetHorzUnit() const { return m_nHorzUnit; }
    int GetVertUnit() const { return m_nVertUnit; }
    int GetLeftMargin() const { return m_nLeftMargin; }
    int GetTopMargin() const { return m_nTopMargin; }
    CPoint GetLastMousePoint() const { return m_ptLastMouse; }

    // The frame's bar outside a splitter when the frame has one; otherwise
    // the view's own control, or none.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    // The scroll area's viewport: the drawing surface without the bars.
    void GetClientRect(LPRECT lpRect) const override;
    BOOL SetCursor(HCURSOR hCursor) override;
    void Repaint() override;
    void RepaintRect(const CRect& rect) override;
    // The base view draws nothing.
    void OnDraw(CDC* pDC) override;

    // Builds the scroll area with its event translation and bars, then
    // joins the document.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    // The page follows the window; then every command's state is refreshed.
    void OnSize(UINT nType, int cx, int cy) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // One line per wheel event; with Ctrl the vertical wheel zooms.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    // Low byte the horizontal code, high byte the vertical one (0xFF: no
    // action); nPos in bar units for SB_THUMBTRACK.
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;
    // Moves by the pixel delta within the range; always TRUE.
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    // The drawing origin: the margins less the scroll position (none when
    // printing).
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    CSize m_sizeRange;
    CSize m_sizeTotal;
    CSize m_sizePage;
    CSize m_sizeLine;
    CSize m_sizeBarMax;
    CPoint m_ptLastMouse;
    int m_nTopMargin = 0;
    int m_nLeftMargin = 0;
    int m_nHorzUnit = 1;
    int m_nVertUnit = 1;

private:
    // The bar's position in bar units.
    int GetBarPosition(int nBar) const;
    // Fits one bar to its range.
    void ApplyBar(int nBar, int nTotal, int nPage, int nBarMax, int nUnit);
    // A bar that reports a user action has already moved by its own step:
    // it goes back, so that the view moves it once, by the view's step.
    void UndoOwnBarMove(int nBar, CScrollBar* pScrollBar);
    // Makes the splitter pane's own bar controls.
    void CreatePaneBars();

    std::unique_ptr<CScrollBar> m_pHorzBar;
    std::unique_ptr<CScrollBar> m_pVertBar;
};

} // namespace ov
