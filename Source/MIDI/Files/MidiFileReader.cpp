// CMidiFileReader: the RIFF wrapper, the header, the track chunks and the
// merge of their events by time.

#include "MIDI/Files/MidiFileReader.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Events/MidiTrackEvent.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace ov {

namespace {

// "Wrong MIDI track header", "Wrong MIDI status byte", "Event delta-time
// too big, track droped"
constexpr UINT kWrongTrackHeader = 310;
constexpr UINT kWrongStatus = 311;
constexpr UINT kDeltaTooBig = 316;
// "MIDI File does not exist.", "This is not MIDI file"
constexpr UINT kNoFile = 24668;
constexpr UINT kNotMidi = 24674;

// This is also the size of a chunk header, four bytes of identifier and four of length, and the
// offset arithmetic below uses it as such.
constexpr int kSmallestFile = 8;
// Three 16-bit words: format, track count and division.
constexpr int kHeaderFields = 6;
constexpr int kRiffIdLength = 4;

// The array of five takes a four-letter literal with its terminating zero, so a literal of another
// length does not compile. Each character passes through BYTE so that one above 0x7F cannot spread
// its sign into the higher bytes. "MThd" gives 0x4D546864, the order in which ReadChunkHeader
// compares.
constexpr DWORD FourCC(const char (&id)[5])
{
    return static_cast<DWORD>(static_cast<BYTE>(id[0])) << 24 | static_cast<DWORD>(static_cast<BYTE>(id[1])) << 16
        | static_cast<DWORD>(static_cast<BYTE>(id[2])) << 8 | static_cast<BYTE>(id[3]);
}

// The bytes 0x01 0xE0 give 480.
int BigEndian16(const BYTE* bytes)
{
    return bytes[0] << 8 | bytes[1];
}

} // namespace

CMidiFileReader::CMidiFileReader(int count, const BYTE* bytes) : m_buffer(count, bytes) {}

// The answer is always false, so that a caller can set the text and give up in one return
// statement.
bool CMidiFileReader::Fail(UINT stringId)
{
    m_error.Format(stringId);
    return false;
}

bool CMidiFileReader::Fail(const char* text)
{
    m_error = text;
    return false;
}

bool CMidiFileReader::Read(CMidi& model)
{
    m_pModel = &model;
    m_error.Empty();
    const bool loaded = m_buffer.GetPath().IsEmpty() || m_buffer.LoadFile();
    if (!loaded || m_buffer.GetLength() < kSmallestFile)
        return Fail(kNoFile);
    bool read = SkipRiffWrapper();
    model.RemoveAllParts();
    m_tracks.clear();
    m_madeMeasures = 0;
    m_madePieces = 0;
    // The bounds need the length of the loaded bytes, so they are set after LoadFile and before
    // anything is made. A file of 1000 bytes may make 4096 + 32 * 1000 = 36096 measures and 1024 +
    // 8 * 1000 = 9024 tie pieces, with at most 64 + 1000 / 4 = 314 pieces for one note.
    m_measureBound = kMeasuresForAnyFile + kMeasuresPerByte * m_buffer.GetLength();
    m_pieceBound = kPiecesForAnyFile + kPiecesPerByte * m_buffer.GetLength();
    m_notePieceBound = kNotePiecesForAnyFile + m_buffer.GetLength() / kBytesPerNotePiece;

    int format = 0;
    int trackCount = 0;
    read = read && ReadHeader(format, trackCount);
    // The order matters: CreateTracks sizes m_tracks, ReadTrackHeaders fills in where each chunk
    // lies and when its first event comes, and ReadEvents merges from that. A header that states
    // no tracks skips all three and still counts as read.
    if (read && trackCount > 0)
        read = CreateTracks(format, trackCount) && ReadTrackHeaders() && ReadEvents();
    if (!read) {
        m_tracks.clear();
        model.RemoveAllParts();
    }
    // A file's tracks still have to hand their channels to tracks of their
    // own before the model is edited or converted.
    model.SetChannelsSplit(!read);
    return read;
}

