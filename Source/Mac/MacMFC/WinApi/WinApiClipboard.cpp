/*
 * Maps the Win32 clipboard calls onto the application's clipboard state for two formats, text and
 * pictures. Text crosses as a global memory block of zero-terminated UTF-8, a picture as a QPixmap
 * pointer passed off as a handle. Reading and writing data need the state to exist already, which
 * OpenClipboard sees to.
 */
#include "Mac/MacMFC/WinApi/WinApiClipboard.h"

#include "Mac/MacMFC/App/Clipboard.h"
#include "Mac/MacMFC/WinApi/GlobalMemory.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <cstring>

namespace ov {

namespace {

HANDLE TextHandle(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The extra byte is the terminating zero, which QByteArray keeps behind its data: "abc" makes
    // a block of 4 bytes. The size is therefore never 0 and GlobalLock has an address to give.
    const auto size = static_cast<std::uint64_t>(utf8.size()) + 1;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    if (handle == nullptr)
        return nullptr;
    std::memcpy(GlobalLock(handle), utf8.constData(), static_cast<std::size_t>(size));
    return handle;
}

// The block's text up to its terminating zero; false when the block holds
// no zero (reading on would leave the block).
bool TextOfHandle(HANDLE handle, QString& text)
{
    const auto* data = static_cast<const char*>(GlobalLock(handle));
    const std::uint64_t size = GlobalSize(handle);
    if (data == nullptr || size == 0)
        return false;
    const void* end = std::memchr(data, '\0', static_cast<std::size_t>(size));
    if (end == nullptr)
        return false;
    text = QString::fromUtf8(data, static_cast<int>(static_cast<const char*>(end) - data));
    return true;
}

} // namespace

BOOL OpenClipboard(HWND)
{
    ClipboardCreateState();
    return GetClipboardState() != nullptr;
}

BOOL CloseClipboard()
{
    // OpenClipboard takes no lock, so there is nothing to give back.
    return TRUE;
}

BOOL EmptyClipboard()
{
    return GetClipboardState() != nullptr ? ClipboardClear() : FALSE;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    // Creates the state itself, so a program may ask for a format without opening the clipboard
    // first.
    ClipboardCreateState();
    switch (format) {
    case CF_TEXT: return ClipboardHasText(GetClipboardState());
    case CF_PICTURE: return ClipboardHasPicture(GetClipboardState());
    default: return FALSE;
    }
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState* state = GetClipboardState();
    if (state == nullptr)
        return nullptr;
    if (format == CF_TEXT) {
        const std::unique_ptr<QString> text = ClipboardGetText(state);
        return text != nullptr ? TextHandle(*text) : nullptr;
    }
    // Ownership passes to the caller with release. This handle is not a global memory block and
    // must not go to GlobalFree.
    if (format == CF_PICTURE)
        return ClipboardGetPixmap(state).release();
    return nullptr;
}

HANDLE SetClipboardData(UINT format, HANDLE hMem)
{
    ClipboardState* state = GetClipboardState();
    if (state == nullptr || hMem == nullptr)
        return nullptr;
    if (format == CF_TEXT) {
        // The text is copied out of the block, which is neither kept nor freed here; the returned
        // handle only reports success.
        QString text;
        if (!TextOfHandle(hMem, text))
            return nullptr;
        return ClipboardSetText(state, &text) ? hMem : nullptr;
    }
    if (format == CF_PICTURE)
        return ClipboardSetPixmap(state, static_cast<const QPixmap*>(hMem)) ? hMem : nullptr;
    return nullptr;
}

} // namespace ov
