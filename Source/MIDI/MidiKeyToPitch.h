#pragma once

// MidiKeyToPitch: the written pitch of a MIDI key as C major spells it,
// black keys as the sharp of the white key below.

namespace ov {

struct SMidiKeyPitch
{
    int step = 0;       // 0 C to 6 B
    int alteration = 0; // 0, or 1 on a black key
    int octave = 0;     // key / 12: middle C (60) lies in octave 5
};

// Keys below 0 count as 0.
SMidiKeyPitch MidiKeyToPitch(int key);

} // namespace ov
