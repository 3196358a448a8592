#pragma once

// The clipboard store behind the Win32 clipboard functions: two flags, has
// text and has picture, refreshed from the system clipboard (Qt's global
// clipboard) before each query. The store is made by the first open and
// kept to the end of the process, so the clipboard counts as open from
// then on. GUI thread only (QClipboard).

#include "Mac/MacMFC/WinTypes.h"

#include <memory>

class QPixmap;
class QString;

namespace ov {

struct ClipboardState {
    BYTE hasText = 0;
    BYTE hasPicture = 0;
};

// The store, or null before ClipboardCreateState.
ClipboardState* GetClipboardState();

// Makes the store with the clipboard's current flags; FALSE when it exists.
BOOL ClipboardCreateState();

// Refresh the state, then report its flag; FALSE for a null state.
BOOL ClipboardHasText(ClipboardState* state);
BOOL ClipboardHasPicture(ClipboardState* state);

// A copy of the clipboard's text or picture; null when it holds none.
std::unique_ptr<QString> ClipboardGetText(ClipboardState* state);
std::unique_ptr<QPixmap> ClipboardGetPixmap(ClipboardState* state);

// Put the text or the picture on the clipboard and set the state's flag;
// FALSE for a null state, text or picture.
BOOL ClipboardSetText(ClipboardState* state, const QString* text);
BOOL ClipboardSetPixmap(ClipboardState* state, const QPixmap* pixmap);

// Empties the clipboard (the flags stay until the next refresh); TRUE.
BOOL ClipboardClear();

} // namespace ov
