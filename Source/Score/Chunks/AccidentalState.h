#pragma once

// The accidental state in force at a place of a staff: 11 octaves of 7 note
// letters, indexed octave x 7 + letter (C = 0 .. B = 6), each a signed
// alteration (0 natural, -1 flat, -2 double flat, 1 sharp, 2 double sharp).
// A byte holds each: every column keeps the state before and after it, and
// the pitch context of a long staff walks tens of thousands of columns.

#include <array>

namespace ov {

constexpr int kAccidentalOctaves = 11;
constexpr int kAccidentalLetters = 7;
using AccidentalState = std::array<signed char, kAccidentalOctaves * kAccidentalLetters>;

} // namespace ov
