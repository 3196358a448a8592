#include "MIDI/Timer/Timer16Engine.h"

#include "Mac/MacMFC/Threads/CriticalSection.h"

namespace ov {

namespace {

// Made by the engine's start-up on the GUI thread before any other thread
// uses the engine, and read by the timer and input threads.
std::atomic<CCriticalSection*> g_lock{nullptr};

} // namespace

void CreateTimer16Lock()
{
    if (g_lock.load() == nullptr)
        g_lock.store(new CCriticalSection);
}

void DestroyTimer16Lock()
{
    delete g_lock.exchange(nullptr);
}

bool TryLockTimer16()
{
    CCriticalSection* lock = g_lock.load();
    return lock == nullptr || lock->TryLock();
}

void LockTimer16()
{
    if (CCriticalSection* lock = g_lock.load())
        lock->Lock();
}

void UnlockTimer16()
{
    if (CCriticalSection* lock = g_lock.load())
        lock->Unlock();
}

Timer16DeviceGuard::Timer16DeviceGuard()
{
    LockTimer16();
}

Timer16DeviceGuard::~Timer16DeviceGuard()
{
    UnlockTimer16();
}

} // namespace ov
