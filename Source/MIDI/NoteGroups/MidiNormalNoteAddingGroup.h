#pragma once

// CMidiNormalNoteAddingGroup: the note groups of spans that generate notes
// (trill, two-note tremolo, glissando, and the slur's tied pieces). The
// added notes go with the group. GUI thread.

#include "MIDI/NoteGroups/MidiAddingGroups.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"

namespace ov {

class CMidiNormalNoteAddingGroup : public CMidiNoteGroup, public CMidiNoteAddingGroup {
public:
    CMidiNormalNoteAddingGroup(int kind, LONG id) : CMidiNoteGroup(kind, id) {}
    // Deletes its added notes with their tied pieces.
    ~CMidiNormalNoteAddingGroup() override;

    // An added note destroyed elsewhere is forgotten.
    void OnEventDestroyed(CMidiTrackEvent& event) override;

protected:
    // What the group made in a measure it left goes.
    void OnMeasureLeft(CMidiMeasure& measure) override;
};

} // namespace ov
