/*
 * Splits, compares and completes file paths held as C strings. Title and extension both start from
 * the last component and cut at its last dot, so for one path they always meet at the same place.
 * Only the absolute form asks the file system library; the others work on the bytes alone.
 */
#include "Mac/MacMFC/App/AfxPath.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace ov {

namespace {

// The start of the last path component.
LPCSTR LastComponent(LPCSTR lpszPath)
{
    LPCSTR slash = std::strrchr(lpszPath, '/');
    return slash != nullptr ? slash + 1 : lpszPath;
}

} // namespace

UINT AfxGetFileTitle(LPCSTR lpszPathName, LPSTR lpszTitle, UINT nMax)
{
    if (lpszPathName == nullptr)
        lpszPathName = "";
    LPCSTR title = LastComponent(lpszPathName);
    // Only the last dot counts: "a.b/song.tar.gz" gives the title "song.tar", and ".profile" gives
    // an empty one.
    LPCSTR dot = std::strrchr(title, '.');
    const std::size_t length = dot != nullptr ? static_cast<std::size_t>(dot - title) : std::strlen(title);
    if (lpszTitle == nullptr || nMax == 0)
        return static_cast<UINT>(length + 1);
    // One byte is kept for the terminator: "chorus" with nMax 4 stores "cho" and returns 7.
    const std::size_t copied = length < nMax ? length : nMax - 1;
    std::memcpy(lpszTitle, title, copied);
    lpszTitle[copied] = '\0';
    return copied == length ? 0 : static_cast<UINT>(length + 1);
}

BOOL AfxFullPath(LPSTR lpszPathOut, LPCSTR lpszFileIn)
{
    if (lpszPathOut == nullptr || lpszFileIn == nullptr)
        return FALSE;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(lpszFileIn, error);
    if (error)
        return FALSE;
    // The result is checked in full before the copy, so a refusal leaves the caller's buffer as it
    // was.
    const std::string text = absolute.string();
    // A cut path would name another file: refuse what does not fit.
    if (text.size() >= static_cast<std::size_t>(MAX_PATH) || text.find('\0') != std::string::npos)
        return FALSE;
    std::memcpy(lpszPathOut, text.c_str(), text.size() + 1);
    return TRUE;
}

BOOL AfxComparePath(LPCSTR lpszPath1, LPCSTR lpszPath2)
{
    return std::strcmp(lpszPath1 != nullptr ? lpszPath1 : "", lpszPath2 != nullptr ? lpszPath2 : "") == 0;
}

LPCSTR AfxFindExtension(LPCSTR lpszPath)
{
    if (lpszPath == nullptr)
        return "";
    LPCSTR component = LastComponent(lpszPath);
    LPCSTR dot = std::strrchr(component, '.');
    return dot != nullptr ? dot : component + std::strlen(component);
}

} // namespace ov
