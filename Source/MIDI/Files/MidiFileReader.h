#pragma once

// CMidiFileReader: reads a Standard MIDI File (format 0, 1 or 2, bare or in
// a RIFF "RMID" wrapper) into a MIDI model. Formats 0 and 1 give one part
// whose fixed first track takes chunk 0 and one further track per chunk;
// format 2 gives one part per chunk, in chunk order. The chunks' events are
// merged by time (chunks at one tick keep file order) and placed into
// systems of one measure each, appended as the times need them and each
// taking the time signature in force. Running status carries across meta
// and system-exclusive events; a note-on waits on its channel and key until
// a note-off (or a note-on of velocity 0) ends the newest such note; 14-bit
// controller pairs at one tick become one event; each channel plays on an
// instrument of the document's list that a program change to another
// program replaces.
//
// Every length the file states is checked against the bytes it has: a
// truncated or lying file fails with a text and the position of the byte
// where reading stopped, and leaves the model without parts. A division of
// 0, times beyond the cap of systems or past the model's last tick, and
// files whose systems times tracks pass the cap of measures are refused
// before the systems are made. A division in SMPTE form is taken as the
// 16-bit word stands, as ticks per quarter note.
//
// One reader reads one file once: construct, Read, then GetError and
// GetPosition after a failure. The model outlives the reader. GUI thread.
//
// The implementation is split: MidiFileReader.cpp (the wrapper, the header,
// the chunks and the merge by time) and MidiFileReaderEvents.cpp (events,
// notes, instruments and their places).

#include "MIDI/Files/MidiByteBuffer.h"

#include "Mac/MacMFC/Collections/String.h"

#include <array>
#include <vector>

namespace ov {

class CMidi;
class CMidiControlEvent;
class CMidiInstrument;
class CMidiMeasure;
class CMidiNote;
class CMidiSystem;
class CMidiTrack;
class CMidiTrackEvent;

class CMidiFileReader {
public:
    // The file at the path.
    explicit CMidiFileReader(const CString& path) : m_buffer(path) {}
    // The bytes of a file already in memory (copied).
    CMidiFileReader(int count, const BYTE* bytes);

    // Fills the model with the file; false when the file was refused, the
    // model then holding no parts.
    bool Read(CMidi& model);
    // Why Read failed (empty when the file gave no reason).
    const CString& GetError() const { return m_error; }
    // The byte offset in the file where reading stopped.
    int GetPosition() const { return m_buffer.GetPosition(); }

private:
    // "Unexpected end of MIDI file": both the chunk and the event reading fail with it.
    static constexpr UINT kUnexpectedEnd = 312;
    static constexpr int kChannels = 16;
    static constexpr int kKeys = 128;
    static constexpr int kFineControllers = 32;
    static constexpr BYTE kNoChannel = 255;
    // What a file may make, in proportion to its size: measures (each
    // system gives every track of its part one) and the tie pieces of held
    // notes, some for any file and more for each byte. A real file spends
    // bytes on its notes; a hostile one holds notes across a far tick. A
    // piece costs more than a measure (adding it walks its note's chain and
    // sorts its measure), so fewer are allowed, and fewer again for one note.
    static constexpr long long kMeasuresForAnyFile = 4096;
    static constexpr long long kMeasuresPerByte = 32;
    static constexpr long long kPiecesForAnyFile = 1024;
    static constexpr long long kPiecesPerByte = 8;
    static constexpr long long kNotePiecesForAnyFile = 64;
    static constexpr long long kBytesPerNotePiece = 4;

