/*
 * Converts blocks of float samples to PCM and feeds them to the wave output through a pool of
 * reusable buffers. Write takes a free buffer, fills it, marks it as at the device and queues it;
 * OnDone clears the mark when the output returns it, which makes it free again. The header's
 * length follows the same round: Write lowers it to the bytes filled and OnDone restores the full
 * size, which Convert uses as its bound. Open must have built the pool before Write can succeed.
 */
#include "MIDI/NativeSounds/Vst/VstOutWaveDevice.h"

#include "MIDI/NativeSounds/WaveFileWriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ov {

namespace {

constexpr auto kVstPoolWait = std::chrono::seconds(1);
// Much shorter than the render side's wait, so a returned buffer does not hold up the output's
// thread.
constexpr auto kVstReturnWait = std::chrono::milliseconds(1);
constexpr float kVstPcmScale = 32767.505859375F;

} // namespace

CVstOutWaveDevice::~CVstOutWaveDevice()
{
    if (m_pFileWriter != nullptr)
        m_pFileWriter->Finish();
    // The device closes before the pool is freed, because queued headers point into the pool's
    // memory.
    COutWaveDevice::Close();
    FreeBuffers();
}

bool CVstOutWaveDevice::Open(const WAVEFORMATEX& format, UINT deviceId, WAVEOUTPROC callback, DWORD_PTR instance,
                             DWORD flags)
{
    if (!COutWaveDevice::Open(format, deviceId, callback, instance, flags))
        return false;
    if (AllocateBuffers())
        return true;
    Close();
    return false;
}

bool CVstOutWaveDevice::Close()
{
    if (m_pFileWriter != nullptr)
        m_pFileWriter->Finish();
    const bool closed = COutWaveDevice::Close();
    // FreeBuffers stands first so that the pool goes even when the device failed to close.
    return FreeBuffers() && closed;
}

std::uint32_t CVstOutWaveDevice::GetBufferBytes() const
{
    const WAVEFORMATEX* format = GetFormat();
    if (format == nullptr)
        return 0;
    const std::uint32_t tenth = (format->nSamplesPerSec + 9) / 10;
    // A fifth of a tenth of a second: 16-bit stereo at 44100 Hz gives 4410 * 4 / 5 = 3528 bytes,
    // which is 882 frames.
    return tenth * format->nBlockAlign / 5;
}

bool CVstOutWaveDevice::AllocateBuffers()
{
    FreeBuffers();
    const std::uint32_t bytes = GetBufferBytes();
    if (bytes == 0)
        return false;
    for (int index = 0; index < kBufferCount; ++index) {
        // Allocated one by one so that the header's address stays fixed while the vector grows;
        // the device and OnDone identify a buffer by it.
        auto buffer = std::make_unique<Buffer>();
        buffer->data.assign(bytes, 0);
        // Points into the vector's storage, so data must not be resized while the buffer is in the
        // pool.
        buffer->header.lpData = buffer->data.data();
        buffer->header.dwBufferLength = bytes;
        m_pool.push_back(std::move(buffer));
    }
    return true;
}

bool CVstOutWaveDevice::FreeBuffers()
{
    m_pool.clear();
    return true;
}

int CVstOutWaveDevice::CountBusyBuffers() const
{
    return static_cast<int>(
        std::count_if(m_pool.begin(), m_pool.end(), [](const std::unique_ptr<Buffer>& buffer) { return buffer->atDevice.load(); }));
}

std::int16_t CVstOutWaveDevice::ToPcm16(float sample)
{
    // Past ±2 the formula's value no longer changes; the bound keeps
    // infinities out of it and NaN is silence.
    const float x = std::isnan(sample) ? 0.0F : std::clamp(sample, -2.0F, 2.0F);
    // The two absolute values limit x to -1..1, and the bias makes both ends fit 16 bits after
    // truncation: 1 gives 32767, -1 gives -32768, 0.5 gives 16383 and 0 gives 0.
    const float scaled = (std::fabs(x + 1.0F) - std::fabs(x - 1.0F)) * 0.5F * kVstPcmScale - 0.5F;
    return static_cast<std::int16_t>(scaled);
}

std::uint8_t CVstOutWaveDevice::ToPcm8(std::int16_t sample)
{
    // 8-bit PCM is unsigned with silence at 128: -32768 gives 0, 0 gives 128 and 32767 gives 255.
    return static_cast<std::uint8_t>(sample / 256 + 128);
}

// Does not claim the buffer; that holds because Write alone calls it, on the one render thread.
CVstOutWaveDevice::Buffer* CVstOutWaveDevice::FindFreeBuffer()
{
    for (const std::unique_ptr<Buffer>& buffer : m_pool) {
        if (!buffer->atDevice)
            return buffer.get();
    }
    return nullptr;
}

