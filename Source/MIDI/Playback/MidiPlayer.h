#pragma once

// CMidiPlayer: turns a model's events into timed entries of the engine's
// circular buffer and follows them as the engine reports them taken. It
// walks the model with a CMidiFlatIterator (all tracks merged, play orders
// unfolded), fills the buffer only until it is full, resumes inside an
// event cut off by a full buffer, ends the notes still sounding where the
// play order jumps, keeps overlapping notes of one pitch from being cut
// short, and from the taken entries drives the play highlight, the parts'
// positions and the channels' programs, pans and volumes.
//
// Each entry it puts with a record carries a key (never reused in the
// process) in place of a pointer; a taken-event notification is matched by
// that key among the records still unconfirmed, so a notification left
// over from before a reset or a restart matches nothing and is dropped.
//
// The implementation is split: MidiPlayer.cpp (start and fill),
// MidiPlayerTaken.cpp (taken entries, highlights, model edits) and
// MidiPlayerScrub.cpp (scrub mode).
//
// Ownership: the transport owns the player; the player owns its buffer and
// iterator. GUI thread only; the engine reads the buffer under its own
// lock.

#include "MIDI/Playback/MidiEventPos.h"
#include "MIDI/Timer/Timer16.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace ov {

class CMidi;
class CMidiFlatIterator;
class CMidiNote;
class CMidiTrack;
class CMidiTrackEvent;
class CMidiTransport;

class CMidiPlayer {
public:
    static constexpr DWORD kBufferCapacity = 4096;
    static constexpr int kNoteOffTableSize = 2048;
    // The engine code that jumps the clock to a new play position.
    static constexpr DWORD kLoopCode = 150;
    static constexpr LPARAM kHintPlayHighlight = 1;

    explicit CMidiPlayer(CMidiTransport& transport);
    ~CMidiPlayer();
    CMidiPlayer(const CMidiPlayer&) = delete;
    CMidiPlayer& operator=(const CMidiPlayer&) = delete;

    HCIRCBUF16 GetBuffer() const { return m_buffer; }
    const CMidiFlatIterator* GetIterator() const { return m_pIterator.get(); }

    // ---- start and fill (MidiPlayer.cpp) ----
    void Start();
    // More to come: events left, or entries the engine has not confirmed.
    bool Refill();
    void Reset();
    bool IsForward() const;
    // The walk at the performance tick (in scrub mode the model tick).
    void PrepareIterator(bool byModelTick, LONG tick);
    // False when playback has nothing more to send.
    bool Fill();

    // ---- taken entries (MidiPlayerTaken.cpp) ----
    // The record of a taken entry (a key); null records and unknown keys
    // only count the notification as handled.
    void OnTakenEvent(void* record);
    void ClearHighlights();
    void OnEventRemoved(CMidiTrackEvent& event);
    void OnTrackAdded(CMidiTrack& track);
    void OnTrackRemoved(CMidiTrack& track);
    void OnModelDeleted(CMidi& model);
    const std::vector<TMidiEventPos>& GetHighlighted() const { return m_highlighted; }
    int GetUnconfirmedCount() const { return static_cast<int>(m_sent.size()); }

    // ---- scrub mode (MidiPlayerScrub.cpp) ----
    void ScrubTo(LONG tick);
    bool ScrubFill();
    LONG GetScrubPosition() const { return m_scrubPosition; }

private:
    struct SSentRecord {
        std::uintptr_t key;
        TMidiEventPos position;
    };

    // The entry goes in unless the buffer is full; false when full.
    bool Put(LONG time, DWORD message, DWORD backward, const SSentRecord* record, bool backwardToo);
    // Appends a record of the position; its entry key.
    const SSentRecord& AddRecord(const TMidiEventPos& position);
    bool IsFull() const;
    // Whether the fill steps over the event (Fill's skip rules).
    bool Skips(const CMidiTrackEvent& event, LONG time) const;
    // Whether the event ends a chain the player struck: its end is sent
    // even where its last piece is one the fill steps over.
    bool EndsSoundingNote(const TMidiEventPos& position);
    bool AcceptNoteOff(const TMidiEventPos& position);
    bool FlushSoundingNotes(LONG time, const TMidiEventPos& marker);
    bool LoopOrEnd(LONG time);
    void NoteSounds(CMidiNote& note);
    void ClearNoteOffTable();
    void ResetSounding();
    void ClearQueues();
    void OnEventTaken(const TMidiEventPos& position);
    void SendHighlight(const TMidiEventPos& position, bool on) const;
    std::vector<CMidiNote*>* SoundingOf(const TMidiEventPos& position);

    CMidiTransport& m_transport;
    HCIRCBUF16 m_buffer = 0;
    std::list<SSentRecord> m_sent;
    std::vector<TMidiEventPos> m_highlighted;
    std::unique_ptr<CMidiFlatIterator> m_pIterator;
    std::vector<std::vector<CMidiNote*>> m_sounding;
    LONG m_scrubPosition = 0;
    LONG m_scrubLow = 0;
    LONG m_scrubHigh = 0;
    std::vector<int> m_noteOffs;
    // The message index to go on with at the iterator's position after a
    // full buffer cut an event (or a marker) off; 0 for none.
    int m_resumeIndex = 0;
};

} // namespace ov
