#pragma once

// CMidiFileWriter: writes a MIDI model as a Standard MIDI File of format 0
// (one track chunk, every written track merged in time order) or format 1
// (one chunk per written track). The performance mode (0) writes the
// played times, the current velocities and every event, the notation mode
// (1) the notated times and first velocities without the events that
// performance note groups made. Repeats and jumps are unfolded through each
// part's play order; a tied note that a jump cuts is ended where the jump
// lands and written anew where it is met again. Every event carries its own
// status byte, and every chunk ends with exactly one end-of-track event.
//
// The whole file is assembled in one buffer, the chunk headers written into
// room reserved for them, and saved in one piece that replaces the file
// only once complete. One writer writes one file; the model is changed only
// by the notation mode's re-sorting of its measures, undone before Write
// returns. The model outlives the writer. GUI thread.
//
// The implementation is split: MidiFileWriter.cpp (the file, its header,
// the chunk headers and the events' bytes) and MidiFileWriterTracks.cpp
// (which tracks, the walks, ties and jumps).

#include "MIDI/Files/MidiByteBuffer.h"

#include "Mac/MacMFC/Collections/String.h"

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace ov {

class CMidi;
class CMidiNote;
class CMidiTrack;
class CMidiTrackEvent;
class CMidiTrackIterator;
struct TMidiEventPos;

class CMidiFileWriter {
public:
    enum EMode {
        kModePerformance = 0,
        kModeNotation = 1,
    };

    // Hears each note as its note-on is written, with the time written: a
    // tie chain once where it starts sounding, a note repeats play out
    // once per pass.
    using TNoteObserver = std::function<void(const CMidiNote& note, LONG time)>;

    explicit CMidiFileWriter(CMidi& model) : m_model(model) {}

    void SetNoteObserver(TNoteObserver observer) { m_noteObserver = std::move(observer); }

    // With it set, a note-on of the key and channel that a note of the same
    // part already sounds from the same tick is not written, and the key
    // sounds until the later of the two ends: two voices of one staff that
    // share a head (a unison) are played once, as a player plays them. Off
    // by default: every note of the model is written.
    void SetUnisonsOnce(bool once) { m_unisonsOnce = once; }

    // Writes the model in the mode and saves it to the path, replacing an
    // existing file. False when any step or the save failed: the reason is
    // then in the error text and an existing file is left as it was.
    bool Write(int mode, const CString& path);
    const CString& GetErrorText() const { return m_errorText; }

private:
    // One track chunk: where its header goes, the time of its last event
    // and the bytes of its events.
    struct TTrackRecord {
        int chunkStart = 0;
        LONG lastTime = 0;
        int byteCount = 0;
    };
    // Heads of tie chains whose note is written and whose end is not yet,
    // in the order they became pending.
    using PendingNotes = std::vector<CMidiNote*>;
    // One chunk's walk: its pending notes per part (format 1 uses one) and
    // the last end-of-track event met, held back to the end of the chunk.
    struct TChunkWalk {
        int record = 0;
        std::vector<PendingNotes> pending;
        // The time each pending chain's note-on was written at.
        std::map<const CMidiNote*, LONG> started;
        // The chain ends of unison notes that another note sounds for.
        std::set<const CMidiTrackEvent*> silentEnds;
        const CMidiTrackEvent* endOfTrack = nullptr;
        LONG endOfTrackTime = 0;
    };

    bool WriteTracks();
    // Format 1: the chunk at the index for the track.
    bool WriteTrack(int index, CMidiTrack& track);
    // Format 0: one chunk for every written track.
    bool WriteSingleTrack();
    bool WriteTrackHeaders();
    bool WriteHeader();
    // The event's bytes after the delta time from the record's last event;
    // the callers decide whether the mode writes it.
    bool WriteEvent(int index, const CMidiTrackEvent* event, LONG time);

    // The fixed first track of the first part, then every track that is not
    // a fixed track (and the fixed track of a later part without a score
    // part), part by part in track order.
    std::vector<CMidiTrack*> WrittenTracks() const;
    // A new record at the index with room for its chunk header.
    bool BeginChunk(int index);
    // One step of a walk; head is the track iterator that made it.
    bool WriteStep(TChunkWalk& walk, const TMidiEventPos& position, LONG time, const CMidiTrackIterator* head);
    // Whether the note continues a tie that sounds on from the system
    // played just before.
    bool ContinuesTie(const CMidiNote& note, const CMidiTrackIterator* head) const;
    // Whether a pending note of the list sounds the note's key from the
    // time; the one of the two whose chain lasts longer then stays pending
    // and the other's end is silenced.
    bool JoinsUnison(TChunkWalk& walk, PendingNotes& pending, CMidiNote& note, LONG time) const;
    // Every pending note of the list ends at the time.
    bool EndPending(int index, PendingNotes& pending, LONG time);
    // The notes still pending end, then the chunk's one end-of-track event
    // follows its last event, and the chunk's bytes count into the total.
    bool EndChunk(TChunkWalk& walk);
    bool Fail(const char* reason);

    CMidi& m_model;
    CMidiByteBuffer m_buffer;
    CString m_path;
    int m_mode = kModePerformance;
    std::vector<TTrackRecord> m_records;
    // Bytes of all track chunks, their headers included.
    int m_total = 0;
    CString m_errorText;
    TNoteObserver m_noteObserver;
    bool m_unisonsOnce = false;
};

} // namespace ov
