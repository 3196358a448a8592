#include "MIDI/NativeSounds/Vst/PlayerEngine.h"

#include "MIDI/NativeSounds/Vst/VstEffect.h"
#include "MIDI/NativeSounds/Vst/VstHost.h"
#include "MIDI/NativeSounds/Vst/VstOutWaveDevice.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

namespace ov {

namespace {

constexpr int kVstDrainSteps = 20;
constexpr auto kVstDrainStep = std::chrono::milliseconds(50);
constexpr std::uint32_t kVstWavePeriodBudget = 200;

// Holds the queue lock for its lifetime.
class VstQueueGuard {
public:
    explicit VstQueueGuard(CCriticalSection& lock) : m_lock(lock) { m_lock.Lock(); }
    ~VstQueueGuard() { m_lock.Unlock(); }
    VstQueueGuard(const VstQueueGuard&) = delete;
    VstQueueGuard& operator=(const VstQueueGuard&) = delete;

private:
    CCriticalSection& m_lock;
};

// The bytes of an event list for n events (the declared array holds two).
size_t VstEventListBytes(std::uint32_t events)
{
    return offsetof(vst::Events, events) + sizeof(vst::MidiEvent*) * std::max<std::uint32_t>(events, 2);
}

} // namespace

CPlayerEngine::CPlayerEngine()
{
    ResetTimeInfo();
}

CPlayerEngine::~CPlayerEngine()
{
    Shutdown();
    m_pWaveOutput.reset();
    m_timer.Stop();
    m_thread.Stop();
}

void CPlayerEngine::ResetTimeInfo()
{
    m_timeInfo = vst::TimeInfo{};
    m_timeInfo.sampleRate = kSampleRate;
    m_timeInfo.tempo = 120.0;
    m_timeInfo.timeSigNumerator = 4;
    m_timeInfo.timeSigDenominator = 4;
    m_timeInfo.smpteFrameRate = 1;
}

void CPlayerEngine::WaveOutCallback(HWAVEOUT handle, UINT message, DWORD_PTR instance, DWORD_PTR parameter1,
                                    DWORD_PTR parameter2)
{
    COutWaveDevice::WaveOutProc(handle, message, instance, parameter1, parameter2);
}

bool CPlayerEngine::Initialize(CVstHost* host)
{
    if (host == nullptr)
        return false;
    m_pHost = host;
    m_effects.clear();
    for (const std::unique_ptr<CVstPluginImpl>& plugin : host->GetPlugins()) {
        if (plugin == nullptr) {
            Shutdown();
            return false;
        }
        m_effects.push_back(&plugin->GetEffect());
    }
    ResetTimeInfo();
    if (!m_timer.Initialize(this)) {
        Shutdown();
        return false;
    }
    try {
        m_queue.assign(2 * kQueueEntries, 0);
        m_queueCount = 0;
        m_silentLeft.assign(kSilentFrames, 0.0F);
        m_silentRight.assign(kSilentFrames, 0.0F);
        m_silent[0] = m_silentLeft.data();
        m_silent[1] = m_silentRight.data();
        m_left.assign(kOutputFrames, 0.0F);
        m_right.assign(kOutputFrames, 0.0F);
        m_zeroInput.assign(kInputFrames, 0.0F);
    } catch (const std::bad_alloc&) {
        Shutdown();
        return false;
    }
    m_pWaveOutput = std::make_unique<CVstOutWaveDevice>();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kSampleRate;
    format.nAvgBytesPerSec = kSampleRate * 4;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    if (m_pWaveOutput->GetNumDevs() == 0 ||
        !m_pWaveOutput->Open(format, WAVE_MAPPER, &CPlayerEngine::WaveOutCallback,
                             reinterpret_cast<DWORD_PTR>(static_cast<COutWaveDevice*>(m_pWaveOutput.get())),
                             CALLBACK_FUNCTION)) {
        Shutdown();
        return false;
    }
    m_thread.Start(this);
    return true;
}

bool CPlayerEngine::Shutdown()
{
    m_running = false;
    const bool timerStopped = m_timer.Stop();
    const bool threadStopped = m_thread.Stop();
    bool waveClosed = true;
    if (m_pWaveOutput != nullptr) {
        for (int step = 0; step < kVstDrainSteps && m_pWaveOutput->CountBusyBuffers() > 0; ++step)
            std::this_thread::sleep_for(kVstDrainStep);
        waveClosed = m_pWaveOutput->Close();
    }
    {
        VstQueueGuard lock(m_queueLock);
        m_queue.clear();
        m_queueCount = 0;
    }
    m_silentLeft.clear();
    m_silentRight.clear();
    m_silent[0] = m_silent[1] = nullptr;
    m_left.clear();
    m_right.clear();
    m_effects.clear();
    return threadStopped && waveClosed && timerStopped;
}

bool CPlayerEngine::Start()
{
    if (m_running)
        return true;
    const int buffers = m_pWaveOutput != nullptr ? m_pWaveOutput->GetBufferCount() : 0;
    const std::uint32_t period = buffers > 0 ? kVstWavePeriodBudget / static_cast<std::uint32_t>(buffers) : 10;
    if (!m_timer.Start(period))
        return false;
    m_running = true;
    return true;
}

bool CPlayerEngine::Stop()
{
    m_running = false;
    return m_timer.Stop();
}

bool CPlayerEngine::QueueMessage(std::uint32_t message)
{
    return QueueMessage(message, m_timer.GetTime());
}

bool CPlayerEngine::QueueMessage(std::uint32_t message, std::uint32_t stamp)
{
    VstQueueGuard lock(m_queueLock);
    if (m_queue.empty() || m_queueCount + 1 >= kQueueEntries)
        return false;
    m_queue[m_queueCount] = message;
    m_queue[m_queueCount + 1] = stamp;
    m_queueCount += 2;
    return true;
}

int CPlayerEngine::GetQueuedEvents() const
{
    VstQueueGuard lock(m_queueLock);
    return static_cast<int>(m_queueCount / 2);
}

void CPlayerEngine::RequestBlock(std::uint32_t period, std::uint32_t blockTime)
{
    const auto frames = static_cast<std::uint32_t>(period / 1000.0 * kSampleRate);
    m_thread.Request(m_silent, frames, 2, blockTime);
}

void CPlayerEngine::BuildEvents(std::uint32_t entries, std::uint32_t frames, std::uint32_t blockTime)
{
    const std::uint32_t count = entries / 2;
    if (m_events.size() < count)
        m_events.resize(count);
    if (m_eventList.size() < VstEventListBytes(count))
        m_eventList.resize(VstEventListBytes(count));
    auto* list = reinterpret_cast<vst::Events*>(m_eventList.data());
    list->numEvents = static_cast<std::int32_t>(count);
    list->reserved = 0;
    vst::MidiEvent** pointers = list->events;
    VstQueueGuard lock(m_queueLock);
    for (std::uint32_t event = 0; event < count; ++event) {
        const std::uint32_t message = m_queue[2 * event];
        const std::uint32_t stamp = m_queue[2 * event + 1];
        std::uint32_t delta = (stamp - blockTime) * kFramesPerMs;
        if (delta > frames)
            delta = frames - 1;
        vst::MidiEvent& midi = m_events[event];
        midi = vst::MidiEvent{};
        midi.type = vst::kEventTypeMidi;
        midi.byteSize = sizeof(vst::MidiEvent);
        midi.deltaFrames = static_cast<std::int32_t>(delta);
        midi.flags = vst::kMidiEventRealtime;
        for (int byte = 0; byte < 4; ++byte)
            midi.midiData[byte] = static_cast<std::uint8_t>(message >> (8 * byte));
        pointers[event] = &midi;
    }
}

void CPlayerEngine::RenderBlock(float** inputs, std::uint32_t frames, std::uint32_t channels,
                                std::uint32_t blockTime)
{
    if (!m_running || m_pHost == nullptr || m_left.empty())
        return;
    frames = std::min({ frames, kMaxBlockFrames, kOutputFrames });
    if (frames == 0)
        return;

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    m_timeInfo.nanoSeconds =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) * 1000000.0;
    const double seconds = m_timeInfo.samplePos / m_timeInfo.sampleRate;
    m_timeInfo.ppqPos = seconds * m_timeInfo.tempo / 60.0;
    m_timeInfo.smpteOffset = static_cast<std::int32_t>((seconds - std::floor(seconds)) * 25.0 * 80.0);

