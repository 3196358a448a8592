#pragma once

// CMidiTrill: the note group (kind 13) that plays the notes under a trill
// line as trills: each note alternates with the note a staff step above
// (with the trill's accidental), 2 x ceil(speed x quarters / 2) notes of
// equal length, the last taking the remainder, so that the trill ends on
// the upper note. Linked with its trill span data as score partner. GUI
// thread.

#include "MIDI/NoteGroups/MidiNormalNoteAddingGroup.h"

namespace ov {

class CMidiTrill : public CMidiNormalNoteAddingGroup {
public:
    explicit CMidiTrill(LONG id) : CMidiNormalNoteAddingGroup(kTrill, id) {}

    // The length of each trill note on a note of the ticks at the speed
    // (notes per quarter) and division; 0 when the note plays plain.
    static LONG GetTrillStep(LONG ticks, int speed, int division);

    // Each member in the measure that stands for a note head and that the
    // trill plays is cut to one step and followed by its generated notes.
    void Apply(CMidiMeasure& measure) override;
};

} // namespace ov
