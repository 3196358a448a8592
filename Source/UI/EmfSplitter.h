#pragma once

// CEMFSplitter: the splitter of a score window (CEMFFrame), holding two
// score views of one document: the image pane (pane index 0), which shows
// the scanned page images, and the score pane. Stacked, the image pane is on
// top; side by side, the score pane is on the left. Either pane may be
// collapsed so that the other fills the window.
//
// The split ratio is the share of the Qt splitter's extent (height when
// stacked, width side by side) that its first widget takes: the image pane
// when stacked, the score pane side by side. The frame owns the splitter as
// a member; the pane views belong to the window tree and the frame destroys
// them before it goes. GUI thread only.

#include "Mac/MacMFC/Controls/SplitterWnd.h"

class QSplitter;

namespace ov {

class CEMFSplitter : public CSplitterWnd {
    DECLARE_DYNCREATE(CEMFSplitter)
    DECLARE_MESSAGE_MAP()

public:
    // Layout modes: stacked (two rows, one column), side by side (one row,
    // two columns); the overlay mode is never entered.
    static constexpr int kStacked = 0;
    static constexpr int kSideBySide = 1;
    static constexpr int kOverlay = 2;
    // Pane states: both panes shown, only the image pane, only the score
    // pane.
    static constexpr int kBothPanes = 0;
    static constexpr int kImagePaneOnly = 1;
    static constexpr int kScorePaneOnly = 2;

    CEMFSplitter() = default;
    ~CEMFSplitter() override;

    // A dynamic splitter whose QSplitter reports its moves to
    // OnSplitterMoved.
    BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                DWORD dwStyle, UINT nID) override;
    using CSplitterWnd::Create;
    // The pane view at (row, column) of the document of the context (of the
    // active view when none); then every pane learns its index and the pane
    // count. FALSE when the view cannot be made or created.
    BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                    CCreateContext* pContext) override;
    // The shared-scroll-bar flags follow WS_HSCROLL and WS_VSCROLL.
    void SetScrollStyle(DWORD dwStyle) override;
    // The pane that stays alone becomes pane 0 of 1.
    void DeleteView(int row, int col) override;
    // Ratio of the position to the client height (stacked) or width (side
    // by side), at most 0.95; side by side it is the image pane's share.
    void SetSplitterPos(int nPos) override;
    // The score pane takes the whole extent.
    virtual void ShowScoreOnly();
    // The active view and its companion pane recompute their scroll sizes.
    virtual void OnSplitterMoved();

    // Side by side the base's column split at the position; stacked its
    // height-based position.
    void SplitAt(int nPos);
    void SetRatio(float ratio);
    float GetRatio() const;
    // kBothPanes, kImagePaneOnly or kScorePaneOnly.
    int GetPaneState() const;
    // SetSplitterPos; 0.
    int MoveSplitter(int nPos);

    int GetLayoutMode() const { return m_nLayoutMode; }
    // Turns the panes to the layout (kStacked or kSideBySide): the Qt
    // splitter's orientation, the grid's counts and maxima and the panes'
    // child ids. Nothing when the splitter has that layout already.
    void SetLayout(int nMode);

private:
    QSplitter* GetSplitterWidget() const;
    // The pane (0, 0) takes the id of the position, the other pane the id
    // of (0, 0).
    void SwapPaneIds(int row, int col);
    // Tells every pane its index and the pane count.
    void NumberPanes();

    int m_nLayoutMode = kStacked;
};

} // namespace ov
