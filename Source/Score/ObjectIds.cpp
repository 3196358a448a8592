#include "Score/ObjectIds.h"

namespace ov {

DWORD NextObjectId(LONG& counter)
{
    // The builtin works on the plain counter the documents and recorders
    // share; its arithmetic wraps like an unsigned one.
    return static_cast<DWORD>(__atomic_add_fetch(&counter, 1, __ATOMIC_RELAXED));
}

} // namespace ov
