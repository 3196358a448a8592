#include "MIDI/NoteGroups/MidiTremolo.h"

#include "Score/Chunks/Durations/ArticulationSet.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// The strokes a tremolo mark can carry.
constexpr int kTremoloMaxStrokes = 4;

} // namespace

CMidiTremolo::CMidiTremolo(LONG objectId) : CMidiArticulationNoteAddingGroup(objectId, kTremolo, kDeleteAddedNotes) {}

void CMidiTremolo::Apply(CMidiMeasure& measure)
{
    ApplyOrnament(measure, kTieWhereContinued);
}

bool CMidiTremolo::ActsOn(const CChunk& head) const
{
    return IsHighestHead(head);
}

std::vector<SMidiPlayedNote> CMidiTremolo::Perform(const SMidiPlayedNote& note, int ticksPerQuarter) const
{
    const CArticulationSet* record = GetRecord();
    if (record == nullptr)
        return { note };
    // A stroke count beyond the mark's would make steps of a fraction of a
    // tick (and endless repeats); it counts as the largest.
    const int strokes = std::clamp(static_cast<int>((*record)[CArticulationSet::kTremolo]), 0, kTremoloMaxStrokes);
    const double step = std::ldexp(static_cast<double>(ticksPerQuarter), -strokes);
    if (!(step > 0.0 && step < note.length))
        return { note };
    const int length = static_cast<int>(step - step / 3.0 + 0.5);
    std::vector<SMidiPlayedNote> played{ note };
    played.front().length = length;
    const double last = static_cast<double>(note.time) + note.length - step;
    for (double at = note.time + step; at <= last; at += step) {
        SMidiPlayedNote repeat = note;
        repeat.time = static_cast<int>(at + 0.5);
        repeat.length = length;
        played.push_back(repeat);
    }
    // Without a repeat the note would only be cut short: it plays plain.
    if (played.size() < 2)
        return { note };
    return played;
}

} // namespace ov
