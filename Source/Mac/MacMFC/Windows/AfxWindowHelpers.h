#pragma once

// Window helpers of the framework's classes: style changes, the cursor
// check of WM_SETCURSOR, the window title, window classes and the
// pre-translation of messages. GUI thread only.

#include "Mac/MacMFC/Windows/WinWindowTypes.h"

namespace ov {

class CCursor;
class CGdiObject;
class CWnd;

// Windows have no registered classes here: the arguments are ignored and
// the class name is empty (a static text).
LPCSTR AfxRegisterWndClass(UINT nClassStyle, CCursor* hCursor = nullptr, CGdiObject* hbrBackground = nullptr,
                           void* hIcon = nullptr);

// Whether the window's class name is the given one, ignoring case. Widgets
// carry no class name, so the answer is FALSE.
BOOL AfxIsClassName(HWND hWnd, LPCSTR lpszClassName);

// The pre-translation of the application's thread (CWinThread::
// PreTranslateMessage). TRUE when the message was taken: a message without
// target by the thread's message maps; otherwise by a window on the way
// from the target up to the main window, or, for a target outside the main
// window (a top-level window of its own), by the main window itself. FALSE
// for null and without a main window.
BOOL AfxInternalPreTranslateMessage(MSG* pMsg);

// The Win32 activation notice to the top-level window (WM_ACTIVATE) and the
// closing of an open combo-box list have no counterpart over Qt, whose
// windows and pop-ups do both themselves: these do nothing.
void AfxHandleActivate(CWnd* pWnd, WPARAM nState, CWnd* pWndOther);
void AfxCancelModes(HWND hWndRcvr);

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
