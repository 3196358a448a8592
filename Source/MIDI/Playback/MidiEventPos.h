#pragma once

// TMidiEventPos: one position of a walk over a track's events, also the
// player's record of a sent event. A position with an event and no measure
// plays the event where it stands; with a measure as well it plays the
// event in that measure's system (the measure repeats an earlier one); a
// measure without an event is a system marker, set where the play order
// jumps.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiMeasure;
class CMidiPart;
class CMidiTrackEvent;

struct TMidiEventPos {
    CMidiMeasure* measure = nullptr;
    CMidiTrackEvent* event = nullptr;
    // The next packed message of the event to send: 1 forward, -1
    // backward when the position is reached.
    int messageIndex = 0;

    bool IsMarker() const { return event == nullptr && measure != nullptr; }
    bool IsEmpty() const { return event == nullptr && measure == nullptr; }
    // Model ticks: the start of the measure's system plus the event's time
    // (0 for a marker) when a measure is set, else the event's absolute
    // time; 0 for an empty position.
    LONG GetTime() const;
    // The part of the measure's track, else of the event's track.
    CMidiPart* GetPart() const;
};

} // namespace ov
