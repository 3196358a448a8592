// CSplitterWnd: the panes of the grid, the split and delete operations, the
// active pane, and the scroll bars and wheel the panes share.

#include "Mac/MacMFC/Controls/SplitterWnd.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Document/ScrollView.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Windows/WndEventBridge.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace ov {

CWnd* CSplitterWnd::GetPane(int row, int col)
{
    return GetDlgItem(IdFromRowCol(row, col));
}

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    // With row 2 and column 3 this gives 0xE900 + 32 + 3 = 0xE923. Nothing is checked here, so
    // both numbers must lie in 0 to 15: column 16 of row 0 would give 0xE910, which is the id of
    // row 1, column 0.
    return kFirstPaneId + row * 16 + col;
}

BOOL CSplitterWnd::RowColFromId(int nID, int* pRow, int* pCol)
{
    if (nID < kFirstPaneId || nID > kLastPaneId)
        return FALSE;
    // The reverse of IdFromRowCol: 0xE923 less 0xE900 is 0x23, whose high four bits give row 2 and
    // low four bits column 3. The range check above keeps both results within 0 to 15.
    if (pRow != nullptr)
        *pRow = (nID - kFirstPaneId) >> 4;
    if (pCol != nullptr)
        *pCol = (nID - kFirstPaneId) & 0xF;
    return TRUE;
}

// Lets the shared row and column code use one pair of indexes: the line first, then the pane's
// place within that line. For columns the two are swapped before GetPane, which wants the row
// first.
CWnd* CSplitterWnd::GetLinePane(bool bRows, int nLine, int nAcross)
{
    return bRows ? GetPane(nLine, nAcross) : GetPane(nAcross, nLine);
}

BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    // Unlike SplitColumn this makes no pane and leaves m_nRows alone; only the share of the first
    // pane changes.
    SetSplitterPos(cyBefore);
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    // The size records end at the maximum: a full grid takes no column.
    if (m_nCols < 1 || m_nCols >= m_nMaxCols)
        return FALSE;
    const int colNew = m_nCols;
    cxBefore -= m_cxBorder;
    const CRowColInfo& infoLast = m_colInfo[static_cast<std::size_t>(colNew - 1)];
    if (cxBefore < infoLast.nMinSize)
        return FALSE;
    // The space of the last column is divided among its remaining part, one bar and the new
    // column. With a current size of 400, a border of 2, a bar of 7 and a requested 150, cxBefore
    // becomes 148 and the new column gets 400 - 7 - 148 = 245.
    const int cxNew = infoLast.nCurSize - m_cxSplitter - cxBefore;
    // The size -1 marks a line that is not laid out, so it is refused as a real width even where
    // the minimum would let it pass.
    if (cxNew < m_colInfo[static_cast<std::size_t>(colNew)].nMinSize || cxNew == -1)
        return FALSE;
    const UINT nBarID = static_cast<UINT>(kFirstHorzBarId + colNew);
    // The bar comes before any change to the grid, so a failure here has nothing to undo.
    // CreateScrollBarCtrl of this class answers FALSE, so with m_bHasHScroll set a column can be
    // added only where a derived class overrides it.
    if (m_bHasHScroll && !CreateScrollBarCtrl(SBS_HORZ | WS_CHILD | WS_VISIBLE, nBarID))
        return FALSE;

    ++m_nCols;
    for (int row = 0; row < m_nRows; ++row) {
        const CSize sizeInit(cxNew, m_rowInfo[static_cast<std::size_t>(row)].nCurSize);
        if (CreateView(row, colNew, m_pDynamicViewClass, sizeInit, nullptr))
            continue;
        // Undoes the column: the views made in the rows above the failed one go, then the shared
        // bar, then the count. The size records are written only after the loop, so they need no
        // restoring.
        for (int rowMade = row - 1; rowMade >= 0; --rowMade)
            DeleteView(rowMade, colNew);
        if (CWnd* pBar = m_bHasHScroll ? FindChild(static_cast<int>(nBarID)) : nullptr)
            DestroyChild(pBar);
        --m_nCols;
        return FALSE;
    }
    m_colInfo[static_cast<std::size_t>(colNew - 1)].nIdealSize = cxBefore;
    m_colInfo[static_cast<std::size_t>(colNew)].nIdealSize = cxNew;
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::DeleteRow(int rowDelete)
{
    DeleteLine(true, rowDelete);
}

