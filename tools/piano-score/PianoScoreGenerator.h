#pragma once

// A two-staff piano part built in code: treble and bass staves joined by a
// brace, a treble and a bass clef and 4/4 at the start. Every measure is
// visible and holds real music:
// - the upper staff a run of eight eighths, beamed in fours, with a slur
//   over the first four;
// - the lower staff four quarter chords; the last chord of every even
//   measure (counted from 0) is tied across the barline to the first of the
//   next, and every fourth measure ends in a triplet of beamed eighths
//   instead of its last chord;
// - every five measures (a line of the default page) a hairpin under the
//   upper staff's notes over the second and third measures (a crescendo and
//   a decrescendo by turns) and a pedal line with notches under the lower
//   staff over the first four, placed as the editor places them.
// Columns of 12000 layout units put five measures on a line and six lines
// on a default page: 3,300 measures make 110 pages.

namespace ov {

class CPart;
class CScore;

namespace sample {

constexpr int kPianoColumnWidth = 12000;
constexpr int kPianoMeasuresFor110Pages = 3300;
constexpr int kPianoMeasuresPerLine = 5;
// Staff flags: brace member, first (upper) and last (lower) of the brace.
constexpr unsigned kPianoUpperFlags = 7 | 0x100 | 0x200;
constexpr unsigned kPianoLowerFlags = 7 | 0x100 | 0x400;
constexpr int kPianoBassClef = 2;

// Appends the piano part of the number of measures to the score (ids from
// the score's document, or from the part's own counter without one) and
// answers it; none when the score refuses the part. With more than one
// piano the part holds that many pairs of staves, each filled alike.
CPart* BuildPianoPart(CScore& score, int measures, int pianos = 1);

} // namespace sample
} // namespace ov