void CVstOutWaveDevice::Convert(float* const* channels, std::uint32_t first, std::uint32_t count, Buffer& buffer) const
{
    const WAVEFORMATEX& format = *GetFormat();
    const std::uint32_t align = format.nBlockAlign;
    const std::uint32_t sampleBytes = format.wBitsPerSample / 8U;
    const std::uint32_t length = buffer.header.dwBufferLength;
    for (std::uint32_t frame = 0; frame < count; ++frame) {
        if (frame * align > length)
            break;
        for (std::uint32_t channel = 0; channel < 2 && channel < format.nChannels; ++channel) {
            if (channels[channel] == nullptr)
                continue;
            const std::int16_t value = ToPcm16(channels[channel][first + frame]);
            // In 16-bit stereo, frame 3 of channel 1 lands at 3 * 4 + 1 * 2 = 14.
            const std::uint32_t at = frame * align + channel * sampleBytes;
            if (format.wBitsPerSample == 8 && at < length) {
                buffer.data[at] = static_cast<char>(ToPcm8(value));
            } else if (format.wBitsPerSample == 16 && at + 1 < length) {
                // Stored low byte first whatever the machine's order: -2 is 0xFFFE and becomes FE,
                // FF.
                const auto bits = static_cast<std::uint16_t>(value);
                buffer.data[at] = static_cast<char>(bits & 0xFF);
                buffer.data[at + 1] = static_cast<char>(bits >> 8);
            }
        }
    }
}

bool CVstOutWaveDevice::Write(float* const* channels, std::uint32_t frames)
{
    if (frames == 0)
        return true;
    const WAVEFORMATEX* format = GetFormat();
    if (channels == nullptr || format == nullptr || m_pool.empty())
        return false;
    // With ten buffers this is 4410 / 5 = 882 frames; the check above rules out an empty pool and
    // so a division by zero.
    const std::uint32_t perBuffer = (44100U + static_cast<std::uint32_t>(m_pool.size()) - 1) /
                                    static_cast<std::uint32_t>(m_pool.size()) / 5;
    const std::uint32_t capacity = m_pool.front()->header.dwBufferLength / std::max<std::uint32_t>(format->nBlockAlign, 1);
    for (std::uint32_t position = 0; position < frames;) {
        // With a capacity of 882 too, a block of 2000 frames goes out as 882, 882 and 236.
        const std::uint32_t count = std::min({ perBuffer, frames - position, capacity });
        Buffer* buffer = FindFreeBuffer();
        if (buffer == nullptr || count == 0)
            return false;
        Convert(channels, position, count, *buffer);
        // Set before queuing, since OnDone may run on the output's thread before Write returns;
        // set later, the mark could overwrite its release and the buffer would stay busy.
        buffer->atDevice = true;
        buffer->header.dwBufferLength = count * format->nBlockAlign;
        buffer->header.dwBytesRecorded = buffer->header.dwBufferLength;
        buffer->header.dwFlags = 0;
        std::unique_lock<std::timed_mutex> lock(m_poolLock, kVstPoolWait);
        if (!lock.owns_lock()) {
            buffer->atDevice = false;
        } else {
            // Under the pool lock, so SetFileWriter cannot finish or swap the writer during the
            // call.
            if (m_pFileWriter != nullptr)
                m_pFileWriter->WriteData(buffer->header.lpData, buffer->header.dwBufferLength);
            if (!PrepareHeader(buffer->header) || !COutWaveDevice::Write(buffer->header)) {
                buffer->atDevice = false;
                buffer->header.dwBufferLength = static_cast<DWORD>(buffer->data.size());
                return false;
            }
        }
        position += count;
    }
    return true;
}

void CVstOutWaveDevice::OnDone(WAVEHDR* header)
{
    {
        std::unique_lock<std::timed_mutex> lock(m_poolLock, kVstReturnWait);
        if (lock.owns_lock())
            UnprepareHeader(*header);
    }
    for (const std::unique_ptr<Buffer>& buffer : m_pool) {
        if (&buffer->header != header)
            continue;
        buffer->header.dwFlags |= WHDR_DONE;
        buffer->header.dwBufferLength = static_cast<DWORD>(buffer->data.size());
        // Cleared last: from here the render thread may take the buffer and rewrite its header.
        buffer->atDevice = false;
    }
}

bool CVstOutWaveDevice::SetFileWriter(CWaveFileWriter* writer)
{
    const WAVEFORMATEX* format = GetFormat();
    if (writer != nullptr) {
        // Prepared before the lock is taken, while Write cannot see the new writer yet, so the
        // render thread does not wait for it.
        writer->AddBuffers(kWriterBuffers, GetBufferBytes());
        if (format != nullptr)
            writer->SetFormat(format->nChannels, format->nSamplesPerSec, format->wBitsPerSample, 0);
    }
    std::unique_lock<std::timed_mutex> lock(m_poolLock, kVstPoolWait);
    if (!lock.owns_lock())
        return false;
    // Finished under the lock, so no block from Write can reach the old writer afterwards. When
    // the lock was not had, the old writer stays attached.
    if (m_pFileWriter != nullptr)
        m_pFileWriter->Finish();
    m_pFileWriter = writer;
    return true;
}

} // namespace ov
