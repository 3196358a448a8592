#pragma once

// CSemaphore: a counting semaphore of lMaxCount slots. The recognition
// coordinator makes one with (0, workers): all slots start taken, each worker
// gives one back when it ends, and the coordinator takes one per worker, so
// it passes only when every worker has ended. Any thread may lock and unlock.

#include "Mac/MacMFC/Threads/SyncObject.h"

#include <condition_variable>
#include <mutex>

namespace ov {

class CSemaphore : public CSyncObject {
    DECLARE_DYNAMIC(CSemaphore)
public:
    // Starts with min(lMaxCount, lMaxCount - lInitialCount) slots taken: a
    // negative initial count takes them all, an initial count above the
    // maximum leaves more free slots than the maximum. The name is ignored.
    explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1, LPCSTR pstrName = nullptr);
    ~CSemaphore() override;

    // Takes one slot, waiting while none is free. With a finite time-out in
    // milliseconds gives up after it with FALSE; TRUE once a slot is taken.
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    // Gives back lCount slots (the taken count does not fall below 0) and
    // wakes the waiters; *lpPrevCount receives the taken count before the
    // call. A negative count changes nothing and gives FALSE.
    BOOL Unlock(LONG lCount, LPLONG lpPrevCount = nullptr) override;
    // Gives back one slot.
    BOOL Unlock() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    LONG m_maxCount;
    LONG m_takenCount; // how many of the maximum are held; guarded by m_mutex
};

} // namespace ov