    std::uint32_t entries = 0;
    {
        VstQueueGuard lock(m_queueLock);
        entries = m_queueCount;
    }
    const vst::Events* events = nullptr;
    if (entries > 0) {
        BuildEvents(entries, frames, blockTime);
        events = reinterpret_cast<const vst::Events*>(m_eventList.data());
    }

    float** chain = inputs;
    CVstEffect* last = nullptr;
    for (CVstEffect* effect : m_effects) {
        if (effect->IsBypassed())
            continue;
        ProcessEffect(*effect, chain, frames, channels, events, true);
        chain = effect->GetBuffers().GetOutputs();
        last = effect;
    }

    if (entries > 0) {
        VstQueueGuard lock(m_queueLock);
        std::copy(m_queue.begin() + entries, m_queue.begin() + m_queueCount, m_queue.begin());
        m_queueCount -= entries;
    }

    std::fill_n(m_left.begin(), frames, 0.0F);
    std::fill_n(m_right.begin(), frames, 0.0F);
    if (last != nullptr) {
        CVstAudioBuffers& buffers = last->GetBuffers();
        CVstAudioBuffers::Guard guard(buffers);
        const float gain = std::sqrt(1.0F / static_cast<float>(m_effects.size()));
        float** outputs = buffers.GetOutputs();
        float* targets[2] = { m_left.data(), m_right.data() };
        for (std::uint32_t channel = 0; channel < 2 && channel < buffers.GetOutputCount(); ++channel) {
            if (outputs[channel] == nullptr)
                continue;
            for (std::uint32_t frame = 0; frame < frames; ++frame)
                targets[channel][frame] = gain * outputs[channel][frame];
        }
    }
    if (m_pWaveOutput != nullptr) {
        float* channelsOut[2] = { m_left.data(), m_right.data() };
        m_pWaveOutput->Write(channelsOut, frames);
    }
    m_timeInfo.flags &= ~1;
    m_timeInfo.samplePos += frames;
}

