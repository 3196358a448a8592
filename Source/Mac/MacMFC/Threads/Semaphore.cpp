/*
 * Keeps a count of taken slots under one mutex. Lock sleeps on the condition variable until the
 * count is below the maximum, then raises it; Unlock lowers it and wakes the sleepers. The free
 * slots are never stored, only implied by the difference.
 */
#include "Mac/MacMFC/Threads/Semaphore.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace ov {

IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

namespace {

// For (0, 4) this gives 4 taken, so the first Lock waits; for (6, 4) it gives -2, so six Locks
// pass.
LONG InitialTakenCount(LONG initialCount, LONG maxCount)
{
    // In 64 bits, so that extreme counts cannot overflow.
    const std::int64_t taken = std::min<std::int64_t>(maxCount, std::int64_t{maxCount} - initialCount);
    return static_cast<LONG>(std::max<std::int64_t>(taken, std::numeric_limits<LONG>::min()));
}

} // namespace

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR pstrName)
    : CSyncObject(pstrName), m_maxCount(lMaxCount), m_takenCount(InitialTakenCount(lInitialCount, lMaxCount))
{
}

CSemaphore::~CSemaphore() = default;

BOOL CSemaphore::Lock(DWORD dwTimeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto slotFree = [this] { return m_takenCount < m_maxCount; };
    if (dwTimeout == INFINITE)
        m_freed.wait(lock, slotFree);
    else if (!m_freed.wait_for(lock, std::chrono::milliseconds(dwTimeout), slotFree))
        return FALSE;
    ++m_takenCount;
    return TRUE;
}

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lpPrevCount)
{
    if (lCount < 0)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (lpPrevCount != nullptr)
            *lpPrevCount = m_takenCount;
        m_takenCount = static_cast<LONG>(std::max<std::int64_t>(std::int64_t{m_takenCount} - lCount, 0));
    }
    // All waiters wake because lCount may free several slots; each tests the count again under the
    // mutex.
    m_freed.notify_all();
    return TRUE;
}

BOOL CSemaphore::Unlock()
{
    return Unlock(1, nullptr);
}

} // namespace ov
