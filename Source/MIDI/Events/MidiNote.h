#pragma once

// CMidiNote: a note-on with its pitch, velocities and duration, whose end
// event is its note-off. A note that runs past the end of its system is a
// tie chain of pieces, one per measure, each starting where the one before
// ends; the chain has one note-off, owned by its last piece. A note group
// that generates notes from a note (trill or tremolo repetitions) chains
// them behind it as generated pieces. Times and durations are ticks; the
// second velocities and durations are the notated ones, which performance
// effects keep.
//
// Chain links refuse a link that would close a circle, and every walk
// along a chain stops after kMaxChainLength pieces, so a damaged chain
// cannot hang the model.
//
// The track's measures own the pieces; the chain links and the list of
// note groups do not. The implementation is split: MidiNote.cpp (values,
// messages, file bytes, names), MidiNoteChains.cpp (chains, note-off,
// instrument, note groups), MidiNoteEdits.cpp (columns and recorded edits).
// GUI thread.

#include "MIDI/Events/MidiDurationEvent.h"

#include <vector>

namespace ov {

class CChunk;
class CMidiNoteGroup;

class CMidiNote : public CMidiDurationEvent {
public:
    using CMidiTrackEvent::GetStatus;

    static constexpr int kMaxChainLength = 65536;
    static constexpr int kNoteOffVelocity = 64;

    // Status 144; the four velocities, time and second time, duration and
    // second duration as given.
    CMidiNote(LONG id, int pitch, int velocity, LONG time, LONG duration);
    // The status (144, or 128 for a note-off read from a file), all values
    // 0.
    CMidiNote(LONG id, int status);
    // A copy of the other note's status, pitch, velocities, times, duration
    // and voice under the id, without instrument, chains, groups or second
    // duration.
    CMidiNote(LONG id, const CMidiNote& other);
    // Leaves its groups and chains (the piece before takes over the
    // note-off) and gives its instrument back.
    ~CMidiNote() override;

    // ---- values (each setter clamps to 0-127; with chain the value goes to
    // every piece of the tie chain) ----
    int GetPitch() const override { return m_pitch; }
    int GetVelocity() const { return m_velocity; }
    int GetSecondVelocity() const { return m_secondVelocity; }
    int GetReleaseVelocity() const { return m_releaseVelocity; }
    int GetSecondReleaseVelocity() const { return m_secondReleaseVelocity; }
    // The velocity, or with which = 1 the second velocity.
    int GetVelocity(int which) const { return which == 1 ? m_secondVelocity : m_velocity; }
    void StorePitch(int pitch);
    void StoreVelocity(int velocity, bool chain);
    void StoreVelocities(int velocity, int secondVelocity, bool chain);
    void StoreSecondVelocity(int velocity, bool chain);
    void StoreReleaseVelocity(int velocity, bool chain);
    void StoreReleaseVelocities(int velocity, int secondVelocity, bool chain);
    void StoreVoice(int voice) { m_voice = voice; }
    // The linked score note's voice, else the remembered one (-1: none).
    int GetVoice() const;
    // Links the note to the score note and remembers its voice.
    void LinkToChunk(CScoreSyncObject* scoreNote);

    CMidiTrackEvent* Clone() const override;
    // Pitch, velocities, times, duration, voice and instrument of the other
    // note; the generated-chain links are cut (note groups reuse their
    // notes so).
    void CopyFrom(const CMidiNote& other);

    // ---- messages and file bytes ----
    // Index above 0: the note-on word; 0 or below: the note-off word.
    DWORD GetStatus(int index) const override;
    DWORD GetMessage(int index) const override;
    CString GetText() const override { return GetNoteName(); }
    // Status, pitch plus the instrument's transposition (clamped), velocity.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    bool WriteMessage(CMidiByteBuffer& buffer, int which) const override;
    // Pitch and velocity; a velocity of 0 makes the note a note-off of
    // velocity 64. False when fewer than two bytes remain.
    bool ReadBody(CMidiByteBuffer& buffer) override;
    bool CanEdit(bool check) const override;

    // ---- names: "%c%s-%d", pitch 60 is C-5 (the score model's MidiPitchName.h) ----
    CString GetNoteName() const { return GetPitchName(m_pitch); }
    static CString GetPitchName(int pitch);
    static CString GetPitchClassName(int pitch);
    // Octave, letter index (0 C .. 6 B) and sharp flag.
    static void SplitPitch(int pitch, int& octave, int& letter, bool& sharp);

    // ---- the tie chain ----
    CMidiNote* GetPrevTie() const { return m_pPrevTie; }
    CMidiNote* GetNextTie() const { return m_pNextTie; }
    // Links the note behind this one (none: the chain ends here), unlinking
    // former partners of both; every note whose last-piece status changes
    // brings its note-off up to date. False, changing nothing, when the
    // link would close a circle.
    bool SetNextTie(CMidiNote* next);
    bool SetPrevTie(CMidiNote* previous);
    CMidiNote* GetFirstTiePiece() const;
    CMidiNote* GetLastTiePiece() const;
    // The durations of the pieces from the first to the last (which = 1:
    // the second durations).
    LONG GetTiedDuration(int which) const;
    // The note-off of the chain: the last piece's end event.
    CMidiTrackEvent* GetChainEndEvent() const;

