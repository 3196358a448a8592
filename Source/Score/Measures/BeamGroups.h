#pragma once

// The beaming-group table of automatic beaming: how many beat units (the
// time signature's denominator note) one automatic beam group spans.

namespace ov {

// 2/4, 3/4 and 4/4 beam by the beat, 6/4 by three beats, 3/8, 6/8, 9/8 and
// 12/8 by the dotted quarter, 4/8 and 8/8 by the quarter; otherwise a half
// over a /2, two beats over a /4, three over a /8 and two over any other
// denominator.
int GetBeamGroupBeats(int numerator, int denominator);

} // namespace ov
