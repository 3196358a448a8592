/*
 * Splits a note into main, auxiliary and main again; the base class's ApplyOrnament calls Perform
 * and turns the three parts into MIDI notes.
 */
#include "MIDI/NoteGroups/MidiMordent.h"

namespace ov {

CMidiMordent::CMidiMordent(LONG objectId, int which) : CMidiArticulationNoteAddingGroup(objectId, kMordent + which, kDeleteAddedNotes), m_which(which)
{
}

void CMidiMordent::Apply(CMidiMeasure& measure)
{
    ApplyOrnament(measure, kTieOn);
}

bool CMidiMordent::ActsOn(const CChunk& head) const
{
    return IsHighestHead(head);
}

std::vector<SMidiPlayedNote> CMidiMordent::Perform(const SMidiPlayedNote& note, int /*ticksPerQuarter*/) const
{
    const int auxiliary = GetNeighbourPitch(m_which == kWhichMordent);
    const int part = note.length / 8;
    // A negative auxiliary means there is no neighbour to play, and a note under 8 ticks has no
    // eighth; both play plain.
    if (auxiliary < 0 || part <= 0)
        return { note };
    std::vector<SMidiPlayedNote> played(3, note);
    played[0].length = part;
    played[1].time = note.time + part;
    played[1].length = part;
    played[1].pitch = auxiliary;
    played[2].time = note.time + 2 * part;
    // The last part takes the division's remainder, so the total stays exact: 100 ticks give 12,
    // 12 and 76.
    played[2].length = note.length - 2 * part;
    return played;
}

} // namespace ov
