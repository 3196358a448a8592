#pragma once

// Clefs, time-signature numbers and the common and cut time signs as a hand
// with a felt pen writes them: strokes of one weight with round ends through
// points that the hand places a little off where a font would, in other
// proportions than an engraver's (wider or narrower, leaning, heavier or
// lighter strokes). Paths in staff spaces, y downward, the stroke outlines
// filled (a shape drawn at spacing s is its path scaled by s).
//
// Two hands draw them, each with its own way of forming the signs; one of
// them is kept for the held-out samples and for measuring, which no training
// page draws (kHeldOutHand).

#include <cstdint>

class QPainterPath;

namespace ov::samples {

class CSampleRandom;

constexpr int kHandCount = 2;
constexpr int kHeldOutHand = 0;

// How one writer's signs look, drawn from the seed: which hand, the pen's
// weight (0.12 to 0.34 of a space), the signs' width against their height
// (0.8 to 1.25), the lean (-8 to 14 degrees) and how far each point strays
// (up to 0.08 of a space).
struct SHandStyle {
    int hand = 0;
    double weight = 0.22;
    double width = 1.0;
    double lean = 0.0;
    double stray = 0.04;
    std::uint32_t seed = 1;
};

// A style of the hand with the rest drawn from the random source.
SHandStyle RandomHandStyle(int hand, CSampleRandom& random);

// Clef kinds as the score gives them (1 treble, 2 bass, 4 C clef); the
// origin is the left end on the clef's line (the G line, the F line, the C
// line). An empty path for another kind.
QPainterPath HandDrawnClef(int kind, const SHandStyle& style);

// One number of a time signature (each of its digits side by side), two
// spaces high, its top at y = 0 and centred on x = 0.
QPainterPath HandDrawnTimeNumber(int number, const SHandStyle& style);

// Common time (or cut time with its stroke), centred on the origin, about
// two spaces high.
QPainterPath HandDrawnTimeSign(bool cut, const SHandStyle& style);

} // namespace ov::samples