bool CPlayerEngine::ProcessEffect(CVstEffect& effect, float** inputs, std::uint32_t frames, std::uint32_t channels,
                                  const vst::Events* events, bool replacing)
{
    vst::Effect* record = effect.GetEffect();
    if (record == nullptr)
        return false;
    const std::uint32_t count = events != nullptr ? static_cast<std::uint32_t>(events->numEvents) : 0;
    // The effect gets a copy: what it does to the list stays with it.
    if (m_eventCopy.size() < VstEventListBytes(count))
        m_eventCopy.resize(VstEventListBytes(count));
    auto* copy = reinterpret_cast<vst::Events*>(m_eventCopy.data());
    copy->numEvents = static_cast<std::int32_t>(count);
    copy->reserved = 0;
    if (count > 0)
        std::memcpy(copy->events, events->events, sizeof(vst::MidiEvent*) * count);

    CVstAudioBuffers& buffers = effect.GetBuffers();
    CVstAudioBuffers::Guard guard(buffers);
    effect.ProcessEvents(copy);
    float** effectInputs = buffers.GetInputs();
    for (std::uint32_t input = 0; input < buffers.GetInputCount(); ++input)
        effectInputs[input] = input < channels && inputs != nullptr ? inputs[input] : m_zeroInput.data();
    float** outputs = buffers.GetOutputs();
    const std::uint32_t realOutputs =
        static_cast<std::uint32_t>(std::clamp(record->numOutputs, 0, static_cast<int>(buffers.GetOutputCount())));
    for (std::uint32_t output = 0; output < realOutputs; ++output)
        std::fill_n(outputs[output], frames, 0.0F);
    if (outputs == nullptr)
        return true;
    if (replacing && (record->flags & vst::kFlagCanReplacing) != 0 && record->processReplacing != nullptr)
        record->processReplacing(record, effectInputs, outputs, static_cast<std::int32_t>(frames));
    else if (record->process != nullptr)
        record->process(record, effectInputs, outputs, static_cast<std::int32_t>(frames));
    return true;
}

bool CPlayerEngine::SetFileWriter(CWaveFileWriter* writer)
{
    return m_pWaveOutput != nullptr && m_pWaveOutput->SetFileWriter(writer);
}

CWaveFileWriter* CPlayerEngine::GetFileWriter() const
{
    return m_pWaveOutput != nullptr ? m_pWaveOutput->GetFileWriter() : nullptr;
}

} // namespace ov