void CSplitterWnd::DeleteColumn(int colDelete)
{
    DeleteLine(false, colDelete);
}

// Deletes one line and closes the gap by giving each later line the ids of the line before it. The
// size records are not shifted: they stay with their index, not with the panes that move.
void CSplitterWnd::DeleteLine(bool bRows, int nDelete)
{
    // A reference, so that the decrement at the end changes the member itself. The loops before it
    // still need the old count to reach the last line.
    int& nLines = bRows ? m_nRows : m_nCols;
    if (nDelete < 0 || nDelete >= nLines || nLines < 2)
        return;
    const int nAcross = bRows ? m_nCols : m_nRows;
    const BOOL bHasBars = bRows ? m_bHasVScroll : m_bHasHScroll;
    const int nFirstBarId = bRows ? kFirstVertBarId : kFirstHorzBarId;
    // Looked up before the renumbering, because afterwards the id of the deleted line's bar
    // belongs to the bar of the next line.
    CWnd* pBarDelete = bHasBars ? FindChild(nFirstBarId + nDelete) : nullptr;
    for (int nPane = 0; nPane < nAcross; ++nPane) {
        if (bRows)
            DeleteView(nDelete, nPane);
        else
            DeleteView(nPane, nDelete);
        // Runs upwards so that each pane moves into an id that has just become free. Deleting row
        // 1 of three destroys 0xE910, then turns 0xE920 into 0xE910; the next column does the same
        // with 0xE911 and 0xE921.
        for (int nLine = nDelete + 1; nLine < nLines; ++nLine) {
            if (CWnd* pPane = GetLinePane(bRows, nLine, nPane))
                RenumberChild(pPane, bRows ? IdFromRowCol(nLine - 1, nPane) : IdFromRowCol(nPane, nLine - 1));
            // A shared bar serves the whole line, so it is renumbered once, in the pass of the
            // last pane. Doing it in every pass would move it down several ids.
            if (!bHasBars || nPane != nAcross - 1)
                continue;
            if (CWnd* pBar = FindChild(nFirstBarId + nLine))
                RenumberChild(pBar, nFirstBarId + nLine - 1);
        }
    }
    --nLines;
    if (pBarDelete != nullptr)
        DestroyChild(pBarDelete);
    RecalcLayout();
}

void CSplitterWnd::DeleteView(int row, int col)
{
    if (CWnd* pPane = GetPane(row, col))
        DestroyChild(pPane);
}

void CSplitterWnd::DestroyAllPanes()
{
    // The row and column counts stay as they were, so afterwards the grid has its size but GetPane
    // finds no panes in it.
    for (int col = 0; col < m_nCols; ++col) {
        for (int row = 0; row < m_nRows; ++row)
            DeleteView(row, col);
    }
}

void CSplitterWnd::DestroyChild(CWnd* pChild)
{
    // Both values are taken first because pChild may be gone after its final destroy step. The
    // QPointer turns null by itself if destroying the window also deletes the widget, which makes
    // the check at the end possible.
    const QPointer<QWidget> pWidget = pChild->GetSafeHwnd();
    const BOOL bMadeHere = pChild->IsAutoCreated();
    RemoveChild(pChild);
    pChild->DestroyWindow();
    // Views delete themselves in their final destroy step.
    pChild->OnNcDestroy();
    if (bMadeHere)
        delete pChild;
    // A view's scroll area is not its own: it leaves the QSplitter here
    // rather than stand in it empty until the splitter goes.
    if (pWidget != nullptr && pWidget->parentWidget() == m_hWnd) {
        // Taking the parent away removes the widget from the QSplitter at once, while deleteLater
        // leaves the deletion to the event loop, so handlers of the widget still running can
        // return first.
        pWidget->setParent(nullptr);
        pWidget->deleteLater();
    }
}

