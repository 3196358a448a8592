/*
 * Copies string resources into caller buffers and finds cursors by trying three sources in turn.
 * Strings pass through a temporary CString, so the text is complete before it is measured and cut.
 */
#include "Mac/MacMFC/WinApi/WinApiResources.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Input/Cursor.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"

#include <cstring>

namespace ov {

namespace {

bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

int LoadStringA(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (lpBuffer == nullptr || cchBufferMax <= 0)
        return 0;
    CString text;
    if (!text.LoadString(uID))
        return 0;
    const LPCSTR source = text;
    int length = text.GetLength();
    if (length > cchBufferMax - 1) {
        length = cchBufferMax - 1;
        // source[length] is the first byte left out; if it is a continuation byte, the cut would
        // split a character. For "aé" (3 bytes) and a buffer of 3, length starts at 2, source[2]
        // is the second byte of é, and length drops to 1: only "a" is copied.
        while (length > 0 && IsUtf8Continuation(source[length]))
            --length;
    }
    std::memcpy(lpBuffer, source, static_cast<std::size_t>(length));
    lpBuffer[length] = '\0';
    return length;
}

HCURSOR LoadCursorA(HINSTANCE, UINT_PTR nIDCursor)
{
    const int id = LOWORD(nIDCursor);
    if (CCursor* cursor = FindRegisteredCursor(id))
        return cursor;
    if (CCursor* cursor = CreateThemeCursor(id))
        return cursor;
    return CreateNamedPixmapCursor(id);
}

HCURSOR SetCursor(HCURSOR hCursor, QWidget* widget)
{
    if (hCursor != nullptr)
        hCursor->Apply(widget);
    return nullptr;
}

} // namespace ov
