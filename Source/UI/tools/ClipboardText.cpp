/*
 * Moves plain text to and from the clipboard as CF_TEXT memory blocks. Both functions return early
 * only when the clipboard does not open; after a successful open each path reaches CloseClipboard.
 */
#include "UI/tools/ClipboardText.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/WinApi/GlobalMemory.h"
#include "Mac/MacMFC/WinApi/WinApiClipboard.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <cstring>

namespace ov {

CString GetClipboardText()
{
    if (!OpenClipboard(nullptr))
        return CString();
    CString text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // The block ends with the text's zero; its size bounds the read all
        // the same.
        const auto* bytes = static_cast<const char*>(GlobalLock(block));
        const auto size = static_cast<std::size_t>(GlobalSize(block));
        // The length stops at the first zero or at the block's size: a 4-byte block "abc" plus
        // zero gives 3 characters. A failed lock leaves the text empty.
        if (bytes != nullptr)
            text = CString(bytes, static_cast<int>(strnlen(bytes, size)));
        GlobalUnlock(block);
        GlobalFree(block);
    }
    CloseClipboard();
    return text;
}

BOOL SetClipboardText(const char* text)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (!OpenClipboard(pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr))
        return FALSE;
    EmptyClipboard();
    const char* source = text != nullptr ? text : "";
    // The extra byte carries the terminating zero: "abc" takes 4 bytes, a null or empty text 1.
    const std::size_t size = std::strlen(source) + 1;
    BOOL accepted = FALSE;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size)) {
        std::memcpy(GlobalLock(block), source, size);
        GlobalUnlock(block);
        accepted = SetClipboardData(CF_TEXT, block) != nullptr ? TRUE : FALSE;
        GlobalFree(block);
    }
    CloseClipboard();
    return accepted;
}

} // namespace ov
