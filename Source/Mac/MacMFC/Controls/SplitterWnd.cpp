// CSplitterWnd: the class record, the message map, creation, the size
// records, the QSplitter's division and the command and notification ends.

#include "Mac/MacMFC/Controls/SplitterWnd.h"

#include "Mac/MacMFC/Controls/SplitterKitServices.h"
#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/Try.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QSplitter>

#include <algorithm>

namespace ov {

namespace {

// The largest share of the height the first pane is given by a position.
constexpr float kMaxSplitterRatio = 0.95F;

// Whether a grid of that many rows and columns fits the pane ids.
bool IsGridSize(int nRows, int nCols)
{
    return nRows >= 1 && nRows <= CSplitterWnd::kMaxGridSize && nCols >= 1 && nCols <= CSplitterWnd::kMaxGridSize;
}

} // namespace

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCCREATE()
    // WM_SYSCOMMAND carries the command in wParam and the point in lParam.
    {WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwl,
     OV_MSG_HANDLER(void (CCmdTarget::*)(WPARAM, LPARAM), &CSplitterWnd::OnSysCommand)},
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_DISPLAYCHANGE, &CSplitterWnd::OnDisplayChange)
    ON_MESSAGE(WM_SETTINGCHANGE, &CSplitterWnd::OnDisplayChange)
    ON_MESSAGE(WM_SETTINGCHANGE, &CSplitterWnd::OnDisplayChange)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    // A dynamic splitter starts with two rows.
    if (m_hWnd != nullptr || pContext == nullptr || pContext->m_pNewViewClass == nullptr || nMaxRows < 2
        || !IsGridSize(nMaxRows, nMaxCols))
        return FALSE;
    // The maxima must be set before CreateCommon, which sizes the row and column records from
    // them, and the window must exist before CreateView, which refuses to work without one.
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_nRows = 2;
    m_nCols = 1;
    // CreateCommon undoes its own work on failure, so there is nothing to take down here.
    if (!CreateCommon(pParentWnd, sizeMin, dwStyle, nID))
        return FALSE;
    m_pDynamicViewClass = pContext->m_pNewViewClass;
    // Both panes are made from the same view class. Since a context is passed, CreateView does not
    // call OnInitialUpdate on them.
    if (!CreateView(0, 0, m_pDynamicViewClass, sizeMin, pContext)
        || !CreateView(1, 0, m_pDynamicViewClass, sizeMin, pContext)) {
        // The panes go while the splitter window that holds them still exists.
        DestroyAllPanes();
        DestroyFailedWindow();
        return FALSE;
    }
    // The splitter starts out looking undivided: the second row has the whole length until
    // SetSplitterPos opens the first.
    CollapseFirstPane();
    m_colInfo[0].nIdealSize = sizeMin.cx;
    m_rowInfo[0].nIdealSize = sizeMin.cy;
    return TRUE;
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (m_hWnd != nullptr || !IsGridSize(nRows, nCols))
        return FALSE;
    // The grid is fixed, so the maxima equal the counts. No pane is made here; the caller fills
    // each cell with CreateView.
    m_nMaxRows = m_nRows = nRows;
    m_nMaxCols = m_nCols = nCols;
    return CreateCommon(pParentWnd, CSize(0, 0), dwStyle, nID);
}

BOOL CSplitterWnd::CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr)
        return FALSE;
    // The parent has to be a window whose outer widget is an MDI subwindow with a laid-out content
    // widget. All of this is checked before the splitter is made, so these failures leave nothing
    // to undo.
    auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pParentWnd->GetOuterWidget());
    QWidget* pContent = pSubWindow != nullptr ? pSubWindow->widget() : nullptr;
    QLayout* pLayout = pContent != nullptr ? pContent->layout() : nullptr;
    if (pLayout == nullptr)
        return FALSE;

    QSplitter* pSplitter = AfxCreateSplitterWidget();
    // Adding it to the layout also gives the splitter the content widget as its Qt parent, which
    // ends the caller's ownership of the new widget.
    pLayout->addWidget(pSplitter);
    m_hWnd = pSplitter;
    SetControlWidget(pSplitter);
    BindWidget();
    m_bOwnsWidget = TRUE;
    SetOuterWidget(pSubWindow);
    // From here on the parent knows this window under nID, and a later failure must go through
    // DestroyFailedWindow to take the entry back.
    pParentWnd->AddChild(static_cast<int>(nID), this);
    m_pParentWnd = pParentWnd;
    m_dwSplitterStyle = dwStyle;
    pSplitter->show();

    // The records are sized by the maxima, not by the current counts: a dynamic splitter of at
    // most 4 by 2 gets four row and two column records though it starts as 2 by 1. CreateView
    // relies on this when it indexes them.
    BOOL bSetUp = TRUE;
    TRY
    {
        m_colInfo.assign(static_cast<std::size_t>(m_nMaxCols), CRowColInfo{sizeMin.cx, sizeMin.cx, -1});
        m_rowInfo.assign(static_cast<std::size_t>(m_nMaxRows), CRowColInfo{sizeMin.cy, sizeMin.cy, -1});
        SetScrollStyle(dwStyle);
    }
    CATCH_ALL(e)
    {
        // Only the flag is set here; the window is taken down after END_CATCH_ALL, when the
        // exception has been dealt with.
        bSetUp = FALSE;
    }
    END_CATCH_ALL
    if (!bSetUp)
        DestroyFailedWindow();
    return bSetUp;
}

