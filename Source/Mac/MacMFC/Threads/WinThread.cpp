#include "Mac/MacMFC/Threads/WinThread.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/AfxWindowHelpers.h"
#include "Mac/MacMFC/Windows/MessageCache.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>

namespace ov {

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

using RawMessageHandler = LRESULT (CCmdTarget::*)(WPARAM, LPARAM);

// Calls a raw-message handler of the thread's maps. The application's
// command-target part is not its first base (QApplication is), so its
// handlers carry a this-adjustment; the sanitizer's object-type check of
// the call does not follow that adjustment and would reject this valid
// call, so it is switched off here.
__attribute__((no_sanitize("vptr"))) LRESULT CallRawMessageHandler(CCmdTarget* pTarget, RawMessageHandler pfn,
                                                                   WPARAM wParam, LPARAM lParam)
{
    return (pTarget->*pfn)(wParam, lParam);
}

} // namespace

CWinThread::CWinThread()
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    state->m_nLastHit = 0;
    state->m_nLastStatus = 0;
    state->m_ptCursorLast = CPoint(QCursor::pos());
    // The Win32 thread data behind a thread object has no counterpart here.
    NotImplementedWarn(__FILE__, __LINE__);
}

CWinThread::~CWinThread()
{
    NotImplementedWarn("tags: event loop message timer", __FILE__, __LINE__);
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::Run()
{
    QApplication::exec();
    return 1;
}

BOOL CWinThread::PumpMessage()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return 0;
}

BOOL CWinThread::IsIdleMessage(MSG*)
{
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    return AfxInternalPreTranslateMessage(pMsg);
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount > 0)
        return FALSE;
    CWnd* pMainWnd = GetMainFrameWindow();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) {
        AfxCallWndProc(pMainWnd, pMainWnd->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
        pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    // The other frames: a pending show delay hides or shows the frame, and
    // visible frames (or frames about to be shown) refresh their commands.
    for (CFrameWnd* pFrame = CFrameWnd::GetFirstFrame(); pFrame != nullptr; pFrame = pFrame->GetNextFrame()) {
        if (pFrame->GetSafeHwnd() == nullptr || pFrame == pMainWnd)
            continue;
        if (pFrame->m_nShowDelay == SW_HIDE)
            pFrame->ShowWindow(SW_HIDE);
        if (pFrame->IsWindowVisible() || pFrame->m_nShowDelay >= 0) {
            AfxCallWndProc(pFrame, pFrame->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
            pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        if (pFrame->m_nShowDelay > SW_HIDE)
            pFrame->ShowWindow(pFrame->m_nShowDelay);
        pFrame->m_nShowDelay = -1;
    }
    return lCount < 0;
}

CWnd* CWinThread::GetMainWnd()
{
    if (m_pActiveWnd != nullptr)
        return m_pActiveWnd;
    if (m_pMainWnd != nullptr)
        return m_pMainWnd;
    return CWnd::GetActiveWindow();
}

BOOL CWinThread::DispatchThreadMessage(MSG* pMsg)
{
    if (pMsg == nullptr)
        return FALSE;
    const AFX_MSGMAP_ENTRY* lpEntry = AfxLookupMessageEntry(GetMessageMap(), pMsg->message);
    if (lpEntry == nullptr)
        return FALSE;
    // Registered entries keep their variable where the signature would be;
    // their handlers have the raw-message shape.
    if (pMsg->message < WM_REGISTERED_FIRST && lpEntry->nSig != AfxSig_lwl)
        return FALSE;
    CallRawMessageHandler(this, lpEntry->pfn.pfn_lwl, pMsg->wParam, pMsg->lParam);
    return TRUE;
}

CWnd* CWinThread::GetMainFrameWindow() const
{
    return m_pMainWnd != nullptr ? m_pMainWnd : AfxGetMainWnd();
}

} // namespace ov
