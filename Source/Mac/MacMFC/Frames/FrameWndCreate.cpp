/*
 * Builds a frame, lays it out and shows it. LoadFrame sets the title and help id and calls Create,
 * whose OnCreate call leads to OnCreateHelper, which makes the first view and then runs
 * RecalcLayout. InitialUpdateFrame comes afterwards, once the view exists, to choose the active
 * view and fill in the caption. The derived frame's widget must exist before Create is called.
 */
#include "Mac/MacMFC/Frames/FrameWnd.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <QtCore/QCoreApplication>

namespace ov {

namespace {

constexpr UINT kFirstPaneId = 0xE900;
constexpr UINT kHorzScrollBarId = 1;
constexpr UINT kVertScrollBarId = 2;
constexpr int kStatusBarHeight = 20;
constexpr int kScrollBarWidth = 15;
// SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE
constexpr UINT kResizeOnly = 0x16;
constexpr UINT kRepositionQuery = 1;
constexpr UINT kRepositionExtra = 2;
constexpr UINT kFrameChanged = 0x20;

} // namespace

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect,
                       CWnd* pParentWnd, LPCSTR, DWORD dwExStyle, CCreateContext* pContext)
{
    CREATESTRUCT cs = MakeCreateStruct(pContext, pParentWnd, rect, dwStyle, lpszWindowName, lpszClassName, dwExStyle);
    if (m_hWnd == nullptr || m_hOuterWidget == nullptr)
        return FALSE;
    // Stored before OnCreate runs, because the layout done there already reads FWS_SNAPTOBARS from
    // it.
    m_dwFrameStyle = dwStyle;
    m_hWnd->move(rect.left, rect.top);
    m_hWnd->resize(rect.Width(), rect.Height());
    m_strTitle = lpszWindowName;
    OnCreate(&cs);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The creation context travels in lpCreateParams, where Create put it through
    // MakeCreateStruct.
    return OnCreateHelper(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!CreateView(lpcs, pContext))
        return -1;
    // A status bar exists here only if GetStatusBar was called before creation; one made later
    // does not get this text.
    if (m_pStatusBar != nullptr)
        m_pStatusBar->SetPaneText(0, QCoreApplication::translate("QObject", "Ready").toUtf8().constData(), TRUE);
    RecalcLayout(TRUE);
    return 0;
}

BOOL CFrameWnd::CreateView(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return TRUE;
    // Only a view class can give the frame its view; anything else counts as
    // a failed creation.
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    // Also null when CreateObject returned null; the delete below then does nothing.
    auto* pView = dynamic_cast<CView*>(pObject);
    if (pView == nullptr) {
        delete pObject;
        return FALSE;
    }
    m_pFirstView = pView;
    // The empty rectangle is enough, since RecalcLayout gives the view its real size right after
    // creation.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, kFirstPaneId,
                       pContext))
        return FALSE;
    // If the view has a client edge of its own, the frame gives up its edge so that two are not
    // drawn around each other.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, kFrameChanged);
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    LoadResourceTitle(nIDResource);
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwDefaultStyle);
    PreCreateWindow(cs);
    // Create assigns its window name to m_strTitle, so it gets a copy and not a pointer into the
    // string being overwritten.
    const CString strTitle = m_strTitle;
    return Create(nullptr, strTitle, dwDefaultStyle, rectDefault, pParentWnd,
                  reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(nIDResource)), 0, pContext);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // Set directly and not through SetActiveView, so the view gets no OnActivateView call at this
    // point.
    if (m_pViewActive == nullptr && m_pFirstView != nullptr)
        m_pViewActive = m_pFirstView;
    if (bMakeVisible) {
        // The views are updated before the frame is shown, so they have their content when they
        // first appear.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        ActivateFrame(-1);
    }
    // The window numbers must be settled before the caption is built from them.
    if (pDoc != nullptr)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // A frame that is visible and not minimised keeps -1: it is raised below, but ShowWindow is
    // not called.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    const bool bRaise = nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_MINIMIZE
                        && nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_SHOWNA;
    if (bRaise && m_hWnd != nullptr)
        m_hWnd->raise();
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        if (bRaise && m_hWnd != nullptr)
            m_hWnd->raise();
    }
}

