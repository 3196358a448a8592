#pragma once

// The lengths the bar fitting counts with: ticks of duration codes (43008
// per quarter note; code 2 whole, 3 half, 4 quarter, 5 eighth, ...) and
// the tolerance within which two lengths are one, as the score's own
// timing check counts them.

#include "Recognition/bars/BarTable.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {
namespace bar_ticks {

constexpr int kQuarterTicks = 43008;
constexpr int kQuarterCode = 4;
constexpr int kEighthCode = 5;
constexpr int kShortestCode = 9;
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
    if (code < 1 || code > kShortestCode)
        return 0;
    long long ticks = code <= kQuarterCode ? static_cast<long long>(kQuarterTicks) << (kQuarterCode - code)
                                           : kQuarterTicks >> (code - kQuarterCode);
    long long addition = ticks;
    for (int dot = 0; dot < dots; ++dot) {
        addition /= 2;
        ticks += addition;
    }
    return static_cast<int>(ticks);
}

// Whether the event is a filled note hanging from a beam that a beam read
// over a longer note may have made look shorter.
inline bool MayBeReadLonger(const SBarEvent& event)
{
    return !event.rest && !event.tuplet && !event.wholeBarRest && event.beam >= 0 && event.ticks > 0
           && event.code > kQuarterCode;
}

// The lengths the event may take: as read first, then, for a note that may
// be read longer, each duration longer up to a quarter.
inline std::vector<int> ReadableLengths(const SBarEvent& event)
{
    std::vector<int> lengths{event.ticks};
    for (int code = event.code - 1; MayBeReadLonger(event) && code >= kQuarterCode; --code)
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