// A bare file leaves the cursor where it was. In a wrapper the chunks after "RMID" are stepped
// over one by one until "data", whose first byte is then under the cursor, where ReadHeader
// expects "MThd".
bool CMidiFileReader::SkipRiffWrapper()
{
    BYTE id[kRiffIdLength] = {};
    const int start = m_buffer.GetPosition();
    if (!m_buffer.Read(kRiffIdLength, id) || std::string(id, id + kRiffIdLength) != "RIFF") {
        m_buffer.SetPosition(start);
        return true;
    }
    m_buffer.ReadLE32();
    if (!m_buffer.Read(kRiffIdLength, id) || std::string(id, id + kRiffIdLength) != "RMID")
        return false;
    // Kept wider than int because a stated length can reach 4294967295; it is compared with the
    // bytes left before it is narrowed. The first round skips nothing.
    long long skip = 0;
    while (m_buffer.GetRemaining() >= kSmallestFile) {
        // A chunk that claims more bytes than the file has ends the search.
        if (skip > m_buffer.GetRemaining())
            return Fail(kUnexpectedEnd);
        m_buffer.SetPosition(m_buffer.GetPosition() + static_cast<int>(skip));
        if (!m_buffer.Read(kRiffIdLength, id))
            return false;
        // The cast to unsigned keeps a length with its top bit set a large number; as a negative
        // one it would pass the check above and move the cursor backwards.
        skip = static_cast<unsigned>(m_buffer.ReadLE32());
        if (std::string(id, id + kRiffIdLength) == "data")
            return true;
    }
    return false;
}

bool CMidiFileReader::ReadHeader(int& format, int& trackCount)
{
    const int start = m_buffer.GetPosition();
    DWORD length = 0;
    if (!m_buffer.ReadChunkHeader(FourCC("MThd"), length) || length < kHeaderFields)
        return Fail(kNotMidi);
    BYTE fields[kHeaderFields] = {};
    // Checking the stated length here also keeps the int casts of it further down in range.
    if (length > static_cast<DWORD>(m_buffer.GetRemaining()) || !m_buffer.Read(kHeaderFields, fields))
        return Fail(kUnexpectedEnd);
    format = BigEndian16(fields);
    // In a bare file of 100 bytes with a six-byte header body, (100 - 14) / 8 leaves room for at
    // most 10 track chunks, so a count of 11 is refused below.
    trackCount = BigEndian16(fields + 2);
    // Every chunk takes at least its header: a count the file cannot hold
    // is refused before any track is made for it, as its first missing
    // chunk would be.
    if (trackCount > (m_buffer.GetLength() - (start + kSmallestFile + static_cast<int>(length))) / kSmallestFile)
        return Fail(kWrongTrackHeader);
    // A division in SMPTE form (frames per second and ticks per frame, its
    // top bit set) is taken as the word stands, as ticks per quarter note:
    // the file opens and its events keep their ticks.
    const int division = BigEndian16(fields + 4);
    if (division == 0)
        return Fail("The MIDI file gives no time division");
    m_pModel->SetDivision(division);
    // A header may state more than six bytes; the surplus is passed over, so that the cursor
    // stands on the first track chunk. The offset counts from start, which is not 0 inside a RIFF
    // wrapper.
    m_buffer.SetPosition(start + kSmallestFile + static_cast<int>(length));
    return true;
}

// Expects at least one track, which Read has checked.
bool CMidiFileReader::CreateTracks(int format, int trackCount)
{
    CMidiPart* first = m_pModel->InsertNewPart(0);
    if (first == nullptr || first->GetFirstTrack() == nullptr)
        return false;
    // The vector keeps this size until reading is over, so the references to its elements held
    // during the merge stay valid.
    m_tracks.resize(static_cast<std::size_t>(trackCount));
    m_tracks[0].track = first->GetFirstTrack();
    for (int chunk = 1; chunk < trackCount; ++chunk) {
        CMidiTrack* track = nullptr;
        // The header's format is not restricted, so any number above 1, not just 2, gives a part
        // to each chunk.
        if (format <= 1) {
            auto created = std::make_unique<CMidiTrack>(m_pModel->NewId(), first, false);
            // The plain pointer is taken before the move hands the track to the part.
            track = created.get();
            if (!first->AppendTrack(std::move(created)))
                return false;
        } else {
            // Parts follow the chunks, so that the first chunk's part comes
            // first.
            CMidiPart* part = m_pModel->InsertNewPart(chunk);
            track = part != nullptr ? part->GetFirstTrack() : nullptr;
            if (track == nullptr)
                return false;
        }
        m_tracks[static_cast<std::size_t>(chunk)].track = track;
    }
    if (format == 0) {
        m_pModel->SetFileFormat(0);
        // Until the one track hands its events to tracks of their own.
        m_pModel->SetFirstTrackApart(false);
    }
    return true;
}

// Every chunk's limits and first delta time are read before any event, because the merge has to
// know which track comes first. The chunks must follow each other directly: another identifier in
// between fails.
bool CMidiFileReader::ReadTrackHeaders()
{
    for (TTrackState& state : m_tracks) {
        DWORD length = 0;
        if (!m_buffer.ReadChunkHeader(FourCC("MTrk"), length))
            return Fail(kWrongTrackHeader);
        if (length > static_cast<DWORD>(m_buffer.GetRemaining()))
            return Fail(kUnexpectedEnd);
        state.chunkLength = static_cast<int>(length);
        state.position = m_buffer.GetPosition();
        state.chunkEnd = state.position + state.chunkLength;
        // An empty chunk keeps position equal to chunkEnd, and ReadEvents leaves it out by that.
        if (state.chunkLength > 0 && !ReadDeltaTime(state))
            return false;
        m_buffer.SetPosition(state.chunkEnd);
    }
    return true;
}

