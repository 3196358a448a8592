#pragma once

// CSplitterWnd: the window that divides a document window into panes, each
// pane holding one view. Its widget is the kit's splitter widget, placed in
// the content layout of the child frame's sub-window; the QSplitter lays the
// panes out and lets the user drag its handle. On top of it the window keeps
// the bookkeeping of a grid of panes: maximum and current numbers of rows and
// columns, per-row and per-column sizes, panes addressed by child id
// (0xE900 + row * 16 + column), the dynamic split operations and the message
// handlers of a splitter window.
//
// The QSplitter draws the handle and the user drags it: the drawing, tracker
// and cursor operations below do nothing, and no Qt event translator sits on
// the splitter widget, so its message handlers run only for messages sent to
// the window. Shared scroll bars (0xEA00 + column, 0xEA10 + row) are the
// splitter's registered scroll-bar children; this class never makes any
// (CreateScrollBarCtrl answers FALSE).
//
// Abstract: a derived splitter records the shared-scroll-bar style. The
// splitter window owns its widget and the size records; the pane views
// belong to the window tree and delete themselves when they are destroyed
// (DeleteView, DestroyAllPanes), which the owning frame must do before it
// goes. GUI thread only.

#include "Mac/MacMFC/Size.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <vector>

namespace ov {

class CDC;
class CView;
struct CRuntimeClass;

// The dynamic-split style bit: double clicks and dragged bars may delete
// rows and columns.
constexpr DWORD SPLS_DYNAMIC_SPLIT = 0x0001;

// Child ids of a splitter: the panes from kFirstPaneId + row * 16 + column
// up to kLastPaneId, the shared horizontal scroll bar of column c at
// kFirstHorzBarId + c and the shared vertical bar of row r at
// kFirstVertBarId + r.
constexpr int kFirstPaneId = 0xE900;
constexpr int kLastPaneId = 0xE9FF;
constexpr int kFirstHorzBarId = 0xEA00;
constexpr int kFirstVertBarId = 0xEA10;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
    DECLARE_MESSAGE_MAP()

public:
    // The sizes of one row or column in pixels; a current size of -1 means
    // not laid out.
    struct CRowColInfo {
        int nMinSize;
        int nIdealSize;
        int nCurSize;
    };

    // The hit codes of HitTest: nothing, the split boxes (both only from the
    // keyboard), the bar below row r (kFirstRowBar + r), the bar right of
    // column c (kFirstColumnBar + c) and their crossing
    // (kFirstCrossing + r * 15 + c).
    enum HitCode : int {
        kNoHit = 0,
        kVertSplitBox = 1,
        kHorzSplitBox = 2,
        kBothSplitBoxes = 3,
        kFirstRowBar = 101,
        kLastRowBar = 115,
        kFirstColumnBar = 201,
        kLastColumnBar = 215,
        kFirstCrossing = 301,
        kLastCrossing = 525,
    };

