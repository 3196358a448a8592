#pragma once

// CWaveFileWriter: writes a RIFF WAVE file (16-byte PCM format chunk, data
// chunk at offset 44) from blocks of samples that a real-time producer
// pushes while the document plays, for the MP3 export. The producer adds
// its buffers, sets the format, pushes blocks and calls Finish when it
// stops; Render, on the progress task's worker thread, writes the header,
// drains the filled buffers into the file until playback ended and every
// block is written (or the user cancelled), appends 91,728 zero bytes and
// fills in both sizes. A cancelled render deletes the file.
//
// Threads: the producer's thread calls SetFormat, WriteData and Finish;
// the worker runs Render; StartPlayback and the destructor run on the GUI
// thread. The lock guards the buffer lists, the flags and the format; the
// file is written outside it, so the producer never waits for the disk,
// only for a free buffer while all are filled.

#include "MIDI/NativeSounds/AudioFileWriter.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Threads/CriticalSection.h"
#include "Mac/MacMFC/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <vector>

namespace ov {

class CFile;

class CWaveFileWriter final : public CAudioFileWriter {
public:
    static constexpr UINT kHeaderSize = 44;
    // The silence appended after the last block, counted as data.
    static constexpr UINT kTrailingZeros = 91728;

    explicit CWaveFileWriter(const CString& path);
    // Waits until a running Render has closed the file.
    ~CWaveFileWriter() override;

    // Takes the end of the document's play range for the progress, then
    // plays the document.
    bool StartPlayback(IRenderedDocument* document) override;
    void Render(IProgress* progress) override;

    // Adds free buffers of the capacity in bytes; before the producer
    // pushes.
    void AddBuffers(int count, UINT capacity);
    // The stream's format; `extra` is kept and not used.
    void SetFormat(WORD channels, DWORD sampleRate, WORD bitsPerSample, DWORD extra);
    // Queues a copy of the block, spread over as many buffers as it needs,
    // waiting for a free one while all are filled. False when the block
    // could not be queued whole: there are no buffers, or the render ended,
    // was cancelled or gave up.
    bool WriteData(const void* bytes, UINT length);
    // No more blocks will come.
    void Finish();

    // Bytes of sample data written, the trailing zeros included.
    DWORD GetDataByteCount() const { return m_dataBytes.load(); }
    // The end tick StartPlayback took (1 until then).
    int GetTotal() const { return m_total; }

private:
    struct SBuffer {
        std::vector<BYTE> data;
        UINT length = 0;
    };
    // The lock as the condition variable's lockable.
    struct SLockable {
        CCriticalSection& section;
        void lock() { section.Lock(); }
        void unlock() { section.Unlock(); }
    };

    // Waits for the format (or a cancel or Finish without one, then false)
    // and writes the header with both sizes 0.
    bool WriteHeader(CFile& file);
    // Writes the filled buffers until playback ended and all are written,
    // or the user cancelled; then the trailing zeros.
    void DrainBuffers(CFile& file);
    // The first filled buffer, none when there is none.
    std::unique_ptr<SBuffer> TakeFilled();
    void ShowProgress();
    bool IsCancelled() const;
    // Producers stop waiting: the render is over.
    void Close();

    CString m_path;
    CCriticalSection m_lock;
    SLockable m_lockable{ m_lock };
    std::condition_variable_any m_changed;
    std::deque<std::unique_ptr<SBuffer>> m_free;
    std::deque<std::unique_ptr<SBuffer>> m_filled;
    UINT m_bufferCount = 0;
    bool m_finished = false;
    // Render runs (the file may be open).
    bool m_rendering = false;
    // Render is over or gave up: no block is taken any more.
    bool m_closed = false;
    IProgress* m_progress = nullptr;
    int m_lastPerMille = 0;
    int m_total = 1;
    WORD m_channels = 0;
    DWORD m_sampleRate = 0;
    WORD m_bitsPerSample = 0;
    DWORD m_extra = 0;
    std::atomic<DWORD> m_dataBytes{ 0 };
};

} // namespace ov
