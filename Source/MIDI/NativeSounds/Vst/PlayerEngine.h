#pragma once

// CPlayerEngine: renders the VST host's effects in real time. MIDI messages
// for the VST device wait in a queue with their time stamps; every period
// (20 ms) the timer asks the render thread for a block, which hands the
// waiting messages to every effect at their frames, runs the effects as a
// chain (bypassed ones skipped), scales the last one's output by
// sqrt(1 / N) and writes it to the wave output, which may copy it into a
// file. The engine also keeps the VST time record that effects read
// through the host's time query.
//
// Threads: QueueMessage on any thread sending to the device, RequestBlock
// on the timer's thread, RenderBlock on the render thread, the rest on the
// GUI thread. The queue lock guards the queue; each effect's buffer lock
// is held while it processes and while its output is read.

#include "MIDI/NativeSounds/WaveOut.h"
#include "MIDI/NativeSounds/Vst/PlayerEngineThread.h"
#include "MIDI/NativeSounds/Vst/PlayerEngineTimer.h"
#include "MIDI/NativeSounds/Vst/VstInterface.h"

#include "Mac/MacMFC/Threads/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CVstEffect;
class CVstHost;
class CVstOutWaveDevice;
class CWaveFileWriter;

class CPlayerEngine {
public:
    static constexpr std::uint32_t kSampleRate = 44100;
    static constexpr std::uint32_t kMaxBlockFrames = 4410;
    static constexpr std::uint32_t kFramesPerMs = 44;
    static constexpr std::uint32_t kQueueEntries = 2000;
    static constexpr std::uint32_t kSilentFrames = 44100;
    static constexpr std::uint32_t kOutputFrames = 32000;
    static constexpr std::uint32_t kInputFrames = 24000;

    CPlayerEngine();
    ~CPlayerEngine();

    CPlayerEngine(const CPlayerEngine&) = delete;
    CPlayerEngine& operator=(const CPlayerEngine&) = delete;

    // The host's effects, the time record, the timer, the buffers, the wave
    // output (which must exist) and the render thread; any failure shuts
    // the engine down: false.
    bool Initialize(CVstHost* host);
    // The timer thread stopped, the render thread ended, the wave output
    // drained (1 s at most) and closed.
    bool Shutdown();
    // Starts the timer (a block every 20 ms with ten wave buffers).
    bool Start();
    // Marks the engine running without a timer: blocks are then requested
    // by hand (tests).
    void StartWithoutTimer() { m_running = true; }
    bool Stop();
    bool IsRunning() const { return m_running; }

    // False when 1,000 events wait already.
    bool QueueMessage(std::uint32_t message);
    // The same with the stamp given (engine milliseconds).
    bool QueueMessage(std::uint32_t message, std::uint32_t stamp);
    int GetQueuedEvents() const;
    void RequestBlock(std::uint32_t period, std::uint32_t blockTime);
    void RenderBlock(float** inputs, std::uint32_t frames, std::uint32_t channels, std::uint32_t blockTime);
    bool ProcessEffect(CVstEffect& effect, float** inputs, std::uint32_t frames, std::uint32_t channels,
                       const vst::Events* events, bool replacing);

    bool SetFileWriter(CWaveFileWriter* writer);
    CWaveFileWriter* GetFileWriter() const;
    CVstOutWaveDevice* GetWaveOutput() { return m_pWaveOutput.get(); }
    // The last block's output channels (left, right).
    const float* GetOutput(int channel) const { return channel == 0 ? m_left.data() : m_right.data(); }
    CPlayerEngineTimer& GetTimer() { return m_timer; }
    CPlayerEngineThread& GetThread() { return m_thread; }

    // The host's answer to the time query.
    vst::TimeInfo* GetTimeInfo() { return &m_timeInfo; }

private:
    void ResetTimeInfo();
    // The events of the first `entries` queue entries as a VST event list.
    void BuildEvents(std::uint32_t entries, std::uint32_t frames, std::uint32_t blockTime);
    static void WaveOutCallback(HWAVEOUT handle, UINT message, DWORD_PTR instance, DWORD_PTR parameter1,
                                DWORD_PTR parameter2);

    CVstHost* m_pHost = nullptr;
    std::vector<CVstEffect*> m_effects;
    std::atomic<bool> m_running{ false };
    CPlayerEngineThread m_thread;
    mutable CCriticalSection m_queueLock;
    CPlayerEngineTimer m_timer;
    vst::TimeInfo m_timeInfo{};
    std::vector<std::uint32_t> m_queue;
    std::uint32_t m_queueCount = 0;
    std::vector<float> m_silentLeft;
    std::vector<float> m_silentRight;
    float* m_silent[2] = { nullptr, nullptr };
    std::vector<float> m_left;
    std::vector<float> m_right;
    std::vector<float> m_zeroInput;
    // The block's events and the list pointing at them, kept between blocks
    // so that the audio path allocates only when a block has more events
    // than any before.
    std::vector<vst::MidiEvent> m_events;
    std::vector<unsigned char> m_eventList;
    std::vector<unsigned char> m_eventCopy;
    std::unique_ptr<CVstOutWaveDevice> m_pWaveOutput;
};

} // namespace ov
