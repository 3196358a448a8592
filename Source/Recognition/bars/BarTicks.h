#pragma once

// The lengths the bar fitting counts with: ticks of the score's duration
// codes (DurationCode.h) and the tolerance within which two lengths are
// one, as the score's own timing check counts them.

#include "Recognition/bars/BarTable.h"
#include "Score/Chunks/Durations/DurationCode.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {
namespace bar_ticks {

constexpr int kTolerance = 5;
// The readings a search of longer readings follows before it gives up and
// changes nothing: a bar that many readings fit tells no one of them.
constexpr int kMostReadings = 1 << 16;

inline bool SameLength(int a, int b)
{
    return std::abs(a - b) < kTolerance;
}

// The played length of a duration code with dots, each dot adding half of
// the addition before it; 0 for a code out of range.
inline int TicksOf(int code, int dots)
{
    if (code < kDurationDoubleWhole || code > kDuration128th)
        return 0;
    return DurationCodeTicks(code, dots);
}

// Whether the event is a filled note hanging from a beam that a beam read
// over a longer note may have made look shorter.
inline bool MayBeReadLonger(const SBarEvent& event)
{
    return !event.rest && !event.tuplet && !event.wholeBarRest && event.beam >= 0 && event.ticks > 0
           && event.code > kDurationQuarter;
}

// The lengths the event may take: as read first, then, for a note that may
// be read longer, each duration longer up to a quarter.
inline std::vector<int> ReadableLengths(const SBarEvent& event)
{
    std::vector<int> lengths{event.ticks};
    for (int code = event.code - 1; MayBeReadLonger(event) && code >= kDurationQuarter; --code)
        lengths.push_back(TicksOf(code, event.dots));
    return lengths;
}

inline int VoiceEnd(const SBarVoice& voice)
{
    int end = 0;
    for (const SBarEvent& event : voice.events)
        end = std::max(end, event.onset + event.ticks);
    return end;
}

} // namespace bar_ticks
} // namespace ov
