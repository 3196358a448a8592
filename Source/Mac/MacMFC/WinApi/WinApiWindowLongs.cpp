/*
 * Emulates window longs and positioning on Qt widgets. The style of a window or view is computed
 * from its Qt flags and state on each read, while that of a control comes from a dynamic property
 * holding four bytes. Writing a style only stores the property; this code applies no Qt flag from
 * it. The control id lives in the ControlID property, and positioning is passed on to the CWnd
 * attached to the widget.
 */
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QByteArray>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

namespace ov {

namespace {

// A style word as the 4 little-endian bytes of the style properties.
QByteArray StyleBytes(DWORD value)
{
    // The lowest byte goes first: 0x50000001 is stored as 01 00 00 50. ReadStyleWord depends on
    // this order.
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
    return QByteArray(bytes, 4);
}

// The style word a property holds; false when it holds none (or fewer than
// four bytes).
bool ReadStyleWord(HWND hWnd, const char* property, DWORD* pValue)
{
    // A missing property converts to an empty array and so fails the size test. The output is then
    // left untouched, which lets the caller preset a default.
    const QByteArray bytes = hWnd->property(property).toByteArray();
    if (bytes.size() < 4)
        return false;
    *pValue = static_cast<DWORD>(static_cast<unsigned char>(bytes[0])) |
              (static_cast<DWORD>(static_cast<unsigned char>(bytes[1])) << 8) |
              (static_cast<DWORD>(static_cast<unsigned char>(bytes[2])) << 16) |
              (static_cast<DWORD>(static_cast<unsigned char>(bytes[3])) << 24);
    return true;
}

// A window's style, from its window flags and state.
DWORD ComputedWindowStyle(HWND hWnd)
{
    const Qt::WindowFlags flags = hWnd->windowFlags();
    // A window counts as resizable with a border unless it is explicitly frameless; the caption
    // and the boxes are added separately from their own hints.
    DWORD style = flags.testFlag(Qt::FramelessWindowHint) ? 0 : (WS_BORDER | WS_THICKFRAME);
    if (flags.testFlag(Qt::WindowTitleHint))
        style |= WS_CAPTION;
    if (flags.testFlag(Qt::WindowMinimizeButtonHint))
        style |= WS_MINIMIZEBOX;
    if (flags.testFlag(Qt::WindowMaximizeButtonHint))
        style |= WS_MAXIMIZEBOX;
    const Qt::WindowStates state = hWnd->windowState();
    if (state.testFlag(Qt::WindowMinimized))
        style |= WS_MINIMIZE;
    if (state.testFlag(Qt::WindowMaximized))
        style |= WS_MAXIMIZE;
    if (!hWnd->isEnabled())
        style |= WS_DISABLED;
    if (hWnd->isVisible())
        style |= WS_VISIBLE;
    return style;
}

} // namespace

LONG GetWindowLongA(HWND hWnd, int nIndex)
{
    if (IsPlacementHandle(hWnd))
        return 0;
    switch (nIndex) {
    case GWL_STYLE: {
        // Views take this path too, although they carry a ControlID, so a style word stored on a
        // view does not show up here.
        if (IsWindowWidget(hWnd))
            return static_cast<LONG>(ComputedWindowStyle(hWnd));
        // The default applies only while no style is stored; a stored word replaces it entirely,
        // WS_CHILD included.
        DWORD style = WS_CHILD;
        ReadStyleWord(hWnd, kStyleProperty, &style);
        return static_cast<LONG>(style);
    }
    case GWL_ID:
        return GetDlgCtrlID(hWnd);
    default:
        // The extended style is stored but reads as 0, as every caller expects.
        return 0;
    }
}

int SetWindowLongA(HWND hWnd, int nIndex, int dwNewLong)
{
    if (IsPlacementHandle(hWnd))
        return 0;
    // Read before anything is written, since the result is the old value. For GWL_EXSTYLE it is 0,
    // whatever is stored.
    const LONG previous = GetWindowLongA(hWnd, nIndex);
    switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
        // A widget without a ControlID keeps no style word; the call then changes nothing but
        // still returns the previous value.
        if (HasControlID(hWnd))
            hWnd->setProperty(nIndex == GWL_STYLE ? kStyleProperty : kExStyleProperty,
                              StyleBytes(static_cast<DWORD>(dwNewLong)));
        return previous;
    case GWL_ID: {
        ControlID value;
        // The whole ControlID is read first so that only its id changes and the kind survives. A
        // widget without one is not given one here.
        if (GetControlIDProperty(hWnd, &value) != FALSE)
            return 0;
        value.id = dwNewLong;
        SetDlgCtrlID(hWnd, value);
        return previous;
    }
    default:
        return 0;
    }
}

int SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, unsigned int uFlags)
{
    if (IsPlacementHandle(hWnd))
        return FALSE;
    // The work is done by the CWnd, so a plain widget with no CWnd attached cannot be positioned
    // this way.
    CWnd* pWnd = CWnd::FromWidget(hWnd);
    if (pWnd == nullptr)
        return FALSE;
    const CWnd* pWndInsertAfter = nullptr;
    // A null insert-after handle is passed on as null. One that is given but has no CWnd fails the
    // whole call before the window is touched.
    if (hWndInsertAfter != nullptr) {
        if (IsPlacementHandle(hWndInsertAfter))
            return FALSE;
        pWndInsertAfter = CWnd::FromWidget(hWndInsertAfter);
        if (pWndInsertAfter == nullptr)
            return FALSE;
    }
    return pWnd->SetWindowPos(pWndInsertAfter, x, y, cx, cy, uFlags);
}

} // namespace ov
