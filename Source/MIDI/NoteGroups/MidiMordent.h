#pragma once

// CMidiMordent: the note group that plays the mordent (kind 14, the step
// above) or inverted mordent (kind 15, the step below) on the highest head
// of a stem: the main note for an eighth of its length, the auxiliary for
// an eighth, the main note for the rest. GUI thread.

#include "MIDI/NoteGroups/MidiArticulationNoteAddingGroup.h"

namespace ov {

class CMidiMordent : public CMidiArticulationNoteAddingGroup {
public:
    enum EWhich { kWhichMordent = 0, kWhichInverted = 1 };

    // The kind is 14 + which.
    CMidiMordent(LONG objectId, int which);

    int GetWhich() const { return m_which; }
    bool ActsOn(const CChunk& head) const override;
    // The highest head's MIDI note in the measure plays the ornament.
    void Apply(CMidiMeasure& measure) override;
    // Three notes (s = length / 8): main for s, auxiliary for s, main for
    // the rest; the note unchanged when s is 0.
    std::vector<SMidiPlayedNote> Perform(const SMidiPlayedNote& note, int ticksPerQuarter) const override;

private:
    int m_which;
};

} // namespace ov
