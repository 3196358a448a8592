// CSplitterWnd: hit testing and tracking of the split bars and boxes, the
// bars dragged to new sizes, and the window's paint, size, cursor and key
// handlers. These run only for messages sent to the splitter window: the
// user drags the QSplitter's own handle, which needs none of them.

#include "Mac/MacMFC/Controls/SplitterWnd.h"

#include "Mac/MacMFC/GDI/PaintDC.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"

#include <algorithm>

namespace ov {

namespace {

// The size type of a minimised window (WM_SIZE).
constexpr UINT kSizeMinimized = 1;

// A bar lies between two lines, so the largest grid of 16 rows has 15 row bars, with the codes 101
// to 115.
bool IsRowBar(int ht)
{
    return ht >= CSplitterWnd::kFirstRowBar && ht <= CSplitterWnd::kLastRowBar;
}

bool IsColumnBar(int ht)
{
    return ht >= CSplitterWnd::kFirstColumnBar && ht <= CSplitterWnd::kLastColumnBar;
}

bool IsCrossing(int ht)
{
    return ht >= CSplitterWnd::kFirstCrossing && ht <= CSplitterWnd::kLastCrossing;
}

// The row and column whose bars cross at the hit code of a crossing.
int CrossingRow(int ht)
{
    // Undoes the code built in HitTest: crossing 335 is 34 past the first, so 34 / 15 gives row 2
    // and 34 % 15 gives column 4.
    return (ht - CSplitterWnd::kFirstCrossing) / 15;
}

int CrossingColumn(int ht)
{
    return (ht - CSplitterWnd::kFirstCrossing) % 15;
}

// Redraws the tracker at its new place when it moves.
void MoveTracker(CSplitterWnd& splitter, CRect& rectTracker, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // The first call takes the tracker away at its old place and the second draws it at the new
    // one, so the rectangle may change only between them. OnInvertTracker of this class draws
    // nothing, which leaves just the moved rectangle.
    splitter.OnInvertTracker(rectTracker);
    rectTracker.OffsetRect(dx, dy);
    splitter.OnInvertTracker(rectTracker);
}

} // namespace

CRect CSplitterWnd::GetBorderedClientRect() const
{
    CRect rect;
    GetClientRect(&rect);
    // Takes the border off all four sides: a client area of 300 by 200 with borders of 2 becomes
    // the rectangle from (2, 2) to (298, 198).
    rect.DeflateRect(m_cxBorder, m_cyBorder);
    return rect;
}

CRect CSplitterWnd::GetSplitBoxRect(bool bVert) const
{
    const CRect rectClient = GetBorderedClientRect();
    CRect rectInside = rectClient;
    GetInsideRect(rectInside);
    // The box is the strip between the inside rectangle and the client edge. GetInsideRect of this
    // class reserves nothing, so both edges coincide, the box has no width and no point falls in
    // it. An override that moves the right edge in gives it room.
    if (bVert)
        return CRect(rectInside.right, rectClient.top, rectClient.right, rectClient.top + m_cySplitter);
    return CRect(rectClient.left, rectInside.bottom, rectClient.left + m_cxSplitter, rectClient.bottom);
}

int CSplitterWnd::GetBarStart(bool bRows, int nLine) const
{
    // Lines not laid out yet (current size -1) take no room.
    const CRect rectClient = GetBorderedClientRect();
    const std::vector<CRowColInfo>& info = bRows ? m_rowInfo : m_colInfo;
    // Line nLine has nLine bars before it, and the loop adds the sizes of the lines up to and
    // including nLine. With a border of 2, gaps of 7 and rows of 100 and 80, bar 0 starts at 2 +
    // 100 = 102 and bar 1 at 2 + 7 + 180 = 189.
    int nStart = (bRows ? rectClient.top : rectClient.left) + nLine * (bRows ? m_cySplitterGap : m_cxSplitterGap);
    for (int i = 0; i <= nLine && i < static_cast<int>(info.size()); ++i)
        nStart += std::max(info[static_cast<std::size_t>(i)].nCurSize, 0);
    return nStart;
}

int CSplitterWnd::HitTest(CPoint pt) const
{
    if (m_bHasVScroll && m_nRows < m_nMaxRows && GetSplitBoxRect(true).PtInRect(pt))
        return kVertSplitBox;
    if (m_bHasHScroll && m_nCols < m_nMaxCols && GetSplitBoxRect(false).PtInRect(pt))
        return kHorzSplitBox;
    if (!GetBorderedClientRect().PtInRect(pt))
        return kNoHit;
    const auto HitBar = [this](bool bRows, int nPos) {
        const int nLines = bRows ? m_nRows : m_nCols;
        const int nGap = bRows ? m_cySplitterGap : m_cxSplitterGap;
        // Stops one short of the count, since the last line has no bar after it. The end of a bar
        // is exclusive: a bar at 102 with a gap of 7 takes the positions 102 to 108.
        for (int nLine = 0; nLine < nLines - 1; ++nLine) {
            const int nStart = GetBarStart(bRows, nLine);
            if (nPos >= nStart && nPos < nStart + nGap)
                return nLine;
        }
        return -1;
    };
    const int row = HitBar(true, pt.y);
    const int col = HitBar(false, pt.x);
    // Tested before the single bars, because a point on a crossing lies on both of them. Row bar 1
    // with column bar 2 gives 301 + 15 + 2 = 318.
    if (row >= 0 && col >= 0)
        return kFirstCrossing + row * 15 + col;
    if (col >= 0)
        return kFirstColumnBar + col;
    if (row >= 0)
        return kFirstRowBar + row;
    return kNoHit;
}

void CSplitterWnd::GetInsideRect(CRect&) const
{
}

// Expects m_rectLimit to hold the whole inside rectangle, as StartTracking sets it: the limit is
// only narrowed here, so a further call for the same direction would narrow it again. Crossings
// and the double box must be taken apart by the caller, as their codes give an empty rectangle.
void CSplitterWnd::GetHitRect(int ht, CRect& rectHit)
{
    const bool bRowCode = ht == kVertSplitBox || IsRowBar(ht);
    const bool bColumnCode = ht == kHorzSplitBox || IsColumnBar(ht);
    // A bar is only where a line has another after it.
    const int nLine = IsRowBar(ht) ? ht - kFirstRowBar : IsColumnBar(ht) ? ht - kFirstColumnBar : -1;
    if ((!bRowCode && !bColumnCode) || nLine >= (bRowCode ? m_nRows : m_nCols) - 1) {
        rectHit = CRect();
        return;
    }
    const CRect rectClient = GetBorderedClientRect();
    int x = rectClient.left;
    int y = rectClient.top;
    int cx = rectClient.Width();
    int cy = rectClient.Height();
    // Clears both axes, though only one is set below. That is why StartTracking saves the vertical
    // offset between its two calls.
    m_ptTrackOffset = CPoint(0, 0);
    if (bRowCode) {
        cy = m_cySplitter - 2 * m_cyBorder;
        m_ptTrackOffset.y = -(cy / 2);
        // The limit applies to the tracker's top edge, so its own height comes off the bottom.
        // With a bar of 7 and borders of 2 the tracker is 3 high and the offset is -1; a bottom of
        // 198 becomes 195, and a tracker there still ends at 198.
        m_rectLimit.bottom -= cy;
        if (nLine >= 0) {
            // From the top of the row down to the bar below it.
            const int nBar = GetBarStart(true, nLine);
            // Going back from the bar by the row's size gives the top of that row, above which the
            // bar cannot be dragged. For a bar at 189 below a row of 80 the limit starts at 109.
            m_rectLimit.top = nBar - std::max(m_rowInfo[static_cast<std::size_t>(nLine)].nCurSize, 0);
            y = nBar + m_cyBorderShare;
        }
    } else {
        cx = m_cxSplitter - 2 * m_cxBorder;
        m_ptTrackOffset.x = -(cx / 2);
        m_rectLimit.right -= cx;
        if (nLine >= 0) {
            const int nBar = GetBarStart(false, nLine);
            m_rectLimit.left = nBar - std::max(m_colInfo[static_cast<std::size_t>(nLine)].nCurSize, 0);
            x = nBar + m_cxBorderShare;
        }
    }
    rectHit = CRect(x, y, x + cx, y + cy);
}

void CSplitterWnd::TrackRowSize(int y, int row)
{
    TrackLineSize(true, y, row);
}

void CSplitterWnd::TrackColumnSize(int x, int col)
{
    TrackLineSize(false, x, col);
}

// Turns a dragged bar position into an ideal size and decides whether the drag squeezes out a
// line. Current sizes are not changed here.
void CSplitterWnd::TrackLineSize(bool bRows, int nPos, int nLine)
{
    // The last line is refused because it has no bar, and because the record of the line after it
    // is read below.
    if (nLine < 0 || nLine >= (bRows ? m_nRows : m_nCols) - 1)
        return;
    CWnd* pPane = GetLinePane(bRows, nLine, 0);
    if (pPane == nullptr)
        return;
    CPoint pt = bRows ? CPoint(0, nPos) : CPoint(nPos, 0);
    // Going through screen coordinates into those of the line's first pane makes the position a
    // distance from the line's own start, which is its new size.
    ClientToScreen(&pt);
    pPane->ScreenToClient(&pt);
    const int nSize = bRows ? pt.y : pt.x;
    std::vector<CRowColInfo>& info = bRows ? m_rowInfo : m_colInfo;
    CRowColInfo& infoLine = info[static_cast<std::size_t>(nLine)];
    const CRowColInfo& infoNext = info[static_cast<std::size_t>(nLine) + 1];
    infoLine.nIdealSize = nSize;
    int nDelete = -1;
    if (nSize < infoLine.nMinSize) {
        infoLine.nIdealSize = 0;
        // The two lines together must hold the new size and the next line's minimum. With current
        // sizes of 100 and 80 and a next minimum of 20, a drag to 150 fits (180 against 170), but
        // one to 170 does not (180 against 190), and the next line is chosen for deletion.
        nDelete = nLine;
    } else if (infoLine.nCurSize + infoNext.nCurSize < nSize + infoNext.nMinSize) {
        // No room is left for the next line.
        nDelete = nLine + 1;
    }
    // A splitter without the dynamic style keeps both lines; only the ideal size recorded above
    // remains of the drag.
    if (nDelete < 0 || !IsDynamic())
        return;
    if (bRows)
        DeleteRow(nDelete);
    else
        DeleteColumn(nDelete);
}

void CSplitterWnd::StartTracking(int ht)
{
    if (ht == kNoHit)
        return;
    // Set afresh on each start, since GetHitRect only cuts pieces off the limit.
    m_rectLimit = GetBorderedClientRect();
    GetInsideRect(m_rectLimit);
    if (IsCrossing(ht) || ht == kBothSplitBoxes) {
        // Two trackers: the row's (or the vertical box's) and the column's,
        // tracked with the first one's vertical offset.
        GetHitRect(IsCrossing(ht) ? kFirstRowBar + CrossingRow(ht) : kVertSplitBox, m_rectTracker);
        const int yTrackOffset = m_ptTrackOffset.y;
        m_bTracking2 = TRUE;
        GetHitRect(IsCrossing(ht) ? kFirstColumnBar + CrossingColumn(ht) : kHorzSplitBox, m_rectTracker2);
        m_ptTrackOffset.y = yTrackOffset;
        // The box codes place both trackers at the top left, so they are moved to the middle of
        // the limit. With a limit from 2 to 195 the row tracker moves down by 193 / 2 = 96, from 2
        // to 98.
        if (ht == kBothSplitBoxes) {
            m_rectTracker.OffsetRect(0, m_rectLimit.Height() / 2);
            m_rectTracker2.OffsetRect(m_rectLimit.Width() / 2, 0);
        }
    } else {
        GetHitRect(ht, m_rectTracker);
    }
    SetCapture(this);
    SetFocus();
    // Pending painting is finished before the tracker is drawn, because a later paint would go
    // over the inverted pixels.
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_bTracking = TRUE;
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2)
        OnInvertTracker(m_rectTracker2);
    m_htTrack = ht;
}

