#pragma once

// Window helpers of the framework's classes: style changes, the cursor
// check of WM_SETCURSOR and the window title. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CWnd;

// The style word of the index (GWL_STYLE, GWL_EXSTYLE) without the removed
// bits and with the added ones. FALSE when that changes nothing; otherwise
// writes it and, for non-zero position flags, applies them without moving,
// sizing, reordering or activating the window; TRUE.
BOOL AfxModifyStyle(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

// Whether WM_SETCURSOR is consumed: a button press on no part of the window
// (HTERROR) while the top-level parent's last active popup is enabled and
// is not the active window.
BOOL AfxHandleSetCursor(CWnd* pWnd, int nHitTest, UINT nMsg);

// Sets the widget's window title to the UTF-8 text (null: empty).
void AfxSetWindowText(HWND hWnd, LPCSTR lpszText);

} // namespace ov
