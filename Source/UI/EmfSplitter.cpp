/*
 * Divides a score window between two panes by keeping a row and column grid in step with a Qt
 * splitter. After Create, each successful CreateView renumbers the panes, so that the views know
 * their index and the pane count. The layout mode decides which pane is the first widget and
 * therefore what a ratio means, and the sizing methods turn positions and pane choices into that
 * ratio. When the divider moves, the active view and its companion are sent a size message.
 */
#include "UI/EmfSplitter.h"

#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "UI/ScoreView/Orvella4View.h"
#include "QtKit/Views/SplitterOperations.h"

#include <QtWidgets/QSplitter>

#include <algorithm>
#include <utility>

namespace ov {

IMPLEMENT_DYNCREATE(CEMFSplitter, CSplitterWnd)

BEGIN_MESSAGE_MAP(CEMFSplitter, CSplitterWnd)
END_MESSAGE_MAP()

namespace {

// The largest share of the extent a position gives the first pane.
constexpr float kMaxPositionRatio = 0.95F;

} // namespace

CEMFSplitter::~CEMFSplitter() = default;

// Null before the window exists; GetPaneState and SetLayout allow for that.
QSplitter* CEMFSplitter::GetSplitterWidget() const
{
    return qobject_cast<QSplitter*>(m_hWnd.data());
}

BOOL CEMFSplitter::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    if (!CSplitterWnd::Create(pParentWnd, nMaxRows, nMaxCols, sizeMin, pContext, dwStyle, nID))
        return FALSE;
    // The connection ends with the splitter widget, which the window owns.
    QObject::connect(GetSplitterWidget(), &QSplitter::splitterMoved, GetSplitterWidget(),
                     [this](int, int) { OnSplitterMoved(); });
    return TRUE;
}

BOOL CEMFSplitter::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    // A pane made without a context shows the document of the active view.
    CCreateContext contextLocal;
    // The local context is declared outside this block because the base call below still uses it.
    // Without an active view its document is null.
    if (pContext == nullptr) {
        auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame());
        CView* pActive = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
        contextLocal.m_pLastView = pActive;
        contextLocal.m_pCurrentDoc = pActive != nullptr ? pActive->GetDocument() : nullptr;
        contextLocal.m_pNewViewClass = pViewClass;
        pContext = &contextLocal;
    }
    if (!CSplitterWnd::CreateView(row, col, pViewClass, sizeInit, pContext))
        return FALSE;
    // Runs after the base call, since GetPane finds the new view only then.
    NumberPanes();
    return TRUE;
}

// The image pane has index 0 in both layouts. Side by side the columns therefore count backwards:
// of two, column 0 gets 2 - 1 - 0 = 1 and column 1 gets 0.
void CEMFSplitter::NumberPanes()
{
    const bool bStacked = m_nLayoutMode != kSideBySide;
    const int nCount = bStacked ? m_nRows : m_nCols;
    for (int i = 0; i < nCount; ++i) {
        auto* pView = dynamic_cast<COrvella4View*>(bStacked ? GetPane(i, 0) : GetPane(0, i));
        if (pView != nullptr)
            pView->SetPane(bStacked ? i : nCount - 1 - i, nCount);
    }
}

// Sets the flags only; the base is not called, so no scroll bar is made or removed here.
void CEMFSplitter::SetScrollStyle(DWORD dwStyle)
{
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0 ? TRUE : FALSE;
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0 ? TRUE : FALSE;
}

// The remaining pane is renumbered before the base call, while both panes are still at their grid
// positions. Deleting row 0 of two, for example, makes the view at (1, 0) pane 0 of 1.
void CEMFSplitter::DeleteView(int row, int col)
{
    const bool bStacked = m_nLayoutMode != kSideBySide;
    if ((bStacked ? m_nRows : m_nCols) == 2) {
        const int nOther = (bStacked ? row : col) == 0 ? 1 : 0;
        auto* pStays = dynamic_cast<COrvella4View*>(bStacked ? GetPane(nOther, 0) : GetPane(0, nOther));
        if (pStays != nullptr)
            pStays->SetPane(0, 1);
    }
    CSplitterWnd::DeleteView(row, col);
}

void CEMFSplitter::SetRatio(float ratio)
{
    SetSplitterRatio(GetSplitterWidget(), ratio);
}

float CEMFSplitter::GetRatio() const
{
    return GetSplitterRatio(GetSplitterWidget());
}

// Goes straight to SetRatio, because the 0.95 limit of SetSplitterPos would leave the image pane a
// strip side by side.
void CEMFSplitter::ShowScoreOnly()
{
    SetRatio(m_nLayoutMode == kSideBySide ? 1.0F : 0.0F);
}

