#pragma once

// CMidiFermata: the note group (kind 2) that holds a note or rest with a
// fermata longer (or shorter) by changing the tempo while it sounds: at
// its onset a tempo event of the fermata's percentage of the tempo in
// force, at its end one that brings back the tempo before it. Both go into
// the part's first track. A fermata ending inside a longer, slower one
// hands over to that slower tempo; where another group's tempo event
// already stands at one of the two ticks, the fermata writes its value
// into that event instead of placing its own.
//
// The group belongs to its duration chunk (stem, rest or tablature stem),
// which keeps it; it acts on the chunk's MIDI notes, registers with the
// chunk's MIDI measure and the first-track measure of that system, and
// owns its two tempo events. Either side dropping the other clears both
// directions (SetChunk, ForgetChunk); a tempo event destroyed elsewhere is
// forgotten (OnEventDestroyed). GUI thread.

#include "MIDI/NoteGroups/MidiNoteGroup.h"

namespace ov {

class CChunk;
class CDurationChunk;
class CMidiTempo;
class CMidiTrack;

class CMidiFermata : public CMidiNoteGroup {
public:
    explicit CMidiFermata(LONG id) : CMidiNoteGroup(kFermata, id) {}
    // Deletes both tempo events; the chunk forgets the group.
    ~CMidiFermata() override;

    CDurationChunk* GetChunk() const { return m_pChunk; }
    CMidiTempo* GetStartTempo() const { return m_pStartTempo; }
    CMidiTempo* GetEndTempo() const { return m_pEndTempo; }
    // Another chunk: both tempo events go, the old chunk forgets the group
    // and the measures follow the chunk. In any case the members become
    // the MIDI notes of the chunk's heads that lie in a measure.
    void SetChunk(CDurationChunk* chunk);
    // The chunk dropped the group: the group forgets it without touching
    // it, deletes its tempo events and leaves its members and measures.
    void ForgetChunk(const CChunk& chunk) override;

    // The chunk's MIDI measure and, when different, its system's
    // first-track measure.
    std::vector<CMidiMeasure*> GetMeasures() const override;
    // The base registration, then the chunk's notes again.
    void AttachToMeasures() override;
    // The measure is not read: the tempo events follow the chunk; a chunk
    // without a fermata, a percentage above 0, a MIDI measure or a length
    // has none.
    void Apply(CMidiMeasure& measure) override;
    // The chunk's MIDI measure is queued for a rebuild.
    void MarkMeasuresChanged() override;
    void OnMeasureChanged(CMidiMeasure* measure) override;
    // The fermata's onset (absolute ticks), 0 without a chunk or measure.
    LONG GetStartTime() const override;
    // The onset plus the chunk's performed length.
    LONG GetEndTime() const;
    void OnEventDestroyed(CMidiTrackEvent& event) override;

private:
    CMidiMeasure* GetChunkMeasure() const;
    // The chunk's onset and performed length in its MIDI measure; false
    // without either.
    bool GetOnset(LONG& onset, LONG& length) const;
    // Beats per minute of the fermata's percentage of the tempo in force at
    // its onset (at least 1); 0 when the chunk carries no fermata that
    // plays.
    int GetSlowBpm(const CMidiTrack& track) const;
    void ReaddChunkNotes();
    void DeleteTempos();
    void DeleteTempo(CMidiTempo*& tempo);
    // The fermata's event of the role (own) at the tick with the tempo
    // (the end event kept in the system it ends), or another group's tempo
    // event already there takes the tempo and the own one goes.
    void PlaceTempo(CMidiTempo*& own, CMidiTrack& track, LONG tick, int tempo, bool atEnd);

    CDurationChunk* m_pChunk = nullptr;
    CMidiTempo* m_pStartTempo = nullptr;
    CMidiTempo* m_pEndTempo = nullptr;
    bool m_busy = false;
};

} // namespace ov
