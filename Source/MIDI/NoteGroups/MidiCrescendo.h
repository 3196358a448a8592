#pragma once

// CMidiCrescendo: the note group (kind 3) that ramps the velocities of the
// notes under a crescendo or diminuendo (word or hairpin): the first note
// takes the span's begin velocity, the last its end velocity, the notes
// between follow the straight line by their onsets. Linked with its
// dynamic span data as score partner. GUI thread.

#include "MIDI/NoteGroups/MidiNoteGroup.h"

namespace ov {

class CMidiCrescendo : public CMidiNoteGroup {
public:
    explicit CMidiCrescendo(LONG id) : CMidiNoteGroup(kCrescendo, id) {}

    // The members in the measure take the velocity of their onset, also
    // as second and release velocities (their tied pieces keep theirs).
    void Apply(CMidiMeasure& measure) override;
};

} // namespace ov
