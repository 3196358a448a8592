// CWaveFileWriter: Render on the progress task's worker thread: the header,
// draining the filled buffers, the trailing zeros and the sizes.

#include "MIDI/NativeSounds/WaveFileWriter.h"

#include "MIDI/Playback/SharedPlayState.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/File.h"
#include "Score/Progress.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace ov {

namespace {

// "Saving playback as WAVE..."
constexpr int kSavingWaveMessage = 63067;
constexpr int kPerMilleSteps = 1000;
// How long the writer waits for the format or a filled buffer before it
// looks at the cancel flag and the playback again.
constexpr auto kWavePollInterval = std::chrono::milliseconds(50);
// These offsets must match where WriteHeader puts the two size fields.
constexpr ULONGLONG kRiffSizeOffset = 4;
constexpr ULONGLONG kDataSizeOffset = 40;

void PutNumber32(BYTE* at, DWORD value)
{
    // RIFF numbers are little-endian, whatever the byte order of the machine.
    qToLittleEndian<quint32>(value, at);
}

void PutNumber16(BYTE* at, WORD value)
{
    qToLittleEndian<quint16>(value, at);
}

void WriteNumber32At(CFile& file, ULONGLONG offset, DWORD value)
{
    BYTE bytes[4];
    PutNumber32(bytes, value);
    // Moves the write position into the header, so the sizes are filled in after the last sample
    // data is written.
    file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    file.Write(bytes, sizeof bytes);
}

} // namespace

bool CWaveFileWriter::IsCancelled() const
{
    return m_progress != nullptr && m_progress->IsCancelled();
}

