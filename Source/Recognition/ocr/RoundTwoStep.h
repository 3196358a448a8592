#pragma once

// The program's own rounding of a double to an integer, shared by the glyph
// views, the glyph features and the line statistics of text recognition.

namespace ov {

// The integer part of x, raised by one when the tenths digit carried up from
// the hundredths exceeds 5 (2.55 gives 2, 2.56 gives 3); negative values are
// truncated toward zero. Values beyond the int range give its ends; not a
// number gives 0.
int RoundTwoStep(double x);

} // namespace ov
