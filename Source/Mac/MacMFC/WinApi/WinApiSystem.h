#pragma once

// Win32 system information over Qt: the work area, the system colours, the
// key state, the module file name and thread messages. GUI thread only,
// except GetSysColor and PostThreadMessageA.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CRect;

// SystemParametersInfoA action: the work area of the primary display.
constexpr UINT SPI_GETWORKAREA = 48;

// Serves SPI_GETWORKAREA only, with a RECT to fill and no update flags:
// the work area (GetScreenWorkArea) and TRUE. Any other request is FALSE.
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

// The available geometry of the application's first screen (without task
// bars); an empty rectangle when there is no screen.
void GetScreenWorkArea(CRect& rect);

// System colour indexes that have a colour of their own.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_3DLIGHT = 22;

// A fixed colour (0x00BBGGRR) per index; 0 for the others.
COLORREF GetSysColor(int nIndex);

// Virtual keys whose state GetKeyState reports.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_CAPITAL = 0x14;

// The state of a virtual key: 0x8000 (pressed) for Shift and Control while
// their modifier is down, 1 for Caps Lock while it is toggled on (as the
// keyboard's Caps Lock light shows it), 0 for every other key and for keys
// the virtual-key map does not know.
short GetKeyState(int nVirtKey);

// The platform has no module file name: writes an empty string (when there
// is room), warns (not implemented) and returns 0. Code that needs the
// program's folder asks Qt for the application folder.
DWORD GetModuleFileNameA(void* hModule, LPSTR lpFilename, DWORD nSize);

// Thread messages are not delivered on this platform: posts nothing, 0.
BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);

} // namespace ov
