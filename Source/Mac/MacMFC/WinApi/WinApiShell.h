#pragma once

// The shell functions of the folder browser, exported under their C names.
// No folder browser exists in this layer: browsing chooses nothing, and an
// item list is simply a zero-terminated UTF-8 path.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

using LPITEMIDLIST = char*;
using LPCITEMIDLIST = const char*;

struct BROWSEINFOA {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPSTR pszDisplayName;
    LPCSTR lpszTitle;
    UINT ulFlags;
    LPVOID lpfn;
    LPARAM lParam;
    int iImage;
};

} // namespace ov

extern "C" {

// Always null: no folder is chosen.
ov::LPITEMIDLIST SHBrowseForFolderA(ov::BROWSEINFOA* browseInfo);

// Copies the item list's path into a buffer of MAX_PATH bytes, zero-filling
// the rest. FALSE (and an empty buffer) for a null argument or a path that
// does not fit with its terminating zero.
ov::BOOL SHGetPathFromIDListA(ov::LPCITEMIDLIST itemList, ov::LPSTR path);

// Creates the folder at the absolute path with any missing parents.
// ERROR_SUCCESS when it was made; ERROR_ALREADY_EXISTS when something of that
// name exists; ERROR_BAD_PATHNAME for a null or relative path; otherwise the
// code of the failure (as GetLastError gives it).
int SHCreateDirectory(ov::HWND window, ov::LPCWSTR path);

} // extern "C"