void CWaveFileWriter::Render(IProgress* progress)
{
    if (progress == nullptr)
        return;
    {
        std::lock_guard<SLockable> hold(m_lockable);
        // The flag is never cleared, so a writer renders once. Testing it and setting m_rendering
        // under one lock means the destructor either prevents this run or waits for it.
        if (m_closed)
            return;
        m_rendering = true;
    }
    m_progress = progress;
    progress->SetMessageId(kSavingWaveMessage);
    progress->PushRange(kPerMilleSteps);
    m_lastPerMille = 0;

    CFile file;
    bool written = false;
    if (file.Open(m_path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        try {
            if (WriteHeader(file)) {
                DrainBuffers(file);
                // The RIFF size leaves out the file's first 8 bytes: with no samples, just the
                // trailing zeros, it is 44 - 8 + 91728 = 91764.
                WriteNumber32At(file, kRiffSizeOffset, kHeaderSize - 8 + m_dataBytes);
                WriteNumber32At(file, kDataSizeOffset, m_dataBytes);
                written = true;
            }
            // Inside the try, so a CException raised while closing also counts as a failed file.
            file.Close();
        } catch (CException* error) {
            error->Delete();
            file.Abort();
            written = false;
        }
    }
    progress->PopRange();
    // A file without its header and sizes is no WAVE file: the export
    // must not take it for one.
    if (!written && !progress->IsCancelled())
        progress->Cancel();
    // By now the file has been closed or aborted, or was never opened. A cancelled drain still got
    // its zeros and sizes, and that file is removed here too.
    if (progress->IsCancelled())
        QFile::remove(m_path.ToQString());
    // Must stay last: once m_rendering is false, a waiting destructor may go on and the members
    // may vanish.
    Close();
}

bool CWaveFileWriter::WriteHeader(CFile& file)
{
    WORD channels = 0;
    DWORD rate = 0;
    WORD bits = 0;
    {
        std::unique_lock<SLockable> hold(m_lockable);
        while (m_channels == 0) {
            if (m_finished || IsCancelled())
                return false;
            // The wait is timed because a cancel from the progress doesn't notify m_changed.
            m_changed.wait_for(hold, kWavePollInterval);
        }
        // Copied out so that the header is built and written without holding the lock.
        channels = m_channels;
        rate = m_sampleRate;
        bits = m_bitsPerSample;
    }
    BYTE header[kHeaderSize] = {};
    std::memcpy(header, "RIFF", 4);
    PutNumber32(header + 4, kHeaderSize - 8);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutNumber32(header + 16, 16);
    PutNumber16(header + 20, 1);
    PutNumber16(header + 22, channels);
    PutNumber32(header + 24, rate);
    // Bytes per second, then bytes per sample frame: 16 bits, 2 channels and 44100 Hz give 176400
    // and 4.
    PutNumber32(header + 28, static_cast<DWORD>(bits) * channels * rate / 8);
    PutNumber16(header + 32, static_cast<WORD>(bits * channels / 8));
    PutNumber16(header + 34, bits);
    std::memcpy(header + 36, "data", 4);
    PutNumber32(header + 40, 0);
    file.Write(header, sizeof header);
    return true;
}

// Holds the lock just for the move; the caller then owns the buffer and can write it to disk while
// producers carry on.
std::unique_ptr<CWaveFileWriter::SBuffer> CWaveFileWriter::TakeFilled()
{
    std::lock_guard<SLockable> hold(m_lockable);
    if (m_filled.empty())
        return nullptr;
    std::unique_ptr<SBuffer> buffer = std::move(m_filled.front());
    m_filled.pop_front();
    return buffer;
}

void CWaveFileWriter::ShowProgress()
{
    const SSharedPlayState& state = GetSharedPlayState();
    // Position 480 of a total of 1920 gives 250. The product is a double, so large tick values
    // don't overflow an int.
    const int perMille = static_cast<int>(state.playPosition.load() * 1000.0 / m_total);
    if (perMille != m_lastPerMille) {
        m_lastPerMille = perMille;
        m_progress->SetPos(perMille);
    }
    // The end of playback counts as Finish even if the producer never calls it. Finish takes the
    // lock, so this must be called without holding it.
    if (!state.playing.load())
        Finish();
}

void CWaveFileWriter::DrainBuffers(CFile& file)
{
    for (;;) {
        {
            std::unique_lock<SLockable> hold(m_lockable);
            // Both conditions are needed: blocks queued before the finish still have to reach the
            // file.
            if (m_finished && m_filled.empty())
                break;
            // Nothing to write yet: wait a little for a block.
            if (m_filled.empty())
                m_changed.wait_for(hold, kWavePollInterval);
        }
        if (IsCancelled())
            break;
        for (;;) {
            std::unique_ptr<SBuffer> buffer = TakeFilled();
            if (buffer != nullptr) {
                file.Write(buffer->data.data(), buffer->length);
                // This running count later supplies both header sizes, so it has to grow with
                // every write of data.
                m_dataBytes += buffer->length;
                std::lock_guard<SLockable> hold(m_lockable);
                // Returned after the disk write, because a producer may overwrite the buffer as
                // soon as it is in the free list.
                m_free.push_back(std::move(buffer));
                m_changed.notify_all();
            }
            // Runs even when no buffer was ready, so the end of playback is noticed without new
            // blocks.
            ShowProgress();
            if (buffer == nullptr || IsCancelled())
                break;
        }
    }
    // The producers' waits end with the render, cancelled or not.
    {
        std::lock_guard<SLockable> hold(m_lockable);
        // Done before the zeros, so a producer waiting for a buffer is released without waiting
        // for those writes. If a write above throws, Render's call to Close does this instead.
        m_closed = true;
        m_changed.notify_all();
    }
    static const BYTE zeros[4096] = {};
    for (UINT left = kTrailingZeros; left > 0;) {
        // 91728 bytes take 22 full pieces of 4096 and a last one of 1616.
        const UINT now = std::min<UINT>(left, sizeof zeros);
        file.Write(zeros, now);
        m_dataBytes += now;
        left -= now;
    }
}

} // namespace ov
