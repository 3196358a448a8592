#pragma once

// Plain text on the clipboard, through the framework's clipboard functions
// (CF_TEXT, UTF-8). GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// The clipboard's text; empty when it cannot be opened or holds none.
CString GetClipboardText();

// Puts the text (null: an empty text) on the clipboard, owned by the main
// window when there is one; TRUE when the clipboard took it.
BOOL SetClipboardText(const char* text);

} // namespace ov
