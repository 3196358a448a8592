/*
 * Helpers that work on a window handle or CWnd without keeping state. Styles go through the
 * Windows-style calls, while the title is set directly on the Qt widget.
 */
#include "Mac/MacMFC/AfxWindowHelpers.h"

#include "Mac/MacMFC/WinApiWindows.h"
#include "Mac/MacMFC/WinMessages.h"
#include "Mac/MacMFC/Wnd.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace ov {

BOOL AfxModifyStyle(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const auto style = static_cast<DWORD>(GetWindowLongA(hWnd, nStyleOffset));
    // Removal comes first, so a bit named in both masks ends up set.
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    SetWindowLongA(hWnd, nStyleOffset, static_cast<int>(newStyle));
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
    // A popup that is already active, or is disabled, does not count.
    return pPopup != nullptr && pPopup != CWnd::GetActiveWindow() && pPopup->IsWindowEnabled();
}

void AfxSetWindowText(HWND hWnd, LPCSTR lpszText)
{
    // Placement handles are sorted out before hWnd is used as a widget pointer.
    if (!IsPlacementHandle(hWnd))
        hWnd->setWindowTitle(QString::fromUtf8(lpszText != nullptr ? lpszText : ""));
}

} // namespace ov
