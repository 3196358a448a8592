// CWaveFileWriter: the producer's side (buffers, format, blocks, finish)
// and the writer's life.

#include "MIDI/NativeSounds/WaveFileWriter.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/NativeSounds/RenderedDocument.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace ov {

CWaveFileWriter::CWaveFileWriter(const CString& path) : m_path(path)
{
}

CWaveFileWriter::~CWaveFileWriter()
{
    // Closing the writer makes a Render that hasn't begun return at once and frees a blocked
    // WriteData. A Render already running isn't cut short; it still uses the members, so its end
    // is awaited.
    std::unique_lock<SLockable> hold(m_lockable);
    m_closed = true;
    m_changed.notify_all();
    m_changed.wait(hold, [this] { return !m_rendering; });
}

bool CWaveFileWriter::StartPlayback(IRenderedDocument* document)
{
    const CMidi* model = document != nullptr ? document->GetMidiModel() : nullptr;
    // At least 1, because ShowProgress divides by this value.
    if (model != nullptr)
        m_total = std::max(model->GetPlayRangeEnd(), 1);
    return CAudioFileWriter::StartPlayback(document);
}

void CWaveFileWriter::AddBuffers(int count, UINT capacity)
{
    std::lock_guard<SLockable> hold(m_lockable);
    // Zero capacity adds nothing: with an empty buffer WriteData would copy no bytes and never
    // finish.
    for (int i = 0; i < count && capacity > 0; ++i) {
        auto buffer = std::make_unique<SBuffer>();
        buffer->data.resize(capacity);
        m_free.push_back(std::move(buffer));
        ++m_bufferCount;
    }
    m_changed.notify_all();
}

void CWaveFileWriter::SetFormat(WORD channels, DWORD sampleRate, WORD bitsPerSample, DWORD extra)
{
    std::lock_guard<SLockable> hold(m_lockable);
    // A non-zero channel count tells WriteHeader that the format has arrived; setting all fields
    // under one lock keeps it from seeing half of them.
    m_channels = channels;
    m_sampleRate = sampleRate;
    m_bitsPerSample = bitsPerSample;
    m_extra = extra;
    m_changed.notify_all();
}

bool CWaveFileWriter::WriteData(const void* bytes, UINT length)
{
    const auto* from = static_cast<const BYTE*>(bytes);
    std::unique_lock<SLockable> hold(m_lockable);
    while (length > 0) {
        // The count includes buffers that are filled or being written, so zero means none were
        // ever added and waiting would never end.
        m_changed.wait(hold, [this] { return !m_free.empty() || m_closed || m_bufferCount == 0; });
        if (m_closed || m_bufferCount == 0)
            return false;
        std::unique_ptr<SBuffer> buffer = std::move(m_free.front());
        m_free.pop_front();
        // With 1024-byte buffers, a block of 2500 bytes is queued as 1024, 1024 and 452. If the
        // writer closes midway, the pieces already queued stay queued.
        buffer->length = std::min(length, static_cast<UINT>(buffer->data.size()));
        std::memcpy(buffer->data.data(), from, buffer->length);
        from += buffer->length;
        length -= buffer->length;
        m_filled.push_back(std::move(buffer));
        m_changed.notify_all();
    }
    return true;
}

void CWaveFileWriter::Finish()
{
    std::lock_guard<SLockable> hold(m_lockable);
    m_finished = true;
    m_changed.notify_all();
}

void CWaveFileWriter::Close()
{
    std::lock_guard<SLockable> hold(m_lockable);
    m_closed = true;
    // Releases the destructor, so Render does this last.
    m_rendering = false;
    m_changed.notify_all();
}

} // namespace ov
