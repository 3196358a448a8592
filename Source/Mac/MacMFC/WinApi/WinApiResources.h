#pragma once

// Win32 resource loading: strings from the string table and cursors from
// the cursor registry. GUI thread only (cursors); LoadStringA may run on
// any thread that may read the string table.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CCursor;

using HINSTANCE = void*;
using HCURSOR = CCursor*;

// Copies the string resource, cut to nBufferMax - 1 bytes (never inside a
// UTF-8 character) and terminated, and returns the number of bytes copied.
// An id that does not load, a null buffer or a size of 0 give 0 and leave
// the buffer alone. The instance is not used.
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

// The cursor of the low 16 bits of the id: the registered one, else a new
// theme cursor for a standard id, else a new cursor from the cursor
// resources; null when there is none. The registry keeps it.
HCURSOR LoadCursorA(HINSTANCE hInstance, UINT_PTR nIDCursor);

// Shows the cursor over the widget (nothing for a null cursor); returns
// null, as no previous cursor is reported.
HCURSOR SetCursor(HCURSOR hCursor, QWidget* widget);

} // namespace ov
