/*
 * Carries out window state calls directly on the Qt widget: activation, enabling, focus, geometry,
 * visibility and scroll position. Placement handles are turned away before the widget is used.
 * IsWindowWidget decides where windows and controls need different treatment, and FrameSize keeps
 * reading and setting a rectangle consistent about the decoration.
 */
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtGui/QCursor>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QWidget>

namespace ov {

namespace {

// The size of the widget's frame. Qt knows a window's decoration only once
// the window exists on the screen; before that the frame is the widget.
QSize FrameSize(HWND hWnd)
{
    if (hWnd->isWindow() && !hWnd->testAttribute(Qt::WA_WState_Created))
        return hWnd->size();
    return hWnd->frameGeometry().size();
}

} // namespace

int BringWindowToTop(HWND hWnd)
{
    if (IsPlacementHandle(hWnd))
        return FALSE;
    // A control cannot be brought up by itself, so the MDI subwindow around it is raised instead;
    // without one the call fails.
    QWidget* target = IsWindowWidget(hWnd) ? hWnd : FindMdiSubWindow(hWnd);
    if (target == nullptr)
        return FALSE;
    target->activateWindow();
    target->raise();
    return TRUE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    if (IsPlacementHandle(hWnd))
        return FALSE;
    // Taken before the change, as the result tells the old state. isEnabled is also false while a
    // parent is disabled, so TRUE does not prove that this widget itself was switched off.
    const BOOL wasDisabled = !hWnd->isEnabled();
    hWnd->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

int IsWindowEnabled(HWND hWnd)
{
    return !IsPlacementHandle(hWnd) && hWnd->isEnabled();
}

HWND SetFocus(HWND hWnd)
{
    if (IsPlacementHandle(hWnd))
        return nullptr;
    // Must be read before setFocus changes it. For a control this is the focus widget of its own
    // window, which need not be the active window.
    HWND previous = IsWindowWidget(hWnd) ? QApplication::activeWindow() : hWnd->window()->focusWidget();
    hWnd->setFocus();
    return previous;
}

BOOL DestroyWindow(HWND hWnd)
{
    if (IsPlacementHandle(hWnd))
        return FALSE;
    // The deletion waits for the event loop, so a handler running in this widget can still finish.
    hWnd->deleteLater();
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    if (IsPlacementHandle(hWnd) || lpRect == nullptr)
        return FALSE;
    // For a top-level window pos() is already the frame's corner on the screen. A control's pos()
    // is relative to its parent and has to be mapped. With a corner at (100, 50) and a frame of
    // 640 x 480 the rectangle is 100, 50, 740, 530.
    const QPoint topLeft = IsWindowWidget(hWnd) ? hWnd->pos() : hWnd->mapToGlobal(QPoint(0, 0));
    const QSize frameSize = FrameSize(hWnd);
    *lpRect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + frameSize.width(), topLeft.y() + frameSize.height()};
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, const RECT& rect)
{
    if (IsPlacementHandle(hWnd))
        return FALSE;
    // The frame is to cover the rectangle: the decoration comes off the size.
    const QSize decoration = FrameSize(hWnd) - hWnd->size();
    // move places the frame's corner; for a child widget the coordinates are relative to the
    // parent, unlike the screen coordinates GetWindowRect returns for a control.
    hWnd->move(rect.left, rect.top);
    // resize sets the size without the frame. If the decoration takes 16 x 39, a rectangle of 800
    // x 600 leaves 784 x 561 for the widget.
    hWnd->resize(QSize(rect.right - rect.left, rect.bottom - rect.top) - decoration);
    return TRUE;
}

void ShowWidget(HWND hWnd)
{
    if (!IsPlacementHandle(hWnd))
        hWnd->setVisible(true);
}

void HideWidget(HWND hWnd)
{
    if (!IsPlacementHandle(hWnd))
        hWnd->setVisible(false);
}

void MinimizeWidget(HWND hWnd)
{
    if (!IsPlacementHandle(hWnd))
        hWnd->showMinimized();
}

void ClearWidgetFocus(HWND hWnd)
{
    if (!IsPlacementHandle(hWnd))
        hWnd->clearFocus();
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint != nullptr) {
        const QPoint position = QCursor::pos();
        *lpPoint = POINT{position.x(), position.y()};
    }
    return TRUE;
}

BOOL ReleaseCapture()
{
    CWnd::SetCapture(nullptr);
    return TRUE;
}

int GetScrollPos(HWND hWnd, int)
{
    // The handle must be the scroll bar or slider itself; bars belonging to a scrolling widget are
    // not looked up, and such a handle reads as 0.
    const auto* slider = IsPlacementHandle(hWnd) ? nullptr : qobject_cast<QAbstractSlider*>(hWnd);
    return slider != nullptr ? slider->value() : 0;
}

BOOL SetScrollPos(HWND hWnd, int, int nPos, BOOL)
{
    // Qt limits the value to the slider's range, so a later read may differ from nPos. Other
    // widgets are ignored, still with TRUE.
    if (auto* slider = IsPlacementHandle(hWnd) ? nullptr : qobject_cast<QAbstractSlider*>(hWnd))
        slider->setValue(nPos);
    return TRUE;
}

BOOL GetScrollRange(HWND, int, LPINT lpMinPos, LPINT lpMaxPos)
{
    // The range is reported as 0 to 0 for every handle; it does not reflect a slider's real
    // limits.
    if (lpMinPos != nullptr)
        *lpMinPos = 0;
    if (lpMaxPos != nullptr)
        *lpMaxPos = 0;
    return TRUE;
}

BOOL ShowScrollBar(HWND, int, BOOL bShow)
{
    // Nothing is shown or hidden: a request to hide succeeds and a request to show fails.
    return !bShow;
}

} // namespace ov
