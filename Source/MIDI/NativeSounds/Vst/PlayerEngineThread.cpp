/*
 * Hands blocks from a requesting thread to one worker through a single slot under the mutex.
 * Request claims the busy flag, fills the slot and wakes Run, which renders with the mutex
 * released and then clears the flag.
 */
#include "MIDI/NativeSounds/Vst/PlayerEngineThread.h"

#include "MIDI/NativeSounds/Vst/PlayerEngine.h"

namespace ov {

bool CPlayerEngineThread::Start(CPlayerEngine* engine)
{
    // Assigning to a std::thread that is still joinable would terminate the program, so an earlier
    // thread is ended first.
    Stop();
    m_pEngine = engine;
    m_stop = false;
    m_pending = false;
    m_busy = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

bool CPlayerEngineThread::Stop()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // A thread cannot join itself: a stop made from inside RenderBlock detaches, and Run ends
        // once the block returns.
        if (m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
        else
            m_thread.detach();
    }
    m_pEngine = nullptr;
    m_busy = false;
    return true;
}

bool CPlayerEngineThread::Request(float** inputs, std::uint32_t frames, std::uint32_t channels,
                                  std::uint32_t blockTime)
{
    bool expected = false;
    if (!m_busy.compare_exchange_strong(expected, true))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_request = Block{ inputs, frames, blockTime, channels };
        m_pending = true;
    }
    m_wake.notify_all();
    return true;
}

void CPlayerEngineThread::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The predicate catches a notification sent before the wait began. A stop outranks a
        // pending block, which is then not rendered.
        m_wake.wait(lock, [this] { return m_stop || m_pending; });
        if (m_stop)
            break;
        const Block block = m_request;
        m_pending = false;
        lock.unlock();
        if (m_pEngine != nullptr)
            m_pEngine->RenderBlock(block.inputs, block.frames, block.channels, block.blockTime);
        m_busy = false;
        lock.lock();
    }
    m_stop = false;
}

} // namespace ov
