/*
 * Supplies the base answers: nothing is held here, so Lock refuses and lpPrevCount stays
 * unwritten.
 */
#include "Mac/MacMFC/Threads/SyncObject.h"

namespace ov {

IMPLEMENT_DYNAMIC(CSyncObject, CObject)

CSyncObject::CSyncObject(LPCSTR)
{
}

CSyncObject::~CSyncObject() = default;

BOOL CSyncObject::Lock(DWORD)
{
    return FALSE;
}

BOOL CSyncObject::Unlock(LONG, LPLONG)
{
    return TRUE;
}

} // namespace ov
