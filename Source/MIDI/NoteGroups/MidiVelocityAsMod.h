#pragma once

// CMidiVelocityAsMod: the note group (kind 0) that sends the mean velocity
// of a sounding stem's MIDI notes as a modulation controller event (14
// bits) at the stem's onset, for players whose instruments shape their
// sound by the modulation wheel. It acts on its chunk's heads, registers
// with its chunk's MIDI measure and the first track's measure of that
// system, and owns its controller event. The stem keeps the group; a
// group whose chunk goes (ForgetChunk) deletes its event and leaves its
// notes and measures. GUI thread.

#include "MIDI/NoteGroups/MidiNoteGroup.h"

namespace ov {

class CChunk;
class CDurationChunk;
class CMidiControlEvent;

class CMidiVelocityAsMod : public CMidiNoteGroup {
public:
    static constexpr int kModulationController = 1;

    explicit CMidiVelocityAsMod(LONG id) : CMidiNoteGroup(kVelocityAsModulation, id) {}
    // Deletes its controller event and leaves its chunk, which forgets it.
    ~CMidiVelocityAsMod() override;

    CDurationChunk* GetChunk() const { return m_pChunk; }
    CMidiControlEvent* GetController() const { return m_pController; }
    // Another chunk: the event goes and the measures follow the chunk. In
    // any case the members become the chunk's heads' placed MIDI notes.
    void SetChunk(CDurationChunk* chunk);
    void ForgetChunk(const CChunk& chunk) override;

    // The chunk's MIDI measure and its system's first track measure.
    std::vector<CMidiMeasure*> GetMeasures() const override;
    // The base registration, then the chunk's notes again.
    void AttachToMeasures() override;
    // The measure is not read: the event sits at the stem's onset in the
    // stem's measure, with 16383 / 128 times the heads' mean velocity; a
    // stem none of whose heads sounds has no event.
    void Apply(CMidiMeasure& measure) override;
    // The controller event destroyed elsewhere is forgotten.
    void OnEventDestroyed(CMidiTrackEvent& event) override;

private:
    CMidiMeasure* GetChunkMeasure() const;
    void ReaddChunkNotes();
    void DeleteController();

    CDurationChunk* m_pChunk = nullptr;
    CMidiControlEvent* m_pController = nullptr;
    bool m_busy = false;
};

} // namespace ov