void CSplitterWnd::StopTracking(BOOL)
{
}

BOOL CSplitterWnd::DoKeyboardSplit()
{
    int ht = kNoHit;
    // Bars that exist take precedence over new splits: any grid beyond one pane tracks its first
    // bar or first crossing, even if the other direction could still be split. Only a single pane
    // looks at the maximum counts and uses the box codes.
    if (m_nRows > 1) {
        ht = m_nCols > 1 ? kFirstCrossing : kFirstRowBar;
    } else if (m_nCols > 1) {
        ht = kFirstColumnBar;
    } else {
        const bool bSplitsRows = m_nMaxRows > 1;
        const bool bSplitsColumns = m_nMaxCols > 1;
        if (!bSplitsRows && !bSplitsColumns)
            return FALSE;
        ht = bSplitsRows && bSplitsColumns ? kBothSplitBoxes : bSplitsRows ? kVertSplitBox : kHorzSplitBox;
    }
    StartTracking(ht);
    return TRUE;
}

void CSplitterWnd::RecalcLayout()
{
}

void CSplitterWnd::OnDrawSplitter(CDC*, ESplitType, const CRect&)
{
}

void CSplitterWnd::OnInvertTracker(const CRect&)
{
}

void CSplitterWnd::DrawAllSplitBars(CDC*, int, int)
{
}

