#pragma once

// The name of a MIDI pitch's pitch class, as tablature tuning labels show
// it: the letter, with "#" for the five black keys, no octave.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

// "C", "C#", "D" ... "B"; empty for a pitch outside 0..127.
CString GetPitchClassName(int pitch);

} // namespace ov
