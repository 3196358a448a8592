#pragma once

// CMidiNormalEventAddingGroup: the note groups that generate events other
// than notes (the tempo events of an accelerando, the styles). The added
// events go with the group. GUI thread.

#include "MIDI/NoteGroups/MidiAddingGroups.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"

namespace ov {

class CMidiNormalEventAddingGroup : public CMidiNoteGroup, public CMidiEventAddingGroup {
public:
    CMidiNormalEventAddingGroup(int kind, LONG id) : CMidiNoteGroup(kind, id) {}
    // Deletes its added events.
    ~CMidiNormalEventAddingGroup() override;

    // An added event destroyed elsewhere is forgotten.
    void OnEventDestroyed(CMidiTrackEvent& event) override;

protected:
    // What the group made in a measure it left goes.
    void OnMeasureLeft(CMidiMeasure& measure) override;
};

} // namespace ov
