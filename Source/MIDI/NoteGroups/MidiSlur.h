#pragma once

// CMidiSlur: the note group (kind 10) that plays the notes under a slur
// legato: each note in the measure that is not tied on is lengthened by
// the slur's percentage (CSlurChunkData::GetExtendDuration, none with its
// off bit), but ends no later than the slur's last note. Tied pieces the
// lengthening splits off belong to the group. Linked with its slur span
// data as score partner. GUI thread.

#include "MIDI/NoteGroups/MidiNormalNoteAddingGroup.h"

namespace ov {

class CMidiSlur : public CMidiNormalNoteAddingGroup {
public:
    explicit CMidiSlur(LONG id) : CMidiNormalNoteAddingGroup(kSlur, id) {}

    void Apply(CMidiMeasure& measure) override;
    // The base removal, then the added notes in the note's measure go.
    bool RemoveEvent(CMidiTrackEvent& event) override;
};

} // namespace ov
