/*
 * Gives a document view its default behaviour from creation to deletion. Create links the view to
 * its parent and runs OnCreate, which joins the document named in the creation context. From then
 * on m_pDocument carries the link: commands the view does not take go on to it, and the destructor
 * leaves it. Painting runs OnPrepareDC and then the derived view's OnDraw. On the way out
 * OnDestroy must clear the frame's active view before PostNcDestroy deletes the object.
 */
#include "Mac/MacMFC/Document/View.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/KitServices.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Controls/SplitterWnd.h"
#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/PrintInfo.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/GDI/PaintDC.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/PushRouting.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

namespace ov {

namespace {

constexpr UINT kSplitCommand = 0xE135;
// Both pane commands share one pair of handlers. Each is mapped as a range of a single id, because
// a range handler receives the id and can tell next from previous.
constexpr UINT kNextPaneCommand = 0xE150;
constexpr UINT kPrevPaneCommand = 0xE151;
// "This command is not available."
constexpr UINT kNoPrintPreviewPrompt = 61705;

} // namespace

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_COMMAND_EX(kSplitCommand, &CView::OnSplitCmd)
    ON_UPDATE_COMMAND_UI(kSplitCommand, &CView::OnUpdateSplitCmd)
    ON_UPDATE_COMMAND_UI(kNextPaneCommand, &CView::OnUpdateNextPaneMenu)
    ON_COMMAND_RANGE(kNextPaneCommand, kNextPaneCommand, &CView::OnNextPaneCmd)
    ON_UPDATE_COMMAND_UI(kPrevPaneCommand, &CView::OnUpdateNextPaneMenu)
    ON_COMMAND_RANGE(kPrevPaneCommand, kPrevPaneCommand, &CView::OnNextPaneCmd)
    ON_MESSAGE_VOID(WM_INITIALUPDATE, &CView::OnInitialUpdate)
END_MESSAGE_MAP()

CView::~CView()
{
    // Null when the creation context named no document, so there is nothing to leave.
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::IsView() const
{
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (m_pDocument == nullptr)
        return FALSE;
    // A named local, so that it lasts until the document's OnCmdMsg has returned; an unnamed
    // temporary would end before that call.
    CPushRoutingView routing(this);
    return m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd,
                   UINT nID, CCreateContext* pContext)
{
    NotImplementedWarn("OVMacView HIView API", __FILE__, __LINE__);
    m_hWnd = nullptr;
    m_hControlWidget = nullptr;
    // The view has no widget of its own at this point, so it starts with its parent's outer
    // widget, or none without a parent.
    m_hOuterWidget = pParentWnd != nullptr ? pParentWnd->GetOuterWidget() : nullptr;
    if (pParentWnd != nullptr)
        pParentWnd->AddChild(static_cast<int>(nID), this);
    m_pParentWnd = pParentWnd;

    // The parent is already recorded here, so OnCreate handlers can look up the frame or splitter.
    // The context travels as lpCreateParams, which OnCreate casts back to CCreateContext.
    CREATESTRUCT cs = MakeCreateStruct(pContext, pParentWnd, rect, dwStyle, lpszWindowName, lpszClassName);
    OnCreate(&cs);
    return TRUE;
}

BOOL CView::CreateExRect(DWORD, LPCSTR, LPCSTR, DWORD, const CRect&, CWnd*, UINT, LPVOID)
{
    return TRUE;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = "AfxFrameOrView70s";
    // The border bit moves from the style to the extended style: a style of 0x50800000 becomes
    // 0x50000000, and WS_EX_CLIENTEDGE is set.
    if (cs.style & static_cast<LONG>(WS_BORDER)) {
        cs.style &= ~static_cast<LONG>(WS_BORDER);
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

CScrollBar* CView::GetScrollBarCtrl(int nBar) const
{
    if (auto* pSplitter = dynamic_cast<CSplitterWnd*>(GetParent())) {
        // The pane's column has the horizontal bar, its row the vertical one.
        int row = 0;
        int col = 0;
        // Turns the pane's child id into its row and column; a bar code other than the two axes
        // gives none.
        if ((nBar != SB_HORZ && nBar != SB_VERT)
            || !CSplitterWnd::RowColFromId(pSplitter->FindChildId(this), &row, &col))
            return nullptr;
        // The pane in row 1, column 0 gets the horizontal bar kFirstHorzBarId + 0 and the vertical
        // bar kFirstVertBarId + 1, so panes in one column share a horizontal bar.
        const int nBarID = nBar == SB_HORZ ? kFirstHorzBarId + col : kFirstVertBarId + row;
        return dynamic_cast<CScrollBar*>(pSplitter->FindChild(nBarID));
    }
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    if (pFrame == nullptr)
        return nullptr;
    return nBar == SB_HORZ ? pFrame->m_pHorzScrollBar : nBar == SB_VERT ? pFrame->m_pVertScrollBar : nullptr;
}

CSplitterWnd* CView::GetParentSplitter(const CWnd* pWnd, BOOL bAnyState)
{
    auto* pSplitter = pWnd != nullptr ? dynamic_cast<CSplitterWnd*>(pWnd->GetParent()) : nullptr;
    if (pSplitter == nullptr || bAnyState)
        return pSplitter;
    // The walk starts at the splitter itself and climbs to the outermost parent.
    for (const CWnd* pAncestor = pSplitter; pAncestor != nullptr; pAncestor = pAncestor->GetParent()) {
        if (pAncestor->IsIconic())
            return nullptr;
    }
    return pSplitter;
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base goes first: when it fails, the view returns before it is added to any document.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    // The frame would otherwise keep a pointer to a view that PostNcDestroy is about to delete.
    if (pFrame != nullptr && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, TRUE);
    CWnd::OnDestroy();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // Must precede OnDraw, since overrides such as CScrollView's shift the origin here. The null
    // print info marks screen drawing.
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
    SetMessageHandled(FALSE);
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame()))
        pFrame->SetActiveView(this, TRUE);
    return 0;
}

void CView::PostNcDestroy()
{
    ScheduleCommandStateRefresh();
    // The view must have been made with new, and nothing may touch it after this line. The
    // destructor run here takes it out of its document.
    delete this;
}

void CView::ScheduleCommandStateRefresh()
{
    // The task captures nothing, so it may run after the view that posted it is gone. The actions
    // object is looked up only then, and having none is accepted.
    AfxPostTask([] {
        if (ICommandActions* actions = AfxGetCommandActions())
            actions->UpdateAllActions();
    });
}

void CView::OnPreparePage(CPrintInfo*)
{
}

BOOL CView::IsPrintToFile()
{
    return FALSE;
}

std::string CView::GetPrintFileName()
{
    return {};
}

BOOL CView::IsSelected(const CObject*) const
{
    return FALSE;
}

BOOL CView::OnScroll(UINT, UINT, BOOL)
{
    return FALSE;
}

BOOL CView::OnScrollBy(CSize, BOOL)
{
    return FALSE;
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // With an unknown last page, page 1 gives TRUE and page 2 gives FALSE, which ends the loop in
    // OnFilePrint. A view with an open page count must therefore set the flag itself for later
    // pages.
    if (pInfo != nullptr)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != CPrintInfo::kUnknownLastPage || pInfo->m_nCurPage == 1;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    if (bActivate) {
        CWnd* pTop = GetTopLevelParent();
        QWidget* active = ::ov::GetActiveWindow();
        // Focus is taken only when the view's top-level window is the active one, so activating a
        // view in a background window does not pull the focus there.
        if (pTop != nullptr && active != nullptr && pTop->GetSafeHwnd() == active)
            SetFocus();
    }
    ScheduleCommandStateRefresh();
}

void CView::OnActivateFrame(UINT, CFrameWnd*)
{
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

BOOL CView::OnPreparePrinting(CPrintInfo*)
{
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*)
{
}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*)
{
}

void CView::OnEndPrintPreview()
{
}

void CView::OnUpdateSplitCmd(CCmdUI*)
{
}

BOOL CView::OnSplitCmd(UINT)
{
    return FALSE;
}

void CView::OnNextPaneCmd(UINT)
{
}

void CView::OnUpdateNextPaneMenu(CCmdUI*)
{
}

void CView::OnFilePrintPreview()
{
    AfxMessageBox(kNoPrintPreviewPrompt, MB_OK);
}

} // namespace ov
