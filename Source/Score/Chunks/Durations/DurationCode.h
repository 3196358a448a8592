#pragma once

// The duration codes the score keeps in its notes and rests, and the
// played length of each: code 1 the double whole note, each code after it
// half as long as the one before, to code 9 the hundred-twenty-eighth.
// Lengths are in ticks, 43008 per quarter note. The recognition reads its
// notes and rests into these codes and counts its bars in these ticks.

namespace ov {

// Unscoped over int: the chunks, the score builder's calls and the tables
// of the recognition keep a code as an int and take these without casts.
enum EDurationCode : int {
    kDurationDoubleWhole = 1,
    kDurationWhole,
    kDurationHalf,
    kDurationQuarter,
    kDurationEighth,
    kDurationSixteenth,
    kDurationThirtySecond,
    kDurationSixtyFourth,
    kDuration128th,
};

// Ticks of a quarter note.
constexpr int kDurationQuarterTicks = 43008;
// Ticks of the double whole note; code c lasts this shifted right by c - 1.
constexpr int kDurationDoubleWholeTicks = 8 * kDurationQuarterTicks;

// The length with its dots: each dot adds half of the addition before it,
// halved as integers.
long long AddDurationDots(long long length, int dots);
// The played length of a code from 1 to 9 with its dots.
int DurationCodeTicks(int code, int dots);

} // namespace ov
