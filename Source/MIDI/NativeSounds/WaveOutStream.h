#pragma once

// WaveOutStream: one open wave output handle behind the waveOut functions:
// the queue of buffers the caller wrote, the bytes played, and the sink
// that plays them on a thread of its own (the null sink at the sample
// rate, or a QAudioOutput). The sink pulls bytes with Read; a buffer read
// to its end is done and reported to the callback on the sink's thread.
// The lock guards the queue, the position and the flags of queued
// headers; callbacks run without it.

#include "MIDI/NativeSounds/WaveOut.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace ov {

struct WaveOutStream;

// Plays a stream's bytes on a thread of its own.
class IWaveSink {
public:
    virtual ~IWaveSink() = default;
    // Starts pulling from the stream: false when the output cannot start.
    virtual bool Start(WaveOutStream& stream) = 0;
    // Stops pulling and joins the thread.
    virtual void Stop() = 0;
};

std::unique_ptr<IWaveSink> MakeNullWaveSink();
// The system's output device of the id (WAVE_MAPPER for the default); none
// for an id without a device or a format it cannot play.
std::unique_ptr<IWaveSink> MakeSystemWaveSink(UINT deviceId, const WAVEFORMATEX& format);
UINT GetSystemWaveDeviceCount();
// The capabilities of a system device; false for an id without one.
bool GetSystemWaveCaps(UINT deviceId, WAVEOUTCAPSA& caps);

struct WaveOutStream {
    WaveOutStream(UINT device, const WAVEFORMATEX& streamFormat, WAVEOUTPROC procedure, DWORD_PTR callbackInstance)
        : deviceId(device), format(streamFormat), callback(procedure), instance(callbackInstance)
    {
    }

    // Copies up to `count` bytes of the queued buffers, in order; each
    // buffer read to its end is marked done and reported (WOM_DONE). The
    // bytes copied.
    std::size_t Read(char* bytes, std::size_t count);
    // Every queued buffer done and reported; the position back to 0.
    void ResetQueue();
    // The callback, when there is one.
    void Notify(UINT message, DWORD_PTR parameter);

    const UINT deviceId;
    const WAVEFORMATEX format;
    const WAVEOUTPROC callback;
    const DWORD_PTR instance;

    std::mutex lock;
    std::condition_variable changed;
    std::deque<WAVEHDR*> queue;
    // Bytes of the first queued buffer already read.
    DWORD offset = 0;
    ULONGLONG bytesPlayed = 0;
    bool stopping = false;
    std::unique_ptr<IWaveSink> sink;
};

} // namespace ov
