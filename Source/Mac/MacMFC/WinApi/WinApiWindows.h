#pragma once

// The Win32 window functions over Qt widgets. A window handle is the widget;
// a control widget carries its control id and kind tag in its "WPID"
// property (ControlID) and its style words in "CPWS" and "CPES" (4 bytes,
// little-endian). A widget without a control id, or of kind 'View', is a
// window; every other widget with a control id is a control. The placement
// handles (null, 1, -1, -2) are never taken for widgets. The functions keep
// no state beyond those properties and the widgets' own. GUI thread only.

#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"

class QMdiSubWindow;

namespace ov {

class CRgn;
class CWnd;

// The widget properties of the window layer: the window object, the control
// id and kind, the style and the extended style.
constexpr char kWndProperty[] = "CWnd";
constexpr char kControlIDProperty[] = "WPID";
constexpr char kStyleProperty[] = "CPWS";
constexpr char kExStyleProperty[] = "CPES";

// ---- identity and lookup ----

// Whether the widget carries a control id.
BOOL HasControlID(HWND hWnd);
// Reads the control id and kind: FALSE when it read one, TRUE when the
// widget has none (*pValue is then untouched).
BOOL GetControlIDProperty(HWND hWnd, ControlID* pValue);
// The control id; 0 when the widget has none.
int GetDlgCtrlID(HWND hWnd);
// Whether the widget is a window: no control id, or of kind 'View'.
BOOL IsWindowWidget(HWND hWnd);
// TRUE for every widget; FALSE for null and the placement handles.
BOOL IsWindow(HWND hWnd);
// Stores the id and kind as the widget's "WPID"; returns 0.
int SetDlgCtrlID(HWND hWnd, const ControlID& value);
// The first descendant (recursively, in Qt's child order) whose control id
// and kind equal the wanted ones goes to *pFound (null at the start).
// FALSE when found, TRUE when not.
BOOL FindChildControl(HWND hParent, const ControlID& wanted, HWND* pFound);
// The descendant of a window carrying the id, trying the kinds in a fixed
// order; null, with a not-implemented warning, when none carries it.
HWND FindControlWidget(HWND hParent, int nID);

// ---- relations ----

// GW_HWNDNEXT and GW_HWNDPREV: the neighbouring widget among the parent's
// children; GW_CHILD: GetTopWindow. Windows only; null otherwise.
HWND GetWindow(HWND hWnd, UINT nCmd);
// The first child that is a widget, or null.
HWND GetTopWindow(HWND hWnd);
// A control's parent widget; for a window the main window's widget.
HWND GetParent(HWND hWnd);
// Whether hParent is the direct parent of hWnd.
BOOL IsChild(HWND hParent, HWND hWnd);
// The widget itself when it is a window and the application's active window.
HWND GetLastActivePopup(HWND hWnd);
// The application's active window, or, while that window is hidden (a modal
// dialog that ended before the platform's word of its activation came), the
// nearest shown window it stands over; null when there is none.
HWND GetActiveWindow();
HWND GetFocus();
// The nearest QMdiSubWindow among the widget and its ancestors, or null.
QMdiSubWindow* FindMdiSubWindow(HWND hWnd);

// ---- state and geometry ----

// Activates and raises a window, or the sub-window a control lives in;
// whether there was one.
int BringWindowToTop(HWND hWnd);
// TRUE when the widget was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
int IsWindowEnabled(HWND hWnd);
// Gives the widget the keyboard focus; returns the active window (for a
// window) or the focus widget of the widget's top-level window before.
HWND SetFocus(HWND hWnd);
// Schedules the widget's deletion on the event loop.
BOOL DestroyWindow(HWND hWnd);
// The frame rectangle in screen coordinates (a window's position is its own).
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// Moves the widget so that its frame covers the rectangle.
BOOL MoveWindow(HWND hWnd, const RECT& rect);
// The show steps of CWnd::ShowWindow and CWnd::SetWindowPos.
void ShowWidget(HWND hWnd);
void HideWidget(HWND hWnd);
void MinimizeWidget(HWND hWnd);
void ClearWidgetFocus(HWND hWnd);
// The global mouse position; TRUE.
BOOL GetCursorPos(LPPOINT lpPoint);
// Ends the capture of the window layer (CWnd::SetCapture); TRUE.
BOOL ReleaseCapture();
// The value of a widget that is a QAbstractSlider (0 otherwise); the bar is
// not used.
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
// Writes 0 to both.
BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
// Does nothing; returns !bShow.
BOOL ShowScrollBar(HWND hWnd, int nBar, BOOL bShow);

// ---- window longs ----

// GWL_STYLE: computed from the Qt state for a window, the "CPWS" word (or
// WS_CHILD) for a control; GWL_ID: the control id; anything else 0.
LONG GetWindowLongA(HWND hWnd, int nIndex);
// Stores GWL_STYLE and GWL_EXSTYLE words and replaces the GWL_ID of widgets
// with a control id; returns GetWindowLongA of the index before.
int SetWindowLongA(HWND hWnd, int nIndex, int dwNewLong);
// The window object of the widget does the work (CWnd::SetWindowPos); FALSE
// when either widget leads to none.
int SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, unsigned int uFlags);

// ---- messages ----

// Runs the window procedure of the window object at once; 0 for none.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// WM_CLOSE closes the widget later on the event loop (its close event, as
// the user's close); FALSE for no widget. Any other message hands the
// command id in wParam to the program's command actions, which trigger it
// later on the event loop (an id without action is dropped there); the
// widget, message and lParam are not used. TRUE.
BOOL PostMessage(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// ---- functions without effect in this layer ----

LRESULT DefFrameProcA(HWND hWnd, HWND hWndMDIClient, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Writes nothing; 0.
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
int IsDialogMessageA(HWND hDlg, tagMSG* lpMsg);
// Dialog units are pixels: TRUE, the rectangle unchanged.
BOOL MapDialogRect(HWND hDlg, tagRECT* lpRect);
int ScrollWindowEx(HWND hWnd, int dx, int dy, const tagRECT* prcScroll, const tagRECT* prcClip, CRgn* hrgnUpdate,
                   tagRECT* prcUpdate, UINT flags);
int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, tagMSG* lpMsg);
int TranslateMDISysAccel(HWND hWndClient, tagMSG* lpMsg);

} // namespace ov
