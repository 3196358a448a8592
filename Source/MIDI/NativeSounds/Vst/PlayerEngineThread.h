#pragma once

// CPlayerEngineThread: the VST engine's render thread. A request (from the
// timer's thread, or by hand) wakes it to render one block; a request that
// finds the previous block still rendering is dropped, so a slow plug-in
// makes the engine skip a period instead of piling up work. The stop flag
// is set under the thread's mutex, so a stop always reaches the thread,
// and a busy flag that cannot be updated in time never ends it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ov {

class CPlayerEngine;

class CPlayerEngineThread {
public:
    CPlayerEngineThread() = default;
    ~CPlayerEngineThread() { Stop(); }

    CPlayerEngineThread(const CPlayerEngineThread&) = delete;
    CPlayerEngineThread& operator=(const CPlayerEngineThread&) = delete;

    bool Start(CPlayerEngine* engine);
    // Ends the thread and waits for it; true.
    bool Stop();
    // False when the previous block is still rendering (or the busy flag
    // could not be had within 1 s).
    bool Request(float** inputs, std::uint32_t frames, std::uint32_t channels, std::uint32_t blockTime);
    bool IsBusy() const { return m_busy; }

private:
    void Run();

    struct Block {
        float** inputs = nullptr;
        std::uint32_t frames = 0;
        std::uint32_t blockTime = 0;
        std::uint32_t channels = 0;
    };

    CPlayerEngine* m_pEngine = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_pending = false;
    Block m_request;
    std::atomic<bool> m_busy{ false };
    std::thread m_thread;
};

} // namespace ov
