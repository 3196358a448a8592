#pragma once

// Note values as beat units of tempo indications: 1 breve, 2 whole, 3 half,
// 4 quarter, 5 eighth ... 9 hundred-twenty-eighth.

namespace ov {

// The length of a beat unit with its dots in 1/0x4000 quarter notes: 0x4000
// for a quarter (and for unit 0 or below), 0x4000 >> (unit - 4) for units
// from 5 (the shift taken modulo 32), then each dot adds half the previous
// term (truncated). Defined for every value, so units read from a file need
// no further check.
int BeatLength(int unit, int dots);

} // namespace ov