void CSplitterWnd::SetSplitCursor(int)
{
}

BOOL CSplitterWnd::CreateScrollBarCtrl(DWORD, UINT)
{
    return FALSE;
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking) {
        SetSplitCursor(HitTest(point));
        return;
    }
    // The offset of minus half the thickness centres the tracker on the pointer: for a tracker 3
    // high, a pointer at 150 puts its top at 149.
    point.Offset(m_ptTrackOffset.x, m_ptTrackOffset.y);
    // In a very small window the narrowed limit can end before it starts. std::clamp needs its
    // lower bound not above its upper one, so the upper bound is raised to the lower, and the
    // tracker then stays at that edge.
    point.x = std::clamp(point.x, m_rectLimit.left, std::max(m_rectLimit.left, m_rectLimit.right));
    point.y = std::clamp(point.y, m_rectLimit.top, std::max(m_rectLimit.top, m_rectLimit.bottom));
    if (m_htTrack == kVertSplitBox || IsRowBar(m_htTrack)) {
        MoveTracker(*this, m_rectTracker, 0, point.y - m_rectTracker.top);
    } else if (m_htTrack == kHorzSplitBox || IsColumnBar(m_htTrack)) {
        MoveTracker(*this, m_rectTracker, point.x - m_rectTracker.left, 0);
    } else {
        // A crossing or the double box moves two trackers, each along its own axis: the first
        // follows y, the second x.
        MoveTracker(*this, m_rectTracker, 0, point.y - m_rectTracker.top);
        MoveTracker(*this, m_rectTracker2, point.x - m_rectTracker2.left, 0);
    }
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_RETURN:
        StopTracking(TRUE);
        return;
    case VK_ESCAPE:
        StopTracking(FALSE);
        return;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // The arrows would move the mouse cursor along the tracked bar; the
        // layer does not place the cursor, so they change nothing.
        return;
    default:
        Default();
    }
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    // A press outside the bars gives hit code 0, which StartTracking ignores. A press while
    // tracking does not start again, which would reset the limit and the tracker.
    if (!m_bTracking)
        StartTracking(HitTest(point));
    Default();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint)
{
    StopTracking(TRUE);
    Default();
}

