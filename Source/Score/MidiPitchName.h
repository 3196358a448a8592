#pragma once

// The names of MIDI pitches as the MIDI model's lists and the instrument
// tables show them: a letter with "#" for the five black keys, and for a
// pitch the octave after a hyphen (pitch 60 is "C-5"). Pitches outside 0 to
// 127 are clamped. Any thread.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

// Octave, letter index (0 C .. 6 B) and sharp flag.
void SplitMidiPitch(int pitch, int& octave, int& letter, bool& sharp);
// "%c%s-%d": "F#-3" for 42.
CString GetMidiPitchName(int pitch);
// The letter and sharp alone: "C#" for 61.
CString GetMidiPitchClassName(int pitch);

} // namespace ov
