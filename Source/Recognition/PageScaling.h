#pragma once

// The scale at which recognition reads a page: its staff lines measured on
// the black-and-white page, and the page scaled (its resolution with it)
// where they lie too close together or too far apart for the lengths the
// recogniser works with, whatever resolution the page states. Any thread,
// one page at a time.

namespace ov {

struct ImageRecord;

// Staff lines closer than this many pixels are too small to read.
constexpr int kLeastReadableSpacing = 6;

// The factor by which to scale the page so that its staves lie where
// recognition reads them; 1 when they do already, when none was measured,
// or when they are too small to read.
double ReadingScale(const ImageRecord* bilevel);

// Scales the held grey or black-and-white record in place by the factor,
// its dots per inch with it (smoothly: a black-and-white page through grey
// and back at half grey). False when it is neither or memory runs out.
bool ScalePageRecord(ImageRecord** page, double factor);

} // namespace ov
