#pragma once

// Path helpers. Folders are separated by "/" only; file titles and
// extensions are taken from the last path component, so a dot in a folder
// name never counts. Paths compare case-sensitively: on Linux two names that
// differ in case are two files.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// The last component of the path without its extension (from its last "."),
// copied into the caller's buffer of nMax bytes and terminated. Returns 0;
// when the title does not fit, the buffer holds its first nMax - 1 bytes and
// the size the title needs (length + 1) is returned.
UINT AfxGetFileTitle(LPCSTR lpszPathName, LPSTR lpszTitle, UINT nMax);

// The absolute form of the path (a relative path is taken against the current
// folder) into a buffer of MAX_PATH bytes. FALSE, with the buffer unchanged,
// when the path is null or cannot be made absolute, or when the result does
// not fit with its terminating zero.
BOOL AfxFullPath(LPSTR lpszPathOut, LPCSTR lpszFileIn);

// Byte equality of the two paths; a null path counts as "".
BOOL AfxComparePath(LPCSTR lpszPath1, LPCSTR lpszPath2);

// The last "." of the last path component and what follows it, or an empty
// text (the path's terminating zero) when the component has none.
LPCSTR AfxFindExtension(LPCSTR lpszPath);

} // namespace ov
