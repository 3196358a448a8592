#pragma once

// CMidiTurn: the note group that plays a turn on the highest head of a
// stem: main, the step below, main, the step above, main, in five equal
// parts of the note (each ornament accidental of the record on its side).
// GUI thread.

#include "MIDI/NoteGroups/MidiArticulationNoteAddingGroup.h"

namespace ov {

class CMidiTurn : public CMidiArticulationNoteAddingGroup {
public:
    explicit CMidiTurn(LONG objectId);

    bool ActsOn(const CChunk& head) const override;
    // The highest head's MIDI note in the measure plays the ornament.
    void Apply(CMidiMeasure& measure) override;
    // Five notes of length / 5 ticks (the last part ends up to four ticks
    // early); the note unchanged when that is 0.
    std::vector<SMidiPlayedNote> Perform(const SMidiPlayedNote& note, int ticksPerQuarter) const override;
};

} // namespace ov
