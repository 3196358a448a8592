#pragma once

// CVstOutWaveDevice: the VST engine's audio output: a wave output device
// with a fixed pool of ten buffers of 20 ms, which the render thread fills
// with the engine's float channels converted to interleaved PCM and the
// device hands back when played. A file writer may be attached to receive
// every block too (the MP3 export): while one is attached, every block
// goes to it, silent ones included, so the file keeps the score's timing.
// The writer is not owned: the VST device that attaches it deletes it
// after detaching.
//
// Threads: Write on the render thread, OnDone on the output's thread,
// open, close and the writer exchange on the GUI thread. The pool lock (a
// timed mutex, 1 s) serialises handing a buffer to the device and the
// writer, the release of a returned buffer and the writer exchange.

#include "MIDI/NativeSounds/OutWaveDevice.h"
#include "MIDI/NativeSounds/WaveOut.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ov {

class CWaveFileWriter;

class CVstOutWaveDevice : public COutWaveDevice {
public:
    static constexpr int kBufferCount = 10;
    static constexpr int kWriterBuffers = 100;

    CVstOutWaveDevice() = default;
    // Finishes an attached writer; frees the pool.
    ~CVstOutWaveDevice() override;

    // The base's open, then the pool; a pool that cannot be made closes
    // the device again.
    bool Open(const WAVEFORMATEX& format, UINT deviceId, WAVEOUTPROC callback, DWORD_PTR instance,
              DWORD flags) override;
    // Finishes an attached writer (it stays attached), closes the device
    // and frees the pool.
    bool Close() override;

    bool AllocateBuffers();
    bool FreeBuffers();
    // Converts and queues the frames of channels 0 and 1, one buffer per
    // 882 frames; false when a buffer could not be had or queued (the rest
    // of the block is dropped).
    bool Write(float* const* channels, std::uint32_t frames);
    void OnDone(WAVEHDR* header) override;
    int CountBusyBuffers() const;
    int GetBufferCount() const { return static_cast<int>(m_pool.size()); }
    // The writer (or none) receives the blocks from now on; a writer
    // attached before is finished and detached. False when the pool lock
    // could not be had.
    bool SetFileWriter(CWaveFileWriter* writer);
    CWaveFileWriter* GetFileWriter() const { return m_pFileWriter; }

    // One float sample as a 16-bit PCM value: the sample clamped to -1..1
    // and scaled, in single precision; NaN gives 0.
    static std::int16_t ToPcm16(float sample);
    // The 8-bit value of the 16-bit one.
    static std::uint8_t ToPcm8(std::int16_t sample);

private:
    struct Buffer {
        WAVEHDR header{};
        std::vector<char> data;
        std::atomic<bool> atDevice{ false };
    };

    Buffer* FindFreeBuffer();
    void Convert(float* const* channels, std::uint32_t first, std::uint32_t count, Buffer& buffer) const;
    std::uint32_t GetBufferBytes() const;

    std::vector<std::unique_ptr<Buffer>> m_pool;
    mutable std::timed_mutex m_poolLock;
    CWaveFileWriter* m_pFileWriter = nullptr;
};

} // namespace ov
