/*
 * Splits a note into five equal parts and replaces the pitch of the second and fourth by the lower
 * and upper neighbour.
 */
#include "MIDI/NoteGroups/MidiTurn.h"

namespace ov {

CMidiTurn::CMidiTurn(LONG objectId) : CMidiArticulationNoteAddingGroup(objectId, kTurn, kDeleteAddedNotes) {}

void CMidiTurn::Apply(CMidiMeasure& measure)
{
    ApplyOrnament(measure, kTieOn);
}

bool CMidiTurn::ActsOn(const CChunk& head) const
{
    return IsHighestHead(head);
}

std::vector<SMidiPlayedNote> CMidiTurn::Perform(const SMidiPlayedNote& note, int /*ticksPerQuarter*/) const
{
    constexpr int kTurnParts = 5;
    const int upper = GetNeighbourPitch(true);
    const int lower = GetNeighbourPitch(false);
    const int part = note.length / kTurnParts;
    // A negative neighbour pitch or a note under five ticks leaves nothing to split, so it plays
    // plain.
    if (upper < 0 || lower < 0 || part <= 0)
        return { note };
    // Every part starts as a copy of the note, so parts 0, 2 and 4 need no pitch; 482 ticks give
    // five parts of 96.
    std::vector<SMidiPlayedNote> played(kTurnParts, note);
    for (int index = 0; index < kTurnParts; ++index) {
        played[static_cast<std::size_t>(index)].time = note.time + index * part;
        played[static_cast<std::size_t>(index)].length = part;
    }
    played[1].pitch = lower;
    played[3].pitch = upper;
    return played;
}

} // namespace ov
