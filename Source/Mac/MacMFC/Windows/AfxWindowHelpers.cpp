/*
 * Helpers on widget handles and window objects that hold no state of their own. A style change
 * reads and writes the style word through the window longs and touches the window's position call
 * only when flags ask for it. Message pre-translation runs in a fixed order, thread, window tree,
 * main window, and stops at the first that takes the message.
 */
#include "Mac/MacMFC/Windows/AfxWindowHelpers.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Threads/WinThread.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace ov {

BOOL AfxModifyStyle(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const auto style = static_cast<DWORD>(GetWindowLongA(hWnd, nStyleOffset));
    // Bits are removed before others are added, so a bit named in both ends up set: style 5 with 4
    // removed and 6 added gives 7.
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    SetWindowLongA(hWnd, nStyleOffset, static_cast<int>(newStyle));
    // The four zeros are ignored because of the flags beside them, and the call's own result does
    // not change the TRUE returned here.
    if (nFlags != 0)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL AfxHandleSetCursor(CWnd* pWnd, int nHitTest, UINT nMsg)
{
    if (pWnd == nullptr || nHitTest != HTERROR)
        return FALSE;
    if (nMsg != WM_LBUTTONDOWN && nMsg != WM_RBUTTONDOWN && nMsg != WM_MBUTTONDOWN)
        return FALSE;
    const CWnd* pTopParent = pWnd->GetTopLevelParent();
    if (pTopParent == nullptr)
        return FALSE;
    const CWnd* pPopup = pTopParent->GetLastActivePopup();
    return pPopup != nullptr && pPopup != CWnd::GetActiveWindow() && pPopup->IsWindowEnabled();
}

void AfxSetWindowText(HWND hWnd, LPCSTR lpszText)
{
    if (!IsPlacementHandle(hWnd))
        hWnd->setWindowTitle(QString::fromUtf8(lpszText != nullptr ? lpszText : ""));
}

LPCSTR AfxRegisterWndClass(UINT, CCursor*, CGdiObject*, void*)
{
    return "";
}

BOOL AfxIsClassName(HWND hWnd, LPCSTR lpszClassName)
{
    // A window without class name matches no name, not even the empty one.
    char className[32] = {};
    if (lpszClassName == nullptr || GetClassNameA(hWnd, className, sizeof className) <= 0)
        return FALSE;
    return StrCompareNoCase(className, lpszClassName) == 0;
}

namespace {

// The window object of the message's target: the nearest one among the
// widget and its ancestors (a control's inner widgets lead to none).
CWnd* TargetWindow(HWND hWnd)
{
    // The placement check also ends the loop at the top, where parentWidget gives null, and keeps
    // values such as 1 or -1 from being dereferenced.
    for (QWidget* widget = hWnd; !IsPlacementHandle(widget); widget = widget->parentWidget()) {
        if (CWnd* pWnd = CWnd::FromWidget(widget))
            return pWnd;
    }
    return nullptr;
}

} // namespace

BOOL AfxInternalPreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr)
        return FALSE;
    // A message the thread declines is not dropped here; it goes on to the tree walk with its null
    // target.
    if (pMsg->hwnd == nullptr) {
        CWinThread* pThread = AfxGetThread();
        if (pThread != nullptr && pThread->DispatchThreadMessage(pMsg))
            return TRUE;
    }
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr, pMsg))
        return TRUE;
    if (pMainWnd == nullptr)
        return FALSE;
    // A window without parent is its own top-level window: the main window
    // does not see its own messages twice.
    if (CWnd* pWnd = TargetWindow(pMsg->hwnd)) {
        // Without a top-level parent the window itself is compared with the main window.
        CWnd* pTopLevel = pWnd->GetTopLevelParent();
        if ((pTopLevel != nullptr ? pTopLevel : pWnd) != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

void AfxHandleActivate(CWnd*, WPARAM, CWnd*)
{
}

void AfxCancelModes(HWND)
{
}

} // namespace ov
