#pragma once

// The positions of an event walk as comparable rows: the model-wide track
// number of the event (-1 for a system marker) and the performance tick.

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiFlatIterator.h"
#include "MIDI/Playback/MidiTrackIterator.h"

#include <ostream>
#include <tuple>
#include <vector>

namespace ov::test {

struct WalkStep {
    int track; // -1: a system marker
    LONG time;

    bool operator==(const WalkStep& other) const { return std::tie(track, time) == std::tie(other.track, other.time); }
};

inline std::ostream& operator<<(std::ostream& out, const WalkStep& step)
{
    return out << (step.track < 0 ? "marker" : "track ") << (step.track < 0 ? "" : std::to_string(step.track)) << "@"
               << step.time;
}

inline WalkStep StepOf(const TMidiEventPos& position, LONG time)
{
    if (position.event == nullptr)
        return { -1, time };
    return { position.event->GetTrack()->GetSortIndex(), time };
}

// Every remaining position of the walk (at most limit of them).
inline std::vector<WalkStep> Walk(CMidiFlatIterator& walk, int limit = 1000)
{
    std::vector<WalkStep> steps;
    while (static_cast<int>(steps.size()) < limit && walk.Next())
        steps.push_back(StepOf(walk.GetPosition(), walk.GetCurrentTime()));
    return steps;
}

inline std::vector<WalkStep> Walk(CMidiTrackIterator& walk, int limit = 1000)
{
    std::vector<WalkStep> steps;
    while (static_cast<int>(steps.size()) < limit && walk.Next())
        steps.push_back(StepOf(walk.GetPosition(), walk.GetCurrentTime()));
    return steps;
}

} // namespace ov::test
