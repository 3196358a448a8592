#pragma once

// The Win32 counter functions. They are plain read-modify-write operations,
// not atomic: the framework's reference counts belong to one thread at a
// time, and callers that share counted objects across threads lock
// themselves.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// Adds 1 to the count and returns the new value.
LONG InterlockedIncrement(LONG volatile* addend);

// Subtracts 1 from the count and returns the new value.
LONG InterlockedDecrement(LONG volatile* addend);

} // namespace ov