void CSplitterWnd::DestroyFailedWindow()
{
    DestroyWindow();
    // The frame must not keep a splitter that never came to be.
    if (m_pParentWnd != nullptr)
        m_pParentWnd->RemoveChild(this);
    // Cleared last, because RemoveChild is called through it.
    m_pParentWnd = nullptr;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    // The cell is checked against the maxima, which match the lengths of the records indexed
    // below. A cell whose id already has a child is refused, so one id never stands for two panes.
    if (m_hWnd == nullptr || row < 0 || row >= m_nMaxRows || col < 0 || col >= m_nMaxCols
        || FindChild(IdFromRowCol(row, col)) != nullptr)
        return FALSE;
    // Panes of one column share a record, as do those of one row, so the last call wins: widths of
    // 200 for (0, 0) and then 300 for (1, 0) leave column 0 at 300. The sizes stay even if the
    // view cannot be made.
    m_colInfo[static_cast<std::size_t>(col)].nIdealSize = sizeInit.cx;
    m_rowInfo[static_cast<std::size_t>(row)].nIdealSize = sizeInit.cy;

    // A pane made without a context has no document: the active pane that
    // would lend it one is never known here.
    CCreateContext contextLocal;
    // Remembered now because pContext is about to be pointed at the local context and could not
    // tell the two cases apart later.
    const bool bLocalContext = pContext == nullptr;
    if (bLocalContext)
        pContext = &contextLocal;

    // CreateObject answers none when the construction raised a framework
    // exception.
    CObject* pObject = pViewClass != nullptr ? pViewClass->CreateObject() : nullptr;
    auto* pWnd = dynamic_cast<CWnd*>(pObject);
    if (pWnd == nullptr) {
        // The class may have produced an object that is no window; it is not needed then. Deleting
        // null is harmless when nothing was made.
        delete pObject;
        return FALSE;
    }
    if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    if (QWidget* pWidget = pWnd->GetControlWidget())
        pWidget->show();
    NotImplementedWarn("HIView API", __FILE__, __LINE__);
    // A caller that passes its own context has to see to the initial update itself.
    if (bLocalContext) {
        if (auto* pView = dynamic_cast<CView*>(pWnd))
            pView->OnInitialUpdate();
    }
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    // For an unknown row, and for every row before creation, the outputs keep what the caller put
    // in them, so they should be initialised.
    if (row < 0 || row >= static_cast<int>(m_rowInfo.size()))
        return;
    cyCur = m_rowInfo[static_cast<std::size_t>(row)].nCurSize;
    cyMin = m_rowInfo[static_cast<std::size_t>(row)].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row < 0 || row >= static_cast<int>(m_rowInfo.size()))
        return;
    // Only the records change; the panes on screen do not move.
    m_rowInfo[static_cast<std::size_t>(row)].nIdealSize = cyIdeal;
    m_rowInfo[static_cast<std::size_t>(row)].nMinSize = cyMin;
}

int CSplitterWnd::GetSplitterPos() const
{
    CRect rectClient;
    GetClientRect(&rectClient);
    // With a client height of 400 and a ratio of 0.25 the position is 100. When both panes have
    // size 0 the ratio is 1.0, so the position is then the full height.
    return static_cast<int>(static_cast<float>(rectClient.Height())
                            * AfxGetSplitterRatio(qobject_cast<const QSplitter*>(m_hWnd.data())));
}

void CSplitterWnd::SetSplitterPos(int nPos)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    // Guards the division below. The position is dropped, not kept for later, so a call made
    // before the window has a height has no effect.
    if (rectClient.Height() <= 0)
        return;
    // The casts keep the division from truncating to 0. At a height of 400, position 100 gives
    // 0.25, while 390 would give 0.975 and is cut to the maximum, which keeps a strip for the
    // second pane.
    const float ratio = std::min(static_cast<float>(nPos) / static_cast<float>(rectClient.Height()),
                                 kMaxSplitterRatio);
    AfxSetSplitterRatio(qobject_cast<QSplitter*>(m_hWnd.data()), ratio);
}

void CSplitterWnd::CollapseFirstPane()
{
    // Set directly as a ratio, since SetSplitterPos(0) does nothing while the client height is 0.
    AfxSetSplitterRatio(qobject_cast<QSplitter*>(m_hWnd.data()), 0.0F);
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class's answer is dropped: the sender is told the command was handled even when no
    // handler took it.
    CWnd::OnCommand(wParam, lParam);
    return TRUE;
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A result set by a base handler is kept; an unhandled notification is answered with 0 and
    // still counts as handled.
    if (CWnd::OnNotify(wParam, lParam, pResult))
        return TRUE;
    if (pResult != nullptr)
        *pResult = 0;
    return TRUE;
}

} // namespace ov
