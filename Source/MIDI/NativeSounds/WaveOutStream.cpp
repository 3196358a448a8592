// WaveOutStream: the queue, and the null sink that plays it at the sample
// rate without sound.

#include "MIDI/NativeSounds/WaveOutStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace ov {

namespace {

// Called with the stream's lock held. The prepared flag is kept, as the buffer stays prepared
// until the caller unprepares it.
void MarkDone(WAVEHDR& header)
{
    header.dwFlags = (header.dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
}

// Takes 10 ms of samples at a time and waits as long as they would sound.
class CNullWaveSink final : public IWaveSink {
public:
    // A std::thread destroyed while still joinable terminates the program, so the thread is joined
    // first.
    ~CNullWaveSink() override { Stop(); }

    bool Start(WaveOutStream& stream) override
    {
        m_stream = &stream;
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    void Stop() override
    {
        // Not joinable before Start or after an earlier Stop, so the destructor's call after
        // waveOutClose does nothing.
        if (!m_thread.joinable())
            return;
        {
            // Set under the lock; otherwise the thread could test the flag, miss the notification
            // and go on sleeping.
            std::lock_guard<std::mutex> hold(m_stream->lock);
            m_stream->stopping = true;
        }
        m_stream->changed.notify_all();
        m_thread.join();
    }

private:
    void Run()
    {
        WaveOutStream& stream = *m_stream;
        const DWORD align = std::max<DWORD>(stream.format.nBlockAlign, 1);
        const DWORD rate = std::max<DWORD>(stream.format.nAvgBytesPerSec, align);
        // 10 ms cut to whole blocks, but at least one: 88200 bytes per second with blocks of 4
        // give 882, cut to 880.
        const DWORD chunk = std::max<DWORD>(rate / 100 / align * align, align);
        std::vector<char> bytes(chunk);
        auto due = std::chrono::steady_clock::now();
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(stream.lock);
                stream.changed.wait(hold, [&stream] { return stream.stopping || !stream.queue.empty(); });
                if (stream.stopping)
                    return;
            }
            // Called without the lock, which Read takes itself and releases before the callbacks.
            const std::size_t read = stream.Read(bytes.data(), bytes.size());
            // Time spent idle is not caught up in a burst: once the old due time has passed,
            // counting starts from now. 880 bytes at 88200 per second add 9977 microseconds.
            due = std::max(due, std::chrono::steady_clock::now()) +
                  std::chrono::microseconds(static_cast<long long>(read) * 1000000 / rate);
            std::unique_lock<std::mutex> hold(stream.lock);
            // Ends early only for stopping; a newly written buffer also notifies, but the
            // predicate puts the thread back to sleep.
            if (stream.changed.wait_until(hold, due, [&stream] { return stream.stopping; }))
                return;
        }
    }

    WaveOutStream* m_stream = nullptr;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<IWaveSink> MakeNullWaveSink()
{
    return std::make_unique<CNullWaveSink>();
}

std::size_t WaveOutStream::Read(char* bytes, std::size_t count)
{
    std::size_t done = 0;
    std::vector<WAVEHDR*> finished;
    {
        std::lock_guard<std::mutex> hold(lock);
        while (done < count && !queue.empty()) {
            WAVEHDR* header = queue.front();
            // One read can span buffers: for 880 bytes from buffers of 500 and 1000, it takes 500,
            // finishes the first, then takes 380 and leaves offset at 380. An empty buffer takes 0
            // and is finished at once.
            const std::size_t take = std::min<std::size_t>(header->dwBufferLength - offset, count - done);
            if (take > 0)
                std::memcpy(bytes + done, header->lpData + offset, take);
            offset += static_cast<DWORD>(take);
            done += take;
            if (offset >= header->dwBufferLength) {
                queue.pop_front();
                offset = 0;
                MarkDone(*header);
                finished.push_back(header);
            }
        }
        bytesPlayed += done;
    }
    changed.notify_all();
    // Reported after the lock is released, so the callback can write the next buffer, which takes
    // the same lock.
    for (WAVEHDR* header : finished)
        Notify(WOM_DONE, reinterpret_cast<DWORD_PTR>(header));
    return done;
}

void WaveOutStream::ResetQueue()
{
    std::vector<WAVEHDR*> finished;
    {
        std::lock_guard<std::mutex> hold(lock);
        // Works on a copy, so buffers that a callback queues during the reports below are left in
        // the new queue.
        finished.assign(queue.begin(), queue.end());
        queue.clear();
        offset = 0;
        bytesPlayed = 0;
        for (WAVEHDR* header : finished)
            MarkDone(*header);
    }
    changed.notify_all();
    for (WAVEHDR* header : finished)
        Notify(WOM_DONE, reinterpret_cast<DWORD_PTR>(header));
}

void WaveOutStream::Notify(UINT message, DWORD_PTR parameter)
{
    if (callback != nullptr)
        callback(this, message, instance, parameter, 0);
}

} // namespace ov
