/*
 * Supplies the behaviour of window messages that a derived class does not handle itself. Handlers
 * without a result mostly hand the event on, while those with one mostly answer 0 or null. The
 * exceptions carry the window's life: OnCreate prepares the widget, OnClose destroys the window,
 * and OnNcDestroy cuts the last ties before PostNcDestroy.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinThread.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

// The handlers' defaults. "Default handling" is Default(): the Qt event that
// led here goes on to Qt's own handling.

namespace ov {

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

LRESULT CWnd::OnActivateTopLevel(WPARAM, LPARAM)
{
    return 0;
}

void CWnd::OnCancelMode()
{
    Default();
}

// An override that wants to ask the user first calls this only once closing is agreed.
void CWnd::OnClose()
{
    DestroyWindow();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

// The widget is prepared before Qt's handling goes on. An override should call this version, or
// that preparation is missed.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    PrepareWidget();
    Default();
    return 0;
}

HGDIOBJ CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return nullptr;
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

void CWnd::OnEnterIdle(UINT, CWnd*)
{
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return 0;
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnPaint()
{
}

void CWnd::OnParentNotify(WPARAM, LPARAM)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}

BOOL CWnd::OnNcActivate(BOOL)
{
    return 0;
}

BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    return 0;
}

void CWnd::OnNcDestroy()
{
    // The thread must not keep pointing at a window that is going away, so its main and active
    // window pointers are cleared while this object still exists.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this)
            pThread->m_pMainWnd = nullptr;
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    DetachWidget();
    // This comes last because an override may delete the object here, as MFC classes do; no member
    // may be touched afterwards.
    PostNcDestroy();
}

// The point is in screen coordinates, so the client rectangle is moved there before the test.
// PtInRect leaves out the right and bottom edges: for a 200 by 100 client area at (50, 50), (249,
// 149) is inside and (250, 150) is not.
LRESULT CWnd::OnNcHitTest(CPoint point)
{
    if (m_hControlWidget == nullptr)
        return HTNOWHERE;
    CRect client;
    GetClientRect(&client);
    ClientToScreenRect(&client);
    return client.PtInRect(point) ? HTCLIENT : HTNOWHERE;
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

// A null scroll bar means that no CScrollBar object sent the message, and only then does the event
// go on to Qt.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr)
        Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr)
        Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}

int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return 0;
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseLeave()
{
    Default();
}

// DispatchMessageEntry reads this 0 as not handled.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return 0;
}

void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnInitMenu(CMenu*)
{
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT)
{
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT)
{
}

// Menu items are left out of the search because their CtlID names no control. Passing TRUE lets
// the search continue past a widget that has the id but no window object.
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // A control that draws its own items answers for itself; the rest goes
    // on to the default handling.
    if (lpMeasureItemStruct != nullptr && lpMeasureItemStruct->CtlType != ODT_MENU &&
        GetDescendantWindow(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID), TRUE) != nullptr)
        return;
    Default();
}

// Only a message without a CListBox object goes on to Qt.
int CWnd::OnCharToItem(UINT, CListBox* pListBox, UINT)
{
    if (pListBox == nullptr)
        Default();
    return 0;
}

int CWnd::OnVKeyToItem(UINT, CListBox* pListBox, UINT)
{
    if (pListBox == nullptr)
        Default();
    return 0;
}

void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*)
{
    Default();
}

LRESULT CWnd::OnCtlColorMessage(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CWnd::OnDisplayChange(WPARAM, LPARAM)
{
    return 0;
}

} // namespace ov
