/*
 * Ramps note velocities in a straight line over time between the two velocities of the dynamic
 * span. Apply handles one measure per call, but the line runs over all members, so notes in
 * different measures fall on the same ramp.
 */
#include "MIDI/NoteGroups/MidiCrescendo.h"

#include "MIDI/Events/MidiNote.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"

#include <algorithm>

namespace ov {

void CMidiCrescendo::Apply(CMidiMeasure& measure)
{
    const auto* span = GetScorePartner<CDynamicCommonChunkData>();
    const std::vector<CMidiTrackEvent*>& members = GetMembers();
    if (span == nullptr || members.empty())
        return;
    const long long begin = span->GetBeginVelocity();
    const long long end = span->GetEndVelocity();
    if (begin == end)
        return;
    const long long first = members.front()->GetAbsoluteTime();
    const long long last = members.back()->GetAbsoluteTime();
    // The loop walks a copy, so a change to the member list while velocities are stored cannot
    // invalidate it.
    const std::vector<CMidiTrackEvent*> held = members;
    for (CMidiTrackEvent* member : held) {
        auto* note = dynamic_cast<CMidiNote*>(member);
        if (note == nullptr || note->GetMeasure() != &measure || !AppliesTo(*note))
            continue;
        long long velocity = begin;
        // From 40 to 80 over 960 ticks, a note 240 ticks in gets 40 + 240 * 40 / 960 = 50. With
        // all onsets equal the division is skipped and begin is used.
        if (last > first)
            velocity = begin + (note->GetAbsoluteTime() - first) * (end - begin) / (last - first);
        const int stored = static_cast<int>(std::clamp<long long>(velocity, 0, 127));
        note->StoreVelocities(stored, stored, false);
        note->StoreReleaseVelocities(stored, stored, false);
    }
}

} // namespace ov
