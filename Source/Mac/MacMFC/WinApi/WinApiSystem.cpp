/*
 * Answers Win32 system queries from Qt and, for Caps Lock, from the kernel's light files. Each
 * query reads the current state afresh and nothing is cached between calls. Requests outside the
 * supported set get a neutral answer (FALSE, 0 or an empty text).
 */
#include "Mac/MacMFC/WinApi/WinApiSystem.h"

#include "Mac/MacMFC/Input/KeyMaps.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/Rect.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace ov {

namespace {

// Whether any keyboard's Caps Lock light is on. The kernel lists the lights
// of the input devices under this folder as "inputN::capslock"; a machine
// without them (or without access) reads as off.
bool IsCapsLockOn()
{
    const QDir lights(QStringLiteral("/sys/class/leds"));
    const QStringList names = lights.entryList({QStringLiteral("*::capslock")}, QDir::Dirs | QDir::System);
    for (const QString& name : names) {
        QFile brightness(lights.filePath(name + QStringLiteral("/brightness")));
        // toInt gives 0 for text that is not a number, so an unreadable or odd file counts as a
        // light that is off, and the search goes on with the next keyboard.
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

} // namespace

BOOL SystemParametersInfoA(UINT uiAction, UINT, void* pvParam, UINT fWinIni)
{
    if (uiAction != SPI_GETWORKAREA || pvParam == nullptr || fWinIni != 0)
        return FALSE;
    CRect workArea;
    GetScreenWorkArea(workArea);
    *static_cast<RECT*>(pvParam) = workArea;
    return TRUE;
}

void GetScreenWorkArea(CRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // first() needs a non-empty list, hence the test before it.
    rect = screens.isEmpty() ? CRect() : CRect(screens.first()->availableGeometry());
}

COLORREF GetSysColor(int nIndex)
{
    // The values have blue in the high byte and red in the low one: 0x96C6FB is red 0xFB, green
    // 0xC6, blue 0x96. Writing them in the usual RGB order would swap red and blue.
    switch (nIndex) {
    case COLOR_WINDOW: return 0xFFFFFF;
    case COLOR_APPWORKSPACE: return 0xEBEBEB;
    case COLOR_HIGHLIGHT: return 0x96C6FB;
    case COLOR_BTNFACE: return 0xEFEFEF;
    case COLOR_BTNSHADOW: return 0xDCDCDC;
    case COLOR_GRAYTEXT: return 0xC0C0C0;
    case COLOR_BTNTEXT: return 0x00FF7F;
    case COLOR_3DLIGHT: return 0xE1E1E1;
    default: return 0;
    }
}

short GetKeyState(int nVirtKey)
{
    // As a short this value is negative, so callers may test either the sign or the 0x8000 bit.
    constexpr short kPressed = static_cast<short>(0x8000);
    // The range is tested first, so the key map is only asked about 0 to 222.
    if (nVirtKey < 0 || nVirtKey > 222 || QtKeyFromVirtualKey(static_cast<UINT>(nVirtKey)) == 0)
        return 0;
    // This asks for the modifiers held at this moment; keyboardModifiers() would give those of the
    // last event received.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (nVirtKey) {
    case VK_SHIFT: return modifiers.testFlag(Qt::ShiftModifier) ? kPressed : 0;
    case VK_CONTROL: return modifiers.testFlag(Qt::ControlModifier) ? kPressed : 0;
    case VK_CAPITAL: return IsCapsLockOn() ? 1 : 0;
    default: return 0;
    }
}

DWORD GetModuleFileNameA(void*, LPSTR lpFilename, DWORD nSize)
{
    if (lpFilename != nullptr && nSize > 0)
        lpFilename[0] = '\0';
    NotImplementedWarn(__FILE__, __LINE__);
    return 0;
}

BOOL PostThreadMessageA(DWORD, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace ov
