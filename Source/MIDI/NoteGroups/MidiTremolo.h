#pragma once

// CMidiTremolo: the note group that plays the single-note tremolo of a
// stem's record (byte 7, the stroke count) on its highest head: the note
// repeated every division / 2^strokes ticks, each repeat sounding two
// thirds of that step. GUI thread.

#include "MIDI/NoteGroups/MidiArticulationNoteAddingGroup.h"

namespace ov {

class CMidiTremolo : public CMidiArticulationNoteAddingGroup {
public:
    explicit CMidiTremolo(LONG objectId);

    bool ActsOn(const CChunk& head) const override;
    // The highest head's MIDI note in the measure plays the ornament.
    void Apply(CMidiMeasure& measure) override;
    // The note shortened to two thirds of a step, then a repeat at every
    // further step that still fits wholly before the note's end; the note
    // unchanged when the step is not shorter than the note or no repeat fits.
    std::vector<SMidiPlayedNote> Perform(const SMidiPlayedNote& note, int ticksPerQuarter) const override;
};

} // namespace ov