// Reads at the track's own position, since the shared cursor may stand in another chunk, and moves
// that position only on success. The bytes 0x83 0x60 add 3 * 128 + 96 = 480 ticks.
bool CMidiFileReader::ReadDeltaTime(TTrackState& state)
{
    m_buffer.SetPosition(state.position);
    int delta = 0;
    if (!m_buffer.ReadVarLen(delta)) {
        // ReadVarLen answers false for two reasons; how far the cursor went tells them apart.
        if (m_buffer.GetPosition() - state.position >= 4)
            return Fail("A delta time of the MIDI file runs over four bytes");
        return Fail(kUnexpectedEnd);
    }
    // The buffer knows only its own end, so a quantity may have run on into the next chunk.
    if (m_buffer.GetPosition() > state.chunkEnd)
        return Fail(kUnexpectedEnd);
    state.position = m_buffer.GetPosition();
    state.time += delta;
    return true;
}

bool CMidiFileReader::ReadEvents()
{
    // Indices of the tracks that still have an event to read, sorted by the time of that event;
    // the front one is next.
    std::vector<int> active;
    for (int index = 0; index < static_cast<int>(m_tracks.size()); ++index) {
        if (m_tracks[static_cast<std::size_t>(index)].position < m_tracks[static_cast<std::size_t>(index)].chunkEnd)
            active.push_back(index);
    }
    const auto timeOf = [this](int index) { return m_tracks[static_cast<std::size_t>(index)].time; };
    std::stable_sort(active.begin(), active.end(), [&](int a, int b) { return timeOf(a) < timeOf(b); });

    while (!active.empty()) {
        const int index = active.front();
        active.erase(active.begin());
        TTrackState& state = m_tracks[static_cast<std::size_t>(index)];
        // Fail only sets the text here, and its answer is not passed on: this track leaves the
        // queue and the others are read to their ends. The check also lets the event code narrow
        // the time to LONG.
        if (state.time > std::numeric_limits<LONG>::max()) {
            Fail(kDeltaTooBig);
            continue;
        }
        if (!ReadEvent(index))
            return false;
        if (state.position < state.chunkEnd && !ReadDeltaTime(state))
            return false;
        if (state.position >= state.chunkEnd || state.ended)
            continue;
        // The track goes in front of those waiting at the same tick, so a run of events with delta
        // time 0 is read in one go. With others waiting at 0 and 480, a next time of 240 goes
        // between them.
        const auto place = std::find_if(active.begin(), active.end(),
                                        [&](int other) { return timeOf(other) >= state.time; });
        active.insert(place, index);
    }
    return true;
}

bool CMidiFileReader::ReadEvent(int index)
{
    TTrackState& state = m_tracks[static_cast<std::size_t>(index)];
    m_buffer.SetPosition(state.position);
    BYTE status = 0;
    if (!m_buffer.Read(1, &status))
        return Fail(kUnexpectedEnd);
    // A byte below 0x80 is data, the status having been left out. The cursor goes back so that the
    // event's body starts with this byte: after 90 3C 40, the bytes 3E 40 are another note-on.
    if (status < 0x80) {
        if (state.runningStatus == 0)
            return Fail(kWrongStatus);
        m_buffer.SetPosition(state.position);
        status = state.runningStatus;
    } else if (status < CMidiTrackEvent::kSystemExclusive) {
        state.runningStatus = status;
    }

    bool read = false;
    if (status < CMidiTrackEvent::kSystemExclusive) {
        read = ReadChannelEvent(index, status);
        // Remembered for an instrument name that follows in this track.
        state.channel = status & 0x0F;
    } else if (status == CMidiTrackEvent::kSystemExclusive || status == CMidiTrackEvent::kSystemEscape) {
        read = ReadSysExEvent(index, status);
    } else if (status == CMidiTrackEvent::kMeta) {
        BYTE type = 0;
        read = m_buffer.Read(1, &type) ? ReadMetaEvent(index, type) : Fail(kUnexpectedEnd);
    } else {
        return Fail(kWrongStatus);
    }
    if (!read)
        return false;
    // The body may have been read across the end of the chunk; the position is stored only after
    // this check, and the next delta time starts from it.
    if (m_buffer.GetPosition() > state.chunkEnd)
        return Fail(kUnexpectedEnd);
    state.position = m_buffer.GetPosition();
    return true;
}

} // namespace ov
