/*
 * Reads and writes application settings whose place is named by a string resource.
 * SplitProfileResource cuts that string into section, entry and default, and the ByID functions
 * pass the first two to the CWinApp object. Integers fall back to the parsed default; rectangles
 * ignore it and are kept as little-endian binary records. Without an application object only the
 * integer read gives a usable value, its default.
 */
#include "Mac/MacMFC/WinApi/WinApiProfile.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace ov {

namespace {

// Four sides of 4 bytes each; the short record below has 2 bytes a side and is read but not
// written.
constexpr UINT kRectRecordSize = 16;
constexpr UINT kShortRectRecordSize = 8;

// The part of the text up to the next line feed, and where the text goes
// on: after that line feed, or at the same part when there is none (so the
// part is read again as the next one).
CString TakePart(const char*& text)
{
    const char* end = std::strchr(text, '\n');
    if (end == nullptr)
        return CString(text);
    const CString part(std::string(text, static_cast<std::size_t>(end - text)).c_str());
    text = end + 1;
    return part;
}

std::int32_t LittleEndian32(const BYTE* bytes)
{
    // The bytes are widened to unsigned first, so the shift by 24 cannot run into a sign bit. FE
    // FF FF FF gives -2.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::int32_t LittleEndian16(const BYTE* bytes)
{
    // The cast through int16_t keeps the sign: FF FF gives -1, not 65535.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

} // namespace

void SplitProfileResource(UINT nIDString, CString& section, CString& entry, CString& defaultText)
{
    CString text;
    if (!text.LoadString(nIDString))
        text.Empty();
    // This points into text's own buffer, so text must stay unchanged until the last part is
    // taken.
    const char* rest = text;
    // "Window\nWidth\n640" gives all three parts; "Window\nWidth" gives "Width" as both entry and
    // default.
    section = TakePart(rest);
    entry = TakePart(rest);
    defaultText = TakePart(rest);
}

int ParseProfileIntDefault(LPCSTR lpszDefault)
{
    if (lpszDefault == nullptr)
        return 0;
    std::uint32_t value = 0;
    std::uint32_t power = 1;
    // Works from the last digit to the first and stops at a minus sign: "-25" gives 5, then 25,
    // then -25. Unsigned arithmetic lets too large a number wrap instead of overflowing.
    for (std::size_t i = std::strlen(lpszDefault); i > 0; --i) {
        const char c = lpszDefault[i - 1];
        if (c == '-') {
            value = 0u - value;
            break;
        }
        value += static_cast<std::uint32_t>(c - '0') * power;
        power *= 10;
    }
    return static_cast<int>(value);
}

int GetProfileIntByID(UINT nIDString)
{
    CString section, entry, defaultText;
    SplitProfileResource(nIDString, section, entry, defaultText);
    const int defaultValue = ParseProfileIntDefault(defaultText);
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(section, entry, defaultValue)) : defaultValue;
}

BOOL WriteProfileIntByID(UINT nIDString, int nValue)
{
    CString section, entry, defaultText;
    SplitProfileResource(nIDString, section, entry, defaultText);
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->WriteProfileInt(section, entry, nValue) : FALSE;
}

BOOL GetProfileRectByID(UINT nIDString, RECT* pRect)
{
    CWinApp* app = AfxGetApp();
    if (pRect == nullptr || app == nullptr)
        return FALSE;
    CString section, entry, defaultText;
    SplitProfileResource(nIDString, section, entry, defaultText);
    BYTE* data = nullptr;
    UINT size = 0;
    // Each FALSE return leaves *pRect untouched, so a caller can preset it with a fallback.
    if (!app->GetProfileBinary(section, entry, &data, &size))
        return FALSE;
    // Takes ownership at once, so that the size check below can return without leaking the buffer.
    const std::unique_ptr<BYTE[]> owned(data);
    if (data == nullptr || size < kShortRectRecordSize)
        return FALSE;
    // Sizes from 8 to 15 are read as the short form, and bytes after the sixteenth are ignored.
    if (size >= kRectRecordSize) {
        *pRect = RECT{LittleEndian32(data), LittleEndian32(data + 4), LittleEndian32(data + 8),
                      LittleEndian32(data + 12)};
    } else {
        *pRect = RECT{LittleEndian16(data), LittleEndian16(data + 2), LittleEndian16(data + 4),
                      LittleEndian16(data + 6)};
    }
    return TRUE;
}

BOOL WriteProfileRectByID(UINT nIDString, const RECT& rect)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return FALSE;
    CString section, entry, defaultText;
    SplitProfileResource(nIDString, section, entry, defaultText);
    BYTE record[kRectRecordSize];
    const LONG values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    for (int i = 0; i < 4; ++i) {
        // Shifting out single bytes fixes the order whatever the processor's own is; -2 is stored
        // as FE FF FF FF, which LittleEndian32 reads back.
        const auto value = static_cast<std::uint32_t>(values[i]);
        for (int byte = 0; byte < 4; ++byte)
            record[i * 4 + byte] = static_cast<BYTE>(value >> (8 * byte));
    }
    return app->WriteProfileBinary(section, entry, record, kRectRecordSize);
}

} // namespace ov
