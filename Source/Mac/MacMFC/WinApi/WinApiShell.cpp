/*
 * Maps the folder functions of the shell onto plain paths and std::filesystem. The browser never
 * yields an item list, while the path and folder functions work on whatever text the caller
 * supplies and report failures through their result.
 */
#include "Mac/MacMFC/WinApi/WinApiShell.h"

#include "Mac/MacMFC/WinApi/WinApiFiles.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

using namespace ov;

extern "C" {

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* /*browseInfo*/)
{
    return nullptr;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST itemList, LPSTR path)
{
    if (itemList == nullptr || path == nullptr)
        return FALSE;
    // Clearing all MAX_PATH bytes first leaves an empty text when the path is too long, and
    // provides the terminator that the copy below does not bring along.
    std::memset(path, 0, MAX_PATH);
    const size_t length = std::strlen(itemList);
    if (length >= static_cast<size_t>(MAX_PATH))
        return FALSE;
    std::memcpy(path, itemList, length);
    return TRUE;
}

int SHCreateDirectory(HWND /*window*/, LPCWSTR path)
{
    if (path == nullptr)
        return static_cast<int>(ERROR_BAD_PATHNAME);
    const std::filesystem::path folder(QString::fromWCharArray(path).toStdString());
    if (!folder.is_absolute())
        return static_cast<int>(ERROR_BAD_PATHNAME);
    std::error_code error;
    // symlink_status does not follow links, so even a link with a missing target counts as
    // existing.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder, error)))
        return static_cast<int>(ERROR_ALREADY_EXISTS);
    if (std::filesystem::create_directories(folder, error))
        return static_cast<int>(ERROR_SUCCESS);
    // create_directories can return false without an error when the folder is already there, for
    // instance made since the check above; EEXIST stands for that case.
    errno = error ? error.value() : EEXIST;
    return static_cast<int>(GetLastError());
}

} // extern "C"