    // A note-on waiting for its note-off, and the track that read it.
    struct TPendingNote {
        CMidiNote* note = nullptr;
        int track = 0;
    };
    // The last controller 0-31 of a number, kept to take the low seven
    // bits of its 14-bit value from a controller 32-63 at the same tick.
    struct TControllerSlot {
        CMidiControlEvent* event = nullptr;
        LONG tick = 0;
    };
    struct TChannel {
        CMidiInstrument* instrument = nullptr;
        std::array<std::vector<TPendingNote>, kKeys> pending;
        std::array<TControllerSlot, kFineControllers> controllers;
    };
    // One track chunk while it is read: offsets into the buffer.
    struct TTrackState {
        CMidiTrack* track = nullptr;
        CMidiSystem* system = nullptr;
        BYTE runningStatus = 0;
        BYTE channel = kNoChannel;
        int position = 0;
        int chunkEnd = 0;
        bool ended = false;
        long long time = 0;
        int chunkLength = 0;
    };

    // The "RMID" wrapper, when there is one, down to its "data" chunk.
    bool SkipRiffWrapper();
    bool ReadHeader(int& format, int& trackCount);
    bool CreateTracks(int format, int trackCount);
    bool ReadTrackHeaders();
    bool ReadEvents();
    // One event of the track at its time; false ends the reading.
    bool ReadEvent(int index);
    // The next delta time of the track, added to its time.
    bool ReadDeltaTime(TTrackState& state);
    bool ReadChannelEvent(int index, BYTE status);
    bool ReadMetaEvent(int index, BYTE type);
    bool ReadSysExEvent(int index, BYTE status);
    // The newest note pending on the channel and key of the note-off ends.
    bool EndNoteFromNoteOff(const CMidiNote& noteOff, int channel, LONG tick);
    // A controller 32-63 that completes the remembered 14-bit controller of
    // the channel at the tick; false when it stands alone.
    bool MergeFineController(const CMidiControlEvent& event, int channel, LONG tick);
    // The length of a meta or system-exclusive body, checked against the
    // bytes left in the chunk.
    bool ReadBodyLength(const TTrackState& state, int& length);
    // The event into the track's measure at the tick.
    bool PlaceEvent(int index, CMidiTrackEvent& event, LONG tick);
    // The track's measure in the system holding the tick, systems appended
    // as needed; none past the cap. A tick that ends something (a note, the
    // track) may lie at the end of its system: at the last barline it adds
    // no system.
    CMidiMeasure* FindTrackMeasure(TTrackState& state, LONG tick, bool ending = false);
    CMidiSystem* FindSystem(CMidiSystem* from, CMidiTrack& track, LONG tick, bool ending = false);
    // The channel's instrument, made on first use.
    CMidiInstrument* GetChannelInstrument(int channel);
    CMidiInstrument* NewChannelInstrument(int channel);
    // The note of the track lasts from its start to the tick; false when
    // no system can hold the tick.
    bool EndNote(CMidiNote& note, int index, LONG tick);
    // Every note the track left pending ends at the tick.
    bool EndTrackNotes(int index, LONG tick);
    bool Fail(UINT stringId);
    bool Fail(const char* text);
    // A time whose system would end past the model's last tick: the track
    // chunk (counted from 1) and the byte are named.
    bool FailBeyondTheLastTick(const CMidiTrack& track);
    // Whether `count` more measures, or tie pieces, of the track stay
    // within the bounds of the file's size; false, with the text, past them.
    bool AllowMeasures(long long count, const CMidiTrack& track);
    bool AllowPieces(long long notePieces, const CMidiTrack& track);
    // The text of a bound the file passed: what it asks for more of.
    bool FailBound(const char* what, long long bound, const CMidiTrack& track);
    // The track chunk (counted from 1) that reads into the track.
    int ChunkNumber(const CMidiTrack& track) const;

    CMidiByteBuffer m_buffer;
    CMidi* m_pModel = nullptr;
    CString m_error;
    std::array<TChannel, kChannels> m_channels;
    std::vector<TTrackState> m_tracks;
    // Measures the reader made in all parts, against the cap.
    long long m_measureCount = 0;
    // Measures and tie pieces made so far and how many the file's size
    // allows, and how many pieces one note may take.
    long long m_madeMeasures = 0;
    long long m_measureBound = 0;
    long long m_madePieces = 0;
    long long m_pieceBound = 0;
    long long m_notePieceBound = 0;
};

} // namespace ov
