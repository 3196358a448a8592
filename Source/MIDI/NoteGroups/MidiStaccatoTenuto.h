#pragma once

// CMidiStaccatoTenuto: the note group that shortens the heads of a stem to
// the record's staccato percentage of their length (kind 8) or lengthens
// them by its tenuto percentage (kind 9), each unless bit 7 of its
// percentage is set. A lengthened note that crosses its barline is split
// into tied pieces, which the group owns. GUI thread.

#include "MIDI/NoteGroups/MidiArticulationNoteAddingGroup.h"

namespace ov {

class CMidiStaccatoTenuto : public CMidiArticulationNoteAddingGroup {
public:
    enum EWhich { kWhichTenuto = 0, kWhichStaccato = 1 };

    // The kind is 8 for staccato, 9 for tenuto.
    CMidiStaccatoTenuto(LONG objectId, int which);

    int GetWhich() const { return m_which; }
    // Each head's MIDI note in the measure that is not tied on lasts d x
    // percent / 100 (staccato) or d + d x percent / 100 (tenuto) ticks, at
    // least one; in the last measure of its track no longer than to the
    // measure's end.
    void Apply(CMidiMeasure& measure) override;
    // The base removal, then the added notes in the note's measure go.
    bool RemoveEvent(CMidiTrackEvent& event) override;

private:
    int m_which;
};

} // namespace ov