void CSplitterWnd::OnCancelMode()
{
    StopTracking(FALSE);
}

void CSplitterWnd::OnLButtonDblClk(UINT, CPoint point)
{
    if (!IsDynamic() || m_hWnd == nullptr)
        return;
    const int ht = HitTest(point);
    if (ht == kVertSplitBox) {
        SplitRow(m_rowInfo[0].nCurSize / 2);
    } else if (ht == kHorzSplitBox) {
        SplitColumn(m_colInfo[0].nCurSize / 2);
    } else if (IsRowBar(ht)) {
        // The code names the bar below row r, so a double click on it deletes the row above the
        // bar; for a column bar it is the column to its left.
        DeleteRow(ht - kFirstRowBar);
    } else if (IsColumnBar(ht)) {
        DeleteColumn(ht - kFirstColumnBar);
    } else if (IsCrossing(ht)) {
        DeleteRow(CrossingRow(ht));
        // Both numbers come from the code found before the first deletion. Removing a row does not
        // renumber columns, so the column number still holds.
        DeleteColumn(CrossingColumn(ht));
    }
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    // A minimised or empty window has no room to divide and skips the layout step; the base
    // handler gets the message in either case.
    if (nType != kSizeMinimized && cx > 0 && cy > 0)
        RecalcLayout();
    CWnd::OnSize(nType, cx, cy);
}

LRESULT CSplitterWnd::OnDisplayChange(WPARAM wParam, LPARAM lParam)
{
    if (!IsIconic() && IsWindowVisible())
        RecalcLayout();
    return CWnd::OnDisplayChange(wParam, lParam);
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // TRUE reports the cursor as handled, so the base handler does not replace the one OnMouseMove
    // chose through SetSplitCursor. A message for a child window or a non-client part goes on to
    // the base.
    if (nHitTest == HTCLIENT && pWnd == this && !m_bTracking)
        return TRUE;
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CSplitterWnd::OnNcCreate(LPCREATESTRUCT)
{
    Default();
    return 0;
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    // The same conditions as in HitTest: a box is offered only while its direction has a shared
    // bar and the grid has not reached its maximum.
    if (m_bHasVScroll && m_nRows < m_nMaxRows)
        OnDrawSplitter(&dc, splitBox, GetSplitBoxRect(true));
    if (m_bHasHScroll && m_nCols < m_nMaxCols)
        OnDrawSplitter(&dc, splitBox, GetSplitBoxRect(false));
    CRect rectInside = GetBorderedClientRect();
    GetInsideRect(rectInside);
    DrawAllSplitBars(&dc, rectInside.right, rectInside.bottom);
}

void CSplitterWnd::OnSysCommand(WPARAM, LPARAM)
{
}

} // namespace ov
