/*
 * Reduces a MIDI pitch modulo 12 to a note name spelled with sharps only, so pitch 61 gives "C#".
 */
#include "Score/PageLayout/Drawing/PitchClassName.h"

namespace ov {

CString GetPitchClassName(int pitch)
{
    static constexpr const char* kPitchClassNames[] = { "C", "C#", "D", "D#", "E", "F",
                                                        "F#", "G", "G#", "A", "A#", "B" };
    if (pitch < 0 || pitch > 127)
        return CString();
    return CString(kPitchClassNames[pitch % 12]);
}

} // namespace ov
