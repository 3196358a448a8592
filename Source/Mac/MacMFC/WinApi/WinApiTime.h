#pragma once

// The Win32 tick count and sleep over the program's monotonic clock. Both
// are thread-safe; Sleep blocks only the calling thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// Milliseconds since the first call (the application object calls it while
// it is built, so the count starts with the program).
ULONGLONG GetTickCount();

// Sleeps until the given milliseconds have passed; 0 returns at once.
void Sleep(DWORD dwMilliseconds);

} // namespace ov
