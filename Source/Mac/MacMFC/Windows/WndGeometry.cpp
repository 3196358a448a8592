/*
 * Moves, shows and repaints the widgets behind a window object and converts between client and
 * screen coordinates. SetWindowPos and RedrawWindow prefer the control widget where there is one;
 * without it the former moves the outer widget and the latter repaints m_hWnd. Right and bottom
 * edges are exclusive, so a width is right minus left. ShowWindow saves the placement when it
 * maximises a window, and a later SW_RESTORE moves the window back to it.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <cstdio>

namespace ov {

// The origin is the widget's own corner, so a 200 by 100 widget gives {0, 0, 200, 100}. Without a
// widget the result is an empty rectangle.
void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    *lpRect = m_hWnd != nullptr ? RECT{0, 0, m_hWnd->width(), m_hWnd->height()} : RECT{0, 0, 0, 0};
}

// Without a valid window the caller's rectangle is left as it was, so it should be initialised
// before the call.
void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (IsWindow(m_hWnd))
        ::ov::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (m_hWnd == nullptr || lpPoint == nullptr)
        return;
    const QPoint global = m_hWnd->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{global.x(), global.y()};
}

// Only the top-left corner is mapped; the rectangle is then moved there with its size kept. With
// the client origin at screen (100, 50), {10, 10, 30, 40} becomes {110, 60, 130, 90}.
void CWnd::ClientToScreenRect(LPRECT lpRect) const
{
    if (m_hWnd == nullptr || lpRect == nullptr)
        return;
    CRect rect(*lpRect);
    const QPoint global = m_hWnd->mapToGlobal(QPoint(rect.left, rect.top));
    rect.MoveToXY(global.x(), global.y());
    *lpRect = rect;
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (m_hWnd == nullptr || lpPoint == nullptr)
        return;
    const QPoint local = m_hWnd->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{local.x(), local.y()};
}

void CWnd::ScreenToClientRect(LPRECT lpRect) const
{
    if (m_hWnd == nullptr || lpRect == nullptr)
        return;
    CRect rect(*lpRect);
    const QPoint local = m_hWnd->mapFromGlobal(QPoint(rect.left, rect.top));
    rect.MoveToXY(local.x(), local.y());
    *lpRect = rect;
}

// The size is turned into edges: x 10, y 20, width 100 and height 50 give {10, 20, 110, 70}. The
// repaint flag is ignored.
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    if (m_hWnd != nullptr)
        ::ov::MoveWindow(m_hWnd, RECT{x, y, x + nWidth, y + nHeight});
}

void CWnd::MoveWindowRect(const CRect& rect, BOOL bRepaint)
{
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (m_hControlWidget != nullptr) {
        // QWidget geometry is relative to the parent widget, so x and y are parent coordinates
        // here. Starting from the present geometry keeps whichever part the flags exclude.
        QRect geometry = m_hControlWidget->geometry();
        if (!(nFlags & SWP_NOMOVE))
            geometry.moveTopLeft(QPoint(x, y));
        if (!(nFlags & SWP_NOSIZE))
            geometry.setSize(QSize(cx, cy));
        m_hControlWidget->setGeometry(geometry);
        return TRUE;
    }
    QWidget* outer = m_hOuterWidget;
    if (outer == nullptr)
        return FALSE;
    CRect rect;
    ::ov::GetWindowRect(outer, &rect);
    // The move comes before the sizing because the new right and bottom are counted from the new
    // left and top. For {100, 100, 400, 300}, moving to (50, 60) with SWP_NOSIZE gives {50, 60,
    // 350, 260}; with a size of 200 by 100 it gives {50, 60, 250, 160}.
    if (!(nFlags & SWP_NOMOVE))
        rect.MoveToXY(x, y);
    if (!(nFlags & SWP_NOSIZE)) {
        rect.right = rect.left + cx;
        rect.bottom = rect.top + cy;
    }
    ::ov::MoveWindow(outer, rect);
    if (nFlags & SWP_SHOWWINDOW)
        ShowWidget(outer);
    if (nFlags & SWP_HIDEWINDOW)
        HideWidget(outer);
    // Of the insert-after values only the address of wndTop has an effect; another window's order
    // is not followed.
    if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter == &wndTop)
        outer->raise();
    return TRUE;
}

// The return value tells whether the command was recognised and a widget was there, not whether
// the window was visible before, as it does in Win32.
BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!IsWindow(m_hWnd))
        std::fputs("CWnd::ShowWindow() : not a window\n", stdout);
    QWidget* widget = m_hWnd;
    if (widget == nullptr)
        return FALSE;

    // A widget inside another window has no minimised or maximised state of its own, so those
    // commands come down to focus changes or are refused.
    if (!IsWindowWidget(widget)) {
        switch (nCmdShow) {
        case SW_HIDE: HideWidget(widget); return TRUE;
        case SW_SHOWNORMAL:
        case SW_SHOW: ShowWidget(widget); return TRUE;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            ShowWidget(widget);
            ClearWidgetFocus(widget);
            return TRUE;
        case SW_SHOWMINNOACTIVE: ClearWidgetFocus(widget); return TRUE;
        case SW_RESTORE: widget->setFocus(); return TRUE;
        default: return FALSE;
        }
    }

    switch (nCmdShow) {
    case SW_HIDE: HideWidget(widget); return TRUE;
    case SW_SHOWNORMAL:
    case SW_SHOW: ShowWidget(widget); return TRUE;
    case SW_SHOWMINIMIZED:
        ShowWidget(widget);
        MinimizeWidget(widget);
        return TRUE;
    // The rectangle must be read before showMaximized, or SW_RESTORE would get the maximised one
    // back.
    case SW_SHOWMAXIMIZED:
        ::ov::GetWindowRect(widget, &m_rectSavedPlacement);
        m_bPlacementSaved = true;
        widget->showMaximized();
        return TRUE;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        ShowWidget(widget);
        widget->activateWindow();
        return TRUE;
    case SW_MINIMIZE: MinimizeWidget(widget); return TRUE;
    case SW_SHOWMINNOACTIVE: widget->activateWindow(); return TRUE;
    case SW_RESTORE:
        // Out of the maximised or minimised state first; without a saved
        // placement the window keeps the geometry Qt restores it to.
        if (widget->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
            widget->setWindowState(widget->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        // The saved edges go out as position and size, and MoveWindow rebuilds the same edges from
        // them.
        if (m_bPlacementSaved)
            MoveWindow(m_rectSavedPlacement.left, m_rectSavedPlacement.top, m_rectSavedPlacement.Width(),
                       m_rectSavedPlacement.Height(), TRUE);
        widget->activateWindow();
        return TRUE;
    default: return FALSE;
    }
}

BOOL CWnd::BringWindowToTop()
{
    return ::ov::BringWindowToTop(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return m_hWnd != nullptr && m_hWnd->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    return m_hWnd != nullptr && m_hWnd->isMaximized();
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd != nullptr && m_hWnd->isVisible();
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd != nullptr && m_hWnd->isEnabled();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::ov::EnableWindow(m_hWnd, bEnable);
}

// The bytes are Qt's own format and are meant only for RestoreGeometry. An empty vector means
// there was no widget.
std::vector<BYTE> CWnd::SaveGeometry() const
{
    if (m_hWnd == nullptr)
        return {};
    const QByteArray geometry = m_hWnd->saveGeometry();
    return std::vector<BYTE>(geometry.begin(), geometry.end());
}

// FALSE means there is no widget or Qt did not accept the bytes.
BOOL CWnd::RestoreGeometry(const std::vector<BYTE>& geometry)
{
    if (m_hWnd == nullptr)
        return FALSE;
    return m_hWnd->restoreGeometry(
        QByteArray(reinterpret_cast<const char*>(geometry.data()), static_cast<int>(geometry.size())));
}

void CWnd::RepaintRect(const CRect& rect)
{
    if (m_hWnd != nullptr)
        m_hWnd->update(rect.ToQRect());
}

// QWidget::update only schedules a paint event, and several requests before the event loop runs
// are merged into one.
void CWnd::Repaint()
{
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

void CWnd::Invalidate(BOOL)
{
    if (IsWindow(m_hWnd))
        Repaint();
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL)
{
    if (lpRect == nullptr)
        Repaint();
    else
        RepaintRect(CRect(*lpRect));
}

// Nothing has been drawn yet when this returns. Code that needs the pixels at once uses
// RedrawWindow with RDW_INVALIDATE and RDW_UPDATENOW, which leads to repaint.
void CWnd::UpdateWindow()
{
    Repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    QWidget* target = m_hControlWidget != nullptr ? m_hControlWidget.data() : m_hWnd.data();
    if (target == nullptr)
        return FALSE;
    if (prgnUpdate != nullptr || !(flags & RDW_INVALIDATE))
        return TRUE;
    const bool now = (flags & RDW_UPDATENOW) != 0;
    if (lpRectUpdate == nullptr) {
        if (now)
            target->repaint();
        else
            target->update();
    } else {
        const QRect rect = CRect(*lpRectUpdate).ToQRect();
        if (now)
            target->repaint(rect);
        else
            target->update(rect);
    }
    return TRUE;
}

CWnd* CWnd::SetFocus()
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The previous focus has to come from the call that changes it. Null can mean that nothing had
    // the focus or that the widget has no window object.
    HWND previous = ::ov::SetFocus(m_hWnd);
    return previous != nullptr ? FromWidget(previous) : nullptr;
}

} // namespace ov
