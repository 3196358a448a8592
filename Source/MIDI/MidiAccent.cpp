/*
 * Plays a note as one note whose velocity comes from the stem's articulation record, never below
 * 0; without a record the note stays unchanged.
 */
#include "MIDI/MidiAccent.h"

#include "Score/Chunks/ArticulationSet.h"

#include <algorithm>

namespace ov {

CMidiAccent::CMidiAccent(LONG objectId, int kind) : CMidiArticulationGroup(objectId, kind) {}

std::vector<SMidiPlayedNote> CMidiAccent::Perform(const SMidiPlayedNote& note, int /*ticksPerQuarter*/) const
{
    SMidiPlayedNote played = note;
    if (const CArticulationSet* record = GetRecord())
        played.velocity = std::max(0, record->GetAccentVelocity(GetKind(), note.velocity));
    return { played };
}

} // namespace ov
