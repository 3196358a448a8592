#include "MIDI/MidiStaccatoTenuto.h"

#include "Score/Chunks/ArticulationSet.h"

#include <algorithm>

namespace ov {

CMidiStaccatoTenuto::CMidiStaccatoTenuto(LONG objectId, int which)
    : CMidiArticulationGroup(objectId, which == kWhichStaccato ? kStaccato : kTenuto), m_which(which)
{
}

std::vector<SMidiPlayedNote> CMidiStaccatoTenuto::Perform(const SMidiPlayedNote& note, int /*ticksPerQuarter*/) const
{
    SMidiPlayedNote played = note;
    if (const CArticulationSet* record = GetRecord()) {
        const int length = m_which == kWhichStaccato ? record->GetStaccatoTicks(note.length)
                                                     : record->GetTenutoTicks(note.length);
        // Bit 7 leaves the length as notated; a changed one lasts a tick at least.
        if (length != note.length)
            played.length = std::max(1, length);
    }
    return { played };
}

} // namespace ov
