#pragma once

// The lengths the bar fitting counts with: ticks of duration codes (43008
// per quarter note; code 2 whole, 3 half, 4 quarter, 5 eighth, ...) and
// the tolerance within which two lengths are one, as the score's own
// timing check counts them.

#include "Recognition/bars/BarTable.h"

#include <algorithm>
#include <cstdlib>

namespace ov {
namespace bar_ticks {

constexpr int kQuarterTicks = 43008;
constexpr int kQuarterCode = 4;
constexpr int kEighthCode = 5;
constexpr int kShortestCode = 9;
constexpr int kTolerance = 5;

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

inline int VoiceEnd(const SBarVoice& voice)
{
    int end = 0;
    for (const SBarEvent& event : voice.events)
        end = std::max(end, event.onset + event.ticks);
    return end;
}

} // namespace bar_ticks
} // namespace ov