    // ---- the chain of notes a group generated from this one ----
    CMidiNote* GetPrevPiece() const { return m_pPrevPiece; }
    CMidiNote* GetNextPiece() const { return m_pNextPiece; }
    bool SetNextPiece(CMidiNote* next);
    bool SetPrevPiece(CMidiNote* previous);

    // Read over the whole chain: set on any piece before or after.
    bool IsSelected() const override;
    bool IsMarked() const override;
    CMidiTrackEvent* GetChainHead() override;

    // ---- note groups acting on the note (not owned) ----
    const std::vector<CMidiNoteGroup*>& GetNoteGroups() const { return m_groups; }
    // False when listed; otherwise the group is appended and takes the note.
    bool AddNoteGroup(CMidiNoteGroup& group);
    // False when not listed; otherwise the group goes and drops the note.
    bool RemoveNoteGroup(CMidiNoteGroup& group);
    bool HasNoteGroup(const CMidiNoteGroup& group) const;
    bool IsInNoteGroup() const { return !m_groups.empty(); }
    void MarkGroupsChanged();
    void UpdateMeasureChanged();

    // ---- the note heads the conversion into notation wrote for this piece
    // (not owned; read only while that conversion runs) ----
    CChunk* GetFirstHead() const { return m_pFirstHead; }
    CChunk* GetLastHead() const { return m_pLastHead; }
    void SetHeads(CChunk* first, CChunk* last)
    {
        m_pFirstHead = first;
        m_pLastHead = last;
    }
    // A note linked to a score head (a measure written back from the MIDI
    // views) gives the new heads from the first one along their ties the
    // old head's stem length, articulations, stem and head parameters and
    // its velocity against the dynamic in force, as one step
    // (MIDI/Conversion/MidiNoteProperties.cpp).
    void CopyNoteProperties(COperationRecorder& recorder);

    // ---- placing and the note-off ----
    bool AttachToMeasure(CMidiMeasure& measure) override;
    bool DetachFromMeasure(CMidiMeasure& measure, bool destroy) override;
    // One note-off for the chain, owned by its last piece, while the chain
    // sounds (unlinked, or a tied duration above 0).
    void UpdateEndEvent() override;
    // The instrument of every note of the tie and generated chains, counted
    // as a note; channels are allocated once.
    void SetInstrument(CMidiInstrument* instrument) override;

    // ---- the event list (MidiNoteEdits.cpp) ----
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;
    // A note of a score head (voice 0-3): a single head takes its chord to
    // the voice when the column has no stem there; otherwise the head moves
    // to the voice's stem (made with the chord's value when missing) and a
    // chord left empty goes. The score measure brings its voices up to
    // date.
    void SetVoice(COperationRecorder& recorder, int voice) override;

    // ---- recorded edits (MidiNoteEdits.cpp) ----
    // An unlinked note records COpMidiNoteChg (the whole tie chain); a
    // linked one changes its score note's pitch and the velocity of the
    // score notes tied together.
    void SetPitchAndVelocity(COperationRecorder& recorder, int pitch, int velocity);
    void SetPitch(COperationRecorder& recorder, int pitch);
    void SetVelocity(COperationRecorder& recorder, int velocity);
    // The tie chain lasts total ticks; nothing when it does already.
    void SetTiedDuration(COperationRecorder& recorder, LONG total);
    // To the absolute tick with the tied duration; nothing when both hold.
    void SetTimeAndTiedDuration(COperationRecorder& recorder, LONG tick, LONG total);
    // "Insert midi event": a new note in the measure at tick (from its
    // system's start); none when it could not be made.
    static CMidiNote* Insert(COperationRecorder& recorder, CMidiMeasure& measure, CMidiInstrument* instrument,
                             LONG tick, LONG total, int pitch, int velocity);
    // A copy with this piece's duration (or the given total).
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;
    CMidiNote* CopyWithDuration(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick, LONG total);
    // "Delete midi event": duration, pitch and velocity go to 0 first (so
    // that undo gives them back), then the channel event's deletion.
    void Delete(COperationRecorder& recorder) override;

private:
    // Every note of the tie and generated chains, this one included,
    // walking back, then forward.
    std::vector<CMidiNote*> CollectChain() const;
    // Stores into this note, or every piece of the tie chain.
    template <typename Store>
    void ForTieChain(bool chain, Store store);
    // Whether the link this -> next would close a circle of tie (generated)
    // links.
    bool WouldCloseTie(const CMidiNote* next) const;
    bool WouldClosePiece(const CMidiNote* next) const;

    int m_pitch = 0;
    int m_velocity = 0;
    int m_secondVelocity = 0;
    int m_releaseVelocity = 0;
    int m_secondReleaseVelocity = 0;
    std::vector<CMidiNoteGroup*> m_groups;
    CMidiNote* m_pPrevTie = nullptr;
    CMidiNote* m_pNextTie = nullptr;
    CMidiNote* m_pPrevPiece = nullptr;
    CMidiNote* m_pNextPiece = nullptr;
    int m_voice = -1;
    CChunk* m_pFirstHead = nullptr;
    CChunk* m_pLastHead = nullptr;
};

// Whether next starts exactly where note ends: in the same measure at the
// tick note ends, or at tick 0 of the track's following measure when note
// lasts to the end of its own. False when either is missing or unplaced.
bool IsMidiNoteContinuation(const CMidiNote* note, const CMidiNote* next);

} // namespace ov
