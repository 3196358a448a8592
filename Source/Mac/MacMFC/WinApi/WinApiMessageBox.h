#pragma once

// The Win32 message box over QMessageBox. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// Shows an application-modal box over the parent widget (none for null) with
// the caption and text (UTF-8; null gives empty), the icon of style bits 4 to
// 7 and the buttons of bits 0 to 3 (MB_...; other bits are ignored), and
// returns the pressed button's result id (IDOK ... IDNO). A box closed
// without a button answers as its escape button does; an answer that is no
// button of the box gives 0.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// Sounds the system beep whatever the type; TRUE.
BOOL MessageBeep(UINT uType);

} // namespace ov
