/*
 * Finds the pitch span of a whole track by refreshing the range of each measure and merging the
 * results.
 */
#include "MIDI/Views/MidiPitchRange.h"

#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>

namespace ov {

bool TrackPitchRange(const CMidiTrack& track, int& lowest, int& highest)
{
    lowest = -1;
    highest = -1;
    for (CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        measure->UpdatePitchRange();
        // A negative lowest pitch cannot become the minimum; ranges 60 to 64 and 55 to 62 merge to
        // 55 to 64.
        if (measure->GetLowestPitch() >= 0 && (lowest < 0 || measure->GetLowestPitch() < lowest))
            lowest = measure->GetLowestPitch();
        highest = std::max(highest, measure->GetHighestPitch());
    }
    return lowest >= 0;
}

} // namespace ov