    // What OnDrawSplitter is asked to draw.
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };

    // The most rows and columns a splitter can have: the pane ids hold the
    // row and column in four bits each.
    static constexpr int kMaxGridSize = 16;

    ~CSplitterWnd() override;

    // ---- creation (SplitterWnd.cpp) ----
    // A dynamic splitter of at most nMaxRows (2 to 16) by nMaxCols (1 to 16)
    // panes: two rows of one column at once, each pane a view of the
    // context's view class made through CreateView, the first collapsed.
    // FALSE without a context or view class, for a grid out of range, when
    // the window cannot be made, or when a pane cannot be made (the panes
    // made and the window are destroyed).
    virtual BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                        DWORD dwStyle, UINT nID);
    using CWnd::Create;
    // A static splitter of nRows by nCols (1 to 16 each) panes, none made
    // yet: the caller makes each with CreateView.
    virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID);
    // The pane at (row, column): a new object of the class created as a
    // child window with the pane's id, sized to sizeInit. Without a context
    // the pane gets a zeroed one (no document) and its initial update at
    // once. FALSE for a position outside the maximum grid or already
    // holding a pane, for a class that makes no window, and when the window
    // cannot be created.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                            CCreateContext* pContext);
    // Records the shared-scroll-bar flags of the style.
    virtual void SetScrollStyle(DWORD dwStyle) = 0;

    // ---- panes and their grid (SplitterWndPanes.cpp) ----
    // The pane's window (CWnd::GetDlgItem of its id), or none.
    CWnd* GetPane(int row, int col);
    int IdFromRowCol(int row, int col) const;
    // The row and column of a pane id; FALSE (outputs untouched) for an id
    // outside the pane ids. Either pointer may be null.
    static BOOL RowColFromId(int nID, int* pRow, int* pCol);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRows() const { return m_nMaxRows; }
    int GetMaxColumns() const { return m_nMaxCols; }
    // The row's current and minimum size; a row outside the maximum leaves
    // both untouched.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    // Sets the row's ideal and minimum size; nothing for a row outside the
    // maximum.
    void SetRowInfo(int row, int cyIdeal, int cyMin);

    // ---- the QSplitter's division (SplitterWnd.cpp) ----
    // The client height times the first pane's share, truncated.
    int GetSplitterPos() const;
    // Gives the first pane the position's share of the client height, at
    // most 0.95 (no lower limit). A splitter without height has nothing to
    // divide and stays as it is.
    virtual void SetSplitterPos(int nPos);
    // The first pane gets no room, the second all of it.
    virtual void CollapseFirstPane();

    // ---- split and delete (SplitterWndPanes.cpp) ----
    // Moves the division to the position (SetSplitterPos); TRUE.
    virtual BOOL SplitRow(int cyBefore);
    // Adds a column at the position: the last column keeps cxBefore (less
    // the border), the new one the rest less a bar; each row gets a view of
    // the dynamic view class there. FALSE when the grid has no room for a
    // column, when either column would be smaller than its minimum, when a
    // needed shared bar cannot be made, or when a view cannot be made (the
    // views made for the column are deleted again).
    virtual BOOL SplitColumn(int cxBefore);
    // Deletes the panes of the row (column) and renumbers those below (to the
    // right) with their shared bars; nothing for a row (column) outside the
    // current grid or for the last one left.
    virtual void DeleteRow(int rowDelete);
    virtual void DeleteColumn(int colDelete);
    // Destroys the pane: its window goes, a view deletes itself and its
    // widget leaves the splitter. Nothing for a missing pane.
    virtual void DeleteView(int row, int col);
    // DeleteView for every pane, column by column.
    void DestroyAllPanes();

    // ---- the active pane (SplitterWndPanes.cpp) ----
    // The pane is not tracked here: whatever is active (the frame's active
    // view, else the focus window), no pane is reported, and both outputs
    // become -1; with nothing active the outputs are left as they are.
    virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    // Makes the pane (or pWnd) active: a view becomes the frame's active
    // view, any other window takes the focus. Nothing for a missing pane.
    virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
    virtual BOOL CanActivateNext(BOOL bPrev = FALSE);
    // Activates the next pane in row-major order (the previous with bPrev),
    // wrapping around; nothing without an active pane.
    virtual void ActivateNext(BOOL bPrev = FALSE);
    // Synchronised scrolling of the other panes is not offered: the views
    // scroll themselves. FALSE.
    virtual BOOL DoScroll(CView* pViewFrom, UINT nScrollCode, BOOL bDoScroll = TRUE);
    virtual BOOL DoScrollBy(CView* pViewFrom, CSize sizeScroll, BOOL bDoScroll = TRUE);

    // ---- tracking and drawing (SplitterWndTracking.cpp) ----
    // The hit code of a client point (see HitCode).
    virtual int HitTest(CPoint pt) const;
    // The client rectangle left for the panes; the layer reserves no room
    // for shared bars and leaves the rectangle as it is.
    virtual void GetInsideRect(CRect& rect) const;
    // The tracker rectangle of a hit code; narrows the tracking limit and
    // sets the tracking offset for it. An unknown code gives an empty
    // rectangle.
    virtual void GetHitRect(int ht, CRect& rectHit);
    // Sets the row's (column's) ideal size from a bar dragged to y (x); a
    // dynamic splitter deletes a row (column) that becomes too small. Nothing
    // for a row (column) with no bar below (right of) it.
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    // Starts tracking the bar or box of the hit code (0 does nothing): the
    // splitter takes the capture and the focus and draws the tracker.
    virtual void StartTracking(int ht);
    // Does nothing: the QSplitter moves its own handle.
    virtual void StopTracking(BOOL bAccept);
    // Starts tracking the split the keyboard chooses from the current grid;
    // FALSE when the splitter can split in no direction.
    virtual BOOL DoKeyboardSplit();
    // The layout is the QSplitter's: these do nothing.
    virtual void RecalcLayout();
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
    virtual void OnInvertTracker(const CRect& rect);
    virtual void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside);
    virtual void SetSplitCursor(int ht);
    // Shared scroll bars are not made here: FALSE.
    virtual BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID);

    // ---- messages ----
    // Commands and notifications sent to the splitter end here: TRUE
    // whether or not the window handled them (an unhandled notification's
    // result is 0).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // An action of a shared bar reaches the scroll handler of every pane of
    // its column (row), from the first; each pane starts from the bar's
    // position before the action, the last pane's scrolling stays.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // Every scroll-view pane whose shared bar is enabled scrolls by the
    // wheel; panes sharing the bar with a later pane give their scrolling
    // back. TRUE.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnCancelMode() override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam) override;
    // Does nothing.
    virtual void OnSysCommand(WPARAM nID, LPARAM lParam);

