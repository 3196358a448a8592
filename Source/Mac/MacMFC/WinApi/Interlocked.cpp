/*
 * Steps a caller's counter by one and returns the value just stored, not the previous one.
 */
#include "Mac/MacMFC/WinApi/Interlocked.h"

namespace ov {

LONG InterlockedIncrement(LONG volatile* addend)
{
    const LONG value = *addend + 1;
    *addend = value;
    return value;
}

LONG InterlockedDecrement(LONG volatile* addend)
{
    const LONG value = *addend - 1;
    *addend = value;
    return value;
}

} // namespace ov
