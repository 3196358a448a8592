#pragma once

// The Win32 global atom table, held by the process: a string, compared
// without regard to ASCII letter case, gets a 16-bit atom from 0xC000 up and
// a reference count. Safe to call from any thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

using ATOM = WORD;

// The string's atom with its count raised by one, or a new atom with a count
// of one; 0 for a null or empty string, one longer than 255 bytes, or a full
// table.
ATOM GlobalAddAtomA(LPCSTR lpString);

// Lowers the atom's count and frees the atom when it reaches 0; 0 on
// success, the atom itself when it is not in the table.
ATOM GlobalDeleteAtom(ATOM nAtom);

} // namespace ov
