#pragma once

// CCriticalSection: a recursive mutex. The thread that holds it may lock it
// again and must unlock it as often; only the holder unlocks it. Guards the
// playback engine's shared state and other single-owner sections.

#include "Mac/MacMFC/Threads/SyncObject.h"

#include <mutex>

namespace ov {

class CCriticalSection : public CSyncObject {
    DECLARE_DYNAMIC(CCriticalSection)
public:
    CCriticalSection();
    ~CCriticalSection() override;

    // Waits as long as it takes (the time-out is not used); TRUE.
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    // Does nothing; TRUE.
    BOOL Unlock(LONG lCount, LPLONG lpPrevCount = nullptr) override;
    // Releases one hold; TRUE.
    BOOL Unlock() override;
    // Takes it without waiting: TRUE when the calling thread now holds it
    // (also when it held it already; it then owes one more Unlock), FALSE
    // at once while another thread holds it.
    BOOL TryLock();

private:
    std::recursive_mutex m_mutex;
};

} // namespace ov
