#pragma once

// The Win32 clipboard functions over the clipboard store (Clipboard.h).
// Formats: CF_TEXT, whose handle is a global memory block (GlobalMemory.h)
// of zero-terminated UTF-8 text, and CF_PICTURE (the number of CF_DIB),
// whose handle is a QPixmap. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_PICTURE = 8;

// Makes the store when there is none; TRUE once it exists. The owner window
// is not used.
BOOL OpenClipboard(HWND hWndNewOwner);
// Nothing to release; TRUE.
BOOL CloseClipboard();
// Empties the system clipboard; FALSE before the clipboard was opened.
BOOL EmptyClipboard();
// Whether the clipboard holds text (CF_TEXT) or a picture (CF_PICTURE);
// FALSE for other formats. Makes the store when needed.
BOOL IsClipboardFormatAvailable(UINT format);
// A new handle the caller owns: for CF_TEXT a global memory block of the
// text with its terminating zero (freed with GlobalFree), for CF_PICTURE a
// new QPixmap (deleted by the caller); null when the clipboard holds none of
// it, for other formats and before the clipboard was opened.
HANDLE GetClipboardData(UINT format);
// Puts a copy of the handle's text or picture on the clipboard; the handle
// stays the caller's. Returns the handle, or null for a null handle, a text
// block without a terminating zero, other formats and before the clipboard
// was opened.
HANDLE SetClipboardData(UINT format, HANDLE hMem);

} // namespace ov
