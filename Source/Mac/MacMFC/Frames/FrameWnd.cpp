/*
 * Keeps the process-wide list of frames, routes commands and takes a frame apart at the end of its
 * life. The constructor links the frame in and the destructor unlinks it, so the list holds live
 * frames only. DestroyWindow ends in the deletion of the frame, so frames belong on the heap.
 */
#include "Mac/MacMFC/Frames/FrameWnd.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/PushRouting.h"

#include <vector>

namespace ov {

namespace {

// The process-wide frame list, in construction order. GUI thread only.
CFrameWnd* g_pFirstFrame = nullptr;

} // namespace

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(400, 400, 800, 800);

CFrameWnd::CFrameWnd()
{
    // Walks the links themselves, not the frames, so an empty list needs no special case: the link
    // written is then g_pFirstFrame.
    CFrameWnd** ppLink = &g_pFirstFrame;
    while (*ppLink != nullptr)
        ppLink = &(*ppLink)->m_pNextFrameWnd;
    *ppLink = this;
}

CFrameWnd::~CFrameWnd()
{
    // The pointer is already null if Qt deleted the status bar first, and deleting null does
    // nothing.
    delete m_pStatusBar.data();
    for (CFrameWnd** ppLink = &g_pFirstFrame; *ppLink != nullptr; ppLink = &(*ppLink)->m_pNextFrameWnd) {
        if (*ppLink == this) {
            *ppLink = m_pNextFrameWnd;
            break;
        }
    }
    delete m_pHorzScrollBar;
    m_pHorzScrollBar = nullptr;
    delete m_pVertScrollBar;
    m_pVertScrollBar = nullptr;
}

CFrameWnd* CFrameWnd::GetFirstFrame()
{
    return g_pFirstFrame;
}

BOOL CFrameWnd::IsFrameWnd() const
{
    return TRUE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Lives until the function returns, so the view, the frame and the application all run with
    // this frame as the routing frame.
    CPushRoutingFrame routing(this);
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = "AfxFrameOrView70s";
    // A style of 0x8000 becomes 0xC000.
    if (cs.style & static_cast<LONG>(FWS_ADDTOTITLE))
        cs.style |= static_cast<LONG>(FWS_PREFIXTITLE);
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::DestroyWindow()
{
    // The views leave the window tree with the frame's widget; each then
    // finishes (and deletes itself), leaving its document.
    std::vector<CView*> views;
    for (const auto& entry : GetChildMap()) {
        if (auto* pView = dynamic_cast<CView*>(entry.second))
            views.push_back(pView);
    }
    // The result is kept in a local because the frame no longer exists when it is returned.
    const BOOL bDestroyed = CWnd::DestroyWindow();
    for (CView* pView : views)
        pView->OnNcDestroy();
    OnNcDestroy();
    return bDestroyed;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

} // namespace ov