protected:
    CSplitterWnd() = default;

    // Makes the splitter widget in the content layout of the parent frame's
    // sub-window, becomes its window and the frame's child under the id and
    // sets up the size records from the minimum size. FALSE when the window
    // exists already, when the parent is no document window with a content
    // layout, or when setting up raised a framework exception (the window
    // is destroyed then).
    BOOL CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID);
    // Whether the splitter was created with SPLS_DYNAMIC_SPLIT.
    BOOL IsDynamic() const { return (m_dwSplitterStyle & SPLS_DYNAMIC_SPLIT) != 0; }

    const CRuntimeClass* m_pDynamicViewClass = nullptr;
    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    int m_cxSplitter = 7;
    int m_cySplitter = 7;
    int m_cxBorderShare = 0;
    int m_cyBorderShare = 0;
    int m_cxSplitterGap = 7;
    int m_cySplitterGap = 7;
    int m_cxBorder = 2;
    int m_cyBorder = 2;
    int m_nRows = 0;
    int m_nCols = 0;
    BOOL m_bHasHScroll = FALSE;
    BOOL m_bHasVScroll = FALSE;
    std::vector<CRowColInfo> m_colInfo; // one per maximum column
    std::vector<CRowColInfo> m_rowInfo; // one per maximum row
    BOOL m_bTracking = FALSE;
    BOOL m_bTracking2 = FALSE;
    CPoint m_ptTrackOffset;
    CRect m_rectLimit;
    CRect m_rectTracker;
    CRect m_rectTracker2;
    int m_htTrack = kNoHit;
    // The style given at creation: the splitter widget's style word is
    // computed from its Qt state and cannot carry SPLS_DYNAMIC_SPLIT.
    DWORD m_dwSplitterStyle = 0;

private:
    // Destroys the window of a failed creation and leaves the parent.
    void DestroyFailedWindow();
    // Rows (bRows) or columns: the shared work of the row and column
    // operations. A line is one row or one column; "across" counts the
    // panes of a line.
    void DeleteLine(bool bRows, int nDelete);
    void TrackLineSize(bool bRows, int nPos, int nLine);
    void RouteSharedScroll(bool bHorz, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    CWnd* GetLinePane(bool bRows, int nLine, int nAcross);
    // Destroys a child: its window goes, it gets its final destroy step and
    // leaves the child map; an object made by GetDlgItem is deleted, a
    // widget its window did not own leaves the splitter.
    void DestroyChild(CWnd* pChild);
    // Gives a child a new id and files it under that id.
    void RenumberChild(CWnd* pChild, int nID);
    // The client rectangle without the border.
    CRect GetBorderedClientRect() const;
    // The rectangle of the vertical (bVert) or horizontal split box.
    CRect GetSplitBoxRect(bool bVert) const;
    // The position of the bar that follows line nLine (its top or left).
    int GetBarStart(bool bRows, int nLine) const;
};

} // namespace ov
