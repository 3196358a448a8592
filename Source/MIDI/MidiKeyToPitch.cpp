// MidiKeyToPitch: step and alteration of each key of an octave.

#include "MIDI/MidiKeyToPitch.h"

namespace ov {

SMidiKeyPitch MidiKeyToPitch(int key)
{
    static constexpr int kSteps[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    static constexpr int kAlterations[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    const int safe = key < 0 ? 0 : key;
    SMidiKeyPitch pitch;
    pitch.step = kSteps[safe % 12];
    pitch.alteration = kAlterations[safe % 12];
    pitch.octave = safe / 12;
    return pitch;
}

} // namespace ov
