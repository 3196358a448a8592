#pragma once

// CMidiStaccatoTenuto: the note group that shortens the heads of a stem to
// the record's staccato percentage of their length (kind 8) or lengthens
// them by its tenuto percentage (kind 9), each unless bit 7 of its
// percentage is set. GUI thread.

#include "MIDI/MidiArticulationGroup.h"

namespace ov {

class CMidiStaccatoTenuto : public CMidiArticulationGroup {
public:
    enum EWhich { kWhichTenuto = 0, kWhichStaccato = 1 };

    // The kind is 8 for staccato, 9 for tenuto.
    CMidiStaccatoTenuto(LONG objectId, int which);

    int GetWhich() const { return m_which; }
    // The note with staccato length d x percent / 100 or tenuto length
    // d + d x percent / 100, at least one tick.
    std::vector<SMidiPlayedNote> Perform(const SMidiPlayedNote& note, int ticksPerQuarter) const override;

private:
    int m_which;
};

} // namespace ov
