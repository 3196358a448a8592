/*
 * Wraps a mutex as a sync object; Lock ignores its argument and waits as long as it takes.
 */
#include "Mac/MacMFC/Threads/CriticalSection.h"

namespace ov {

IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CCriticalSection::CCriticalSection() = default;

CCriticalSection::~CCriticalSection() = default;

BOOL CCriticalSection::Lock(DWORD)
{
    m_mutex.lock();
    return TRUE;
}

// This overload leaves the mutex held; the one without arguments releases it.
BOOL CCriticalSection::Unlock(LONG, LPLONG)
{
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}

BOOL CCriticalSection::TryLock()
{
    return m_mutex.try_lock() ? TRUE : FALSE;
}

} // namespace ov