// Each bar takes its strip from the client rectangle and the view gets what is left. With all
// three bars and an 800 by 600 client area, the status bar goes to (0, 580) with size 785 by 20,
// the vertical bar to (785, 0) with 15 by 565, and the horizontal bar to (0, 565) with 785 by 15.
// The view is left with 785 by 565.
void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    // The flag is set only around the bar placement further down, where resizing the frame can
    // lead through OnSize back to this method.
    if (m_bInRecalcLayout)
        return;
    if (m_pFirstView != nullptr) {
        CRect rect;
        GetClientRect(&rect);
        if (m_pStatusBar != nullptr) {
            m_pStatusBar->MoveWindow(0, rect.bottom - kStatusBarHeight, rect.right - kScrollBarWidth,
                                     kStatusBarHeight);
            rect.bottom -= kStatusBarHeight;
        }
        if (m_pVertScrollBar != nullptr) {
            // The height stops one bar width short, which leaves a free square in the corner where
            // the two scroll bars meet.
            m_pVertScrollBar->MoveWindow(rect.right - kScrollBarWidth, rect.top, kScrollBarWidth,
                                         rect.bottom - rect.top - kScrollBarWidth);
            rect.right -= kScrollBarWidth;
        }
        if (m_pHorzScrollBar != nullptr) {
            m_pHorzScrollBar->MoveWindow(0, rect.bottom - kScrollBarWidth, rect.right, kScrollBarWidth);
            rect.bottom -= kScrollBarWidth;
        }
        // The last two values are a width and a height; right and bottom serve because a client
        // rectangle starts at (0, 0).
        m_pFirstView->MoveWindow(rect.left, rect.top, rect.right, rect.bottom, TRUE);
    }
    // Drops idleNotify (4) and idleLayout (8): the layout they ask for is being done now.
    m_nIdleFlags &= ~(4u | 8u);
    m_bInRecalcLayout = TRUE;
    // A snapping frame takes its size from its contents. The first pass only measures, starting
    // from a very large rectangle, and the second places the bars. CalcWindowRect then adds the
    // window's borders, and the frame is resized to the result without being moved.
    if (m_dwFrameStyle & FWS_SNAPTOBARS) {
        CRect rect(0, 0, 32767, 32767);
        RepositionBars(0, 0xFFFF, kFirstPaneId, kRepositionQuery, &rect, &rect, FALSE);
        RepositionBars(0, 0xFFFF, kFirstPaneId, kRepositionExtra, &m_rectBorder, &rect, TRUE);
        CalcWindowRect(&rect);
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), kResizeOnly);
    } else {
        RepositionBars(0, 0xFFFF, kFirstPaneId, kRepositionExtra, &m_rectBorder, nullptr, bNotify);
    }
    m_bInRecalcLayout = FALSE;
}

CScrollBar* CFrameWnd::CreateScrollBarCtrl(DWORD dwStyle)
{
    CScrollBar** ppBar = nullptr;
    DWORD dwBarStyle = 0;
    UINT nID = 0;
    // Compared as a whole value, not bit by bit, so WS_HSCROLL and WS_VSCROLL together give null.
    if (dwStyle == WS_HSCROLL) {
        ppBar = &m_pHorzScrollBar;
        dwBarStyle = SBS_HORZ;
        nID = kHorzScrollBarId;
    } else if (dwStyle == WS_VSCROLL) {
        ppBar = &m_pVertScrollBar;
        dwBarStyle = SBS_VERT;
        nID = kVertScrollBarId;
    } else {
        return nullptr;
    }
    // Pointers from an earlier call for the same direction are invalid from here on. On the first
    // call there is nothing to delete.
    delete *ppBar;
    *ppBar = new CScrollBar();
    (*ppBar)->Create(nullptr, nullptr, dwBarStyle, CRect(0, 0, 30, 30), this, nID);
    return *ppBar;
}

CStatusBarMac* CFrameWnd::GetStatusBar(int nPanes)
{
    // Also true when Qt has deleted the bar, in which case a new one is made. While a bar exists,
    // nPanes is ignored.
    if (m_pStatusBar == nullptr) {
        m_pStatusBar = new CStatusBarMac();
        m_pStatusBar->Create(this, nPanes);
    }
    return m_pStatusBar;
}

void CFrameWnd::LoadResourceTitle(UINT nIDResource)
{
    // Set even when the resource has no string; the title then stays as it was.
    m_nIDHelp = nIDResource;
    CString strFull;
    if (strFull.LoadString(nIDResource)) {
        const int nLineFeed = strFull.Find('\n');
        // "Chart\nDoc" gives "Chart". A string that starts with the line feed gives an empty
        // title.
        m_strTitle = nLineFeed >= 0 ? strFull.Left(nLineFeed) : strFull;
    }
}

LPCSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT)
{
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwDefaultStyle);
    // Called only for what an override may do in it: the record is local and is dropped on return.
    PreCreateWindow(cs);
    return nullptr;
}

} // namespace ov
