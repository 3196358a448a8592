#pragma once

// Temporary folders and names of the Win32 emulation. The temporary folder
// is private to the user (mode 0700, owned by the user), so names inside it
// cannot be taken over by other users; names made without a unique value are
// also reserved by creating the file, so two callers never get the same one.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// The user's private temporary folder: the system's temporary location, '/',
// the application name, '-' and the user id; made (mode 0700) when missing.
// Copies the path with its terminating zero into the buffer and returns its
// length. Returns 0 when the folder cannot be made, is not a folder of this
// user, or the path with its zero does not fit into bufferSize bytes (the
// buffer then gets an empty text when it has room for one).
DWORD GetTempPathA(DWORD bufferSize, LPSTR buffer);

// Forms "<folder>/<prefix><counter>_<random>" into a buffer of MAX_PATH
// bytes; the counter is process-wide. With unique 0 the random part is
// unpredictable and the name is reserved by creating an empty file (mode
// 0600, never replacing one); with another unique value the random part
// follows from it, names of existing files are skipped, and nothing is
// created. Returns 1, or 0 for a null argument, a name that does not fit, or
// when no file could be created (nameOut then holds an empty text).
UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR nameOut);

} // namespace ov
