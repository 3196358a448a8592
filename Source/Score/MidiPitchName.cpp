/*
 * Splits a clamped pitch into octave, letter and sharp by arithmetic; both name functions format
 * that result.
 */
#include "Score/MidiPitchName.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kLastPitch = 127;
constexpr char kLetters[] = "CDEFGAB";

} // namespace

void SplitMidiPitch(int pitch, int& octave, int& letter, bool& sharp)
{
    pitch = std::clamp(pitch, 0, kLastPitch);
    octave = pitch / 12;
    int step = pitch % 12;
    // Skips the slot between E and F, which has no black key, so even steps are naturals and odd
    // ones sharps: pitch 66 gives step 6, then 7, hence letter 3 (F), sharp.
    if (step > 4)
        ++step;
    letter = step / 2;
    sharp = (step % 2) != 0;
}

CString GetMidiPitchName(int pitch)
{
    int octave = 0;
    int letter = 0;
    bool sharp = false;
    SplitMidiPitch(pitch, octave, letter, sharp);
    CString name;
    name.Format("%c%s-%d", kLetters[letter], sharp ? "#" : "", octave);
    return name;
}

CString GetMidiPitchClassName(int pitch)
{
    int octave = 0;
    int letter = 0;
    bool sharp = false;
    SplitMidiPitch(pitch, octave, letter, sharp);
    CString name;
    name.Format("%c%s", kLetters[letter], sharp ? "#" : "");
    return name;
}

} // namespace ov
