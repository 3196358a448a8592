// CMidiFileWriter: the file, its header, the chunk headers and the events'
// bytes.

#include "MIDI/Files/MidiFileWriter.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"

#include <algorithm>

namespace ov {

namespace {

// "MThd", its length and three 16-bit numbers.
constexpr int kHeaderLength = 14;
constexpr int kChunkHeaderLength = 8;
// Room made at a time while a chunk is written; the buffer doubles past it.
constexpr int kChunkRoom = 1024;
constexpr const char* kNoMemory = "There is not enough memory to write the MIDI file.";
constexpr const char* kEventFailed = "An event of the MIDI model could not be written.";

// Measures sort by notated time while the notation mode writes, and back to
// the standard order however the writing ends.
class CNotationOrderScope {
public:
    CNotationOrderScope(CMidi& model, bool notation) : m_model(model), m_notation(notation)
    {
        if (m_notation)
            m_model.SortEvents(CMidiFileWriter::kModeNotation);
    }
    ~CNotationOrderScope()
    {
        if (m_notation)
            m_model.SortEvents(CMidiFileWriter::kModePerformance);
    }
    // A copy would sort the model back a second time, and too early, while the tracks are still
    // being walked.
    CNotationOrderScope(const CNotationOrderScope&) = delete;
    CNotationOrderScope& operator=(const CNotationOrderScope&) = delete;

private:
    CMidi& m_model;
    bool m_notation;
};

} // namespace

// The tracks come before the header because the header states how many records they left. Each
// call resets the records, total and error text, so nothing from an earlier attempt reaches the
// new file.
bool CMidiFileWriter::Write(int mode, const CString& path)
{
    m_path = path;
    // Any value other than 1 counts as performance: 7 becomes 0.
    m_mode = mode == kModeNotation ? kModeNotation : kModePerformance;
    m_records.clear();
    m_total = 0;
    m_errorText.Empty();
    m_buffer = CMidiByteBuffer(path);
    if (!WriteTracks() || !WriteHeader())
        return false;
    if (!m_buffer.SaveFile(true)) {
        m_errorText.Format("The MIDI file \"%s\" could not be written: %s", static_cast<const char*>(m_path),
            static_cast<const char*>(m_buffer.GetError()));
        return false;
    }
    return true;
}

// Leaves the first 14 bytes for WriteHeader and appends the chunks behind them; m_total grows with
// each finished chunk.
bool CMidiFileWriter::WriteTracks()
{
    m_buffer.SetPosition(0);
    if (!m_buffer.Reserve(kChunkRoom))
        return Fail(kNoMemory);
    m_buffer.SetPosition(kHeaderLength);
    bool written = true;
    {
        // Lives for the inner block only, so the standard order returns even when a track fails.
        const CNotationOrderScope order(m_model, m_mode == kModeNotation);
        if (m_model.GetFileFormat() != 0) {
            const std::vector<CMidiTrack*> tracks = WrittenTracks();
            for (std::size_t index = 0; written && index < tracks.size(); ++index)
                written = WriteTrack(static_cast<int>(index), *tracks[index]);
            // Format 1 fills in its chunk headers here, once the byte counts are known;
            // WriteSingleTrack does so itself.
            written = written && WriteTrackHeaders();
        } else {
            written = WriteSingleTrack();
        }
    }
    // Two chunks with 100 and 50 event bytes make m_total 108 + 58 = 166, so the file is 180 bytes
    // long.
    if (written && !m_buffer.Resize(kHeaderLength + m_total))
        return Fail(kNoMemory);
    return written;
}

bool CMidiFileWriter::WriteHeader()
{
    m_buffer.SetPosition(0);
    const BYTE identifier[4] = {'M', 'T', 'h', 'd'};
    const WORD format = m_model.GetFileFormat() != 0 ? 1 : 0;
    // The length field holds 14 - 8 = 6, the bytes that follow it; the track count is one per
    // record.
    const bool written = m_buffer.Write(4, identifier) && m_buffer.WriteBE32(kHeaderLength - kChunkHeaderLength)
        && m_buffer.WriteBE16(format) && m_buffer.WriteBE16(static_cast<WORD>(m_records.size()))
        && m_buffer.WriteBE16(static_cast<WORD>(m_model.GetDivision()));
    return written || Fail(kNoMemory);
}

bool CMidiFileWriter::WriteTrackHeaders()
{
    const BYTE identifier[4] = {'M', 'T', 'r', 'k'};
    for (const TTrackRecord& record : m_records) {
        m_buffer.SetPosition(record.chunkStart);
        if (!m_buffer.Write(4, identifier) || !m_buffer.WriteBE32(static_cast<DWORD>(record.byteCount)))
            return Fail(kNoMemory);
    }
    return true;
}

// Starts a chunk at the current position. The first one starts at 14, so its events begin at 22.
bool CMidiFileWriter::BeginChunk(int index)
{
    // An index equal to the count appends a record; a higher one would leave empty records that
    // the header counts as tracks.
    if (index < 0 || index > static_cast<int>(m_records.size()))
        return Fail(kEventFailed);
    m_records.resize(static_cast<std::size_t>(index) + 1);
    TTrackRecord& record = m_records[static_cast<std::size_t>(index)];
    record = TTrackRecord();
    record.chunkStart = m_buffer.GetPosition();
    if (!m_buffer.Reserve(kChunkRoom))
        return Fail(kNoMemory);
    m_buffer.SetPosition(record.chunkStart + kChunkHeaderLength);
    return true;
}

bool CMidiFileWriter::WriteEvent(int index, const CMidiTrackEvent* event, LONG time)
{
    if (index < 0 || index >= static_cast<int>(m_records.size()) || event == nullptr)
        return Fail(kEventFailed);
    TTrackRecord& record = m_records[static_cast<std::size_t>(index)];
    const int start = m_buffer.GetPosition();
    // After an event at 480, one at 600 gets a delta of 120. An earlier time gives 0, as a
    // negative difference would turn into a huge unsigned number.
    const LONG delta = std::max<LONG>(time - record.lastTime, 0);
    if (!m_buffer.WriteVarLen(static_cast<DWORD>(delta)) || !event->WriteToFile(m_buffer, m_mode))
        return Fail(kNoMemory);
    record.lastTime = time;
    // The delta's bytes count too: a one-byte delta before a three-byte message adds 4.
    record.byteCount += m_buffer.GetPosition() - start;
    return true;
}

bool CMidiFileWriter::Fail(const char* reason)
{
    m_errorText = reason;
    return false;
}

} // namespace ov
