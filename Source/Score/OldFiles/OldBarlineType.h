#pragma once

// The barline type of a barline code byte (0x80 + n) as old score files
// store it; the page recogniser describes its measure columns with the same
// codes.

namespace ov {

// 131 and 146 give 2; 132, 133 and 142 give 3; 134, 136 and 143 give 4;
// 135, 137 and 144 give 5; 138 to 140 and 145 give 6; every other code 1.
int OldBarlineType(int code);

} // namespace ov
