#pragma once

// CMidiAccent: the note group that strengthens the heads of a stem for an
// accent (kind 7) or soft accent (6), by the record's accent percentage
// unless its bit 7 is set, and for a sforzato (4) or sforzando (5), always
// by 30 %. GUI thread.

#include "MIDI/NoteGroups/MidiArticulationGroup.h"

namespace ov {

class CMidiAccent : public CMidiArticulationGroup {
public:
    // kind 4 to 7.
    CMidiAccent(LONG objectId, int kind);

    // Each head's MIDI note in the measure, tied pieces with it, sounds
    // with the head's velocity v + v x percent / 100, at most 127.
    void Apply(CMidiMeasure& measure) override;
};

} // namespace ov