void CEMFSplitter::SetSplitterPos(int nPos)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    const bool bSideBySide = m_nLayoutMode == kSideBySide;
    const int nExtent = bSideBySide ? rectClient.Width() : rectClient.Height();
    // A splitter without extent has nothing to divide.
    if (nExtent <= 0)
        return;
    // A height of 600 and position 590 give 0.983, cut to 0.95. Side by side the position measures
    // the image pane, the second widget, so the ratio is turned round: 200 of 800 is 0.25, and the
    // score pane gets 0.75.
    const float ratio = std::min(static_cast<float>(nPos) / static_cast<float>(nExtent), kMaxPositionRatio);
    SetRatio(bSideBySide ? 1.0F - ratio : ratio);
}

int CEMFSplitter::MoveSplitter(int nPos)
{
    SetSplitterPos(nPos);
    return 0;
}

// The qualified base call bypasses this class's SetSplitterPos, with its ratio and limit.
void CEMFSplitter::SplitAt(int nPos)
{
    if (m_nLayoutMode == kSideBySide)
        SplitColumn(nPos);
    else
        CSplitterWnd::SetSplitterPos(nPos);
}

// A collapsed pane has size 0. Stacked sizes of 0 and 400 mean the score pane alone. When both are
// 0, as without a widget, the last return decides: score only when stacked, image only side by
// side.
int CEMFSplitter::GetPaneState() const
{
    const QSplitter* pSplitter = GetSplitterWidget();
    const QList<int> sizes = pSplitter != nullptr ? pSplitter->sizes() : QList<int>();
    const int s0 = sizes.size() > 0 ? sizes[0] : 0;
    const int s1 = sizes.size() > 1 ? sizes[1] : 0;
    const bool bSideBySide = m_nLayoutMode == kSideBySide;
    if (s0 != 0 && s1 != 0)
        return kBothPanes;
    if (s0 != 0)
        return bSideBySide ? kScorePaneOnly : kImagePaneOnly;
    return bSideBySide ? kImagePaneOnly : kScorePaneOnly;
}

void CEMFSplitter::OnSplitterMoved()
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    CView* pActive = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    if (pActive == nullptr)
        return;
    // Posted instead of sent, so the views handle it after the divider's own event has returned.
    pActive->PostMessage(WM_SIZE, 0, 0);
    auto* pScoreView = dynamic_cast<COrvella4View*>(pActive);
    CWnd* pOther = pScoreView != nullptr ? pScoreView->GetOtherPane() : nullptr;
    if (pOther != nullptr && pOther != pActive)
        pOther->PostMessage(WM_SIZE, 0, 0);
}

void CEMFSplitter::SwapPaneIds(int row, int col)
{
    CWnd* pFirst = GetPane(0, 0);
    CWnd* pOther = nullptr;
    for (int nID = kFirstPaneId; nID <= kLastPaneId && pOther == nullptr; ++nID) {
        CWnd* pChild = FindChild(nID);
        if (pChild != nullptr && pChild != pFirst)
            pOther = pChild;
    }
    const std::pair<CWnd*, int> moves[] = {{pFirst, IdFromRowCol(row, col)}, {pOther, IdFromRowCol(0, 0)}};
    // Both panes leave the child table before either is added again, as each takes an id that the
    // other may still hold.
    for (const auto& move : moves) {
        if (move.first != nullptr)
            RemoveChild(move.first);
    }
    for (const auto& move : moves) {
        if (move.first == nullptr)
            continue;
        move.first->SetDlgCtrlID(move.second);
        AddChild(move.second, move.first);
    }
}

void CEMFSplitter::SetLayout(int nMode)
{
    // Refuses kOverlay and unknown modes too, so the swaps below only ever turn one layout into
    // the other.
    if ((nMode != kStacked && nMode != kSideBySide) || nMode == m_nLayoutMode)
        return;
    QSplitter* pSplitter = GetSplitterWidget();
    if (nMode == kStacked) {
        SetSplitterOrientation(pSplitter, kSplitterStacked);
        // Two rows of one column again.
        std::swap(m_nRows, m_nCols);
        std::swap(m_nMaxRows, m_nMaxCols);
        std::swap(m_rowInfo, m_colInfo);
        SwapPaneIds(1, 0);
    } else {
        SetSplitterOrientation(pSplitter, kSplitterSideBySide);
        m_nCols = pSplitter != nullptr ? pSplitter->count() : m_nRows;
        m_nRows = 1;
        // The row maximum is copied before it is overwritten: a grid of at most 2 by 1 becomes one
        // of at most 1 by 2.
        m_nMaxCols = m_nMaxRows;
        m_nMaxRows = 1;
        std::swap(m_rowInfo, m_colInfo);
        SwapPaneIds(0, 1);
    }
    // NumberPanes need not run again: the ids change places, but each view keeps its index and the
    // count stays the same.
    m_nLayoutMode = nMode;
}

} // namespace ov