void CSplitterWnd::RenumberChild(CWnd* pChild, int nID)
{
    pChild->SetDlgCtrlID(nID);
    // A window keeps its new id as a plain number and is not filed anew by
    // SetDlgCtrlID: the splitter files it, so that the pane is found by its
    // new id.
    RemoveChild(pChild);
    AddChild(nID, pChild);
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CWnd* pActive = nullptr;
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame()))
        pActive = pFrame->GetActiveView();
    if (pActive == nullptr)
        pActive = GetFocus();
    if (pActive == nullptr)
        return nullptr;
    // Neither the active view nor the focus window counts as a pane here.
    if (pRow != nullptr)
        *pRow = -1;
    if (pCol != nullptr)
        *pCol = -1;
    return nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    // A given pWnd takes precedence, and row and col are then not looked at.
    CWnd* pPane = pWnd != nullptr ? pWnd : GetPane(row, col);
    if (pPane == nullptr)
        return;
    auto* pView = dynamic_cast<CView*>(pPane);
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    if (pView != nullptr && pFrame != nullptr)
        pFrame->SetActiveView(pView, TRUE);
    else
        pPane->SetFocus();
}

BOOL CSplitterWnd::CanActivateNext(BOOL)
{
    return GetActivePane() != nullptr && (m_nRows > 1 || m_nCols > 1);
}

void CSplitterWnd::ActivateNext(BOOL bPrev)
{
    int row = 0;
    int col = 0;
    if (GetActivePane(&row, &col) == nullptr)
        return;
    if (bPrev) {
        if (--col < 0) {
            col = m_nCols - 1;
            if (--row < 0)
                row = m_nRows - 1;
        }
    } else if (++col >= m_nCols) {
        col = 0;
        if (++row >= m_nRows)
            row = 0;
    }
    SetActivePane(row, col);
}

BOOL CSplitterWnd::DoScroll(CView*, UINT, BOOL)
{
    return FALSE;
}

BOOL CSplitterWnd::DoScrollBy(CView*, CSize, BOOL)
{
    return FALSE;
}

void CSplitterWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    RouteSharedScroll(true, nSBCode, nPos, pScrollBar);
}

void CSplitterWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    RouteSharedScroll(false, nSBCode, nPos, pScrollBar);
}

void CSplitterWnd::RouteSharedScroll(bool bHorz, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A horizontal bar serves a column (its panes are the rows), a vertical
    // bar a row.
    if (pScrollBar == nullptr)
        return;
    // The bar's id tells its line: horizontal bar 0xEA02 serves column 2. A bar with an id outside
    // the current grid is ignored.
    const int nLine = pScrollBar->GetDlgCtrlID() - (bHorz ? kFirstHorzBarId : kFirstVertBarId);
    if (nLine < 0 || nLine >= (bHorz ? m_nCols : m_nRows))
        return;
    const int nPanes = bHorz ? m_nRows : m_nCols;
    const int nOldPos = pScrollBar->GetScrollPos();
    for (int nPane = 0; nPane < nPanes; ++nPane) {
        CWnd* pPane = GetLinePane(!bHorz, nLine, nPane);
        // A missing pane ends the routing, and the panes after it get no scroll. The bar then
        // stands at the old position, put back after the pane before.
        if (pPane == nullptr)
            break;
        if (bHorz)
            pPane->OnHScroll(nSBCode, nPos, pScrollBar);
        else
            pPane->OnVScroll(nSBCode, nPos, pScrollBar);
        if (nPane < nPanes - 1)
            pScrollBar->SetScrollPos(nOldPos, FALSE);
    }
}

BOOL CSplitterWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    const bool bHorz = (nFlags & MK_HWHEEL) != 0;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            auto* pView = dynamic_cast<CScrollView*>(GetPane(row, col));
            CScrollBar* pBar = pView != nullptr ? pView->GetScrollBarCtrl(bHorz ? SB_HORZ : SB_VERT) : nullptr;
            if (pBar == nullptr || !pBar->IsWindowEnabled())
                continue;
            const int nOldPos = pBar->GetScrollPos();
            pView->DoMouseWheel(nFlags, zDelta);
            // A later pane of the same row (column) shares the bar and
            // scrolls it again from where it was.
            const bool bSharedOnward = bHorz ? row < m_nRows - 1 : col < m_nCols - 1;
            // Without this the second pane would start from where the first left the bar, and one
            // wheel step would count twice. In a grid of two columns a vertical wheel restores the
            // bar after column 0 and keeps the result of column 1.
            if (bSharedOnward)
                pBar->SetScrollPos(nOldPos, FALSE);
        }
    }
    return TRUE;
}

} // namespace ov
