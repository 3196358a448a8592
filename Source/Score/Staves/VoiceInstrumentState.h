#pragma once

// What a score file keeps of one staff voice's own instrument: output,
// lock, transposition, program, mix and channel sharing. A voice without an
// instrument of its own has the state of a new instrument, marked absent.
// The two calls read and set the MIDI model's instrument, so they are kept
// beside it (MIDI/Instruments/VoiceInstrumentState.cpp); the score model,
// which holds the state in its operations, names the instrument only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiInstrument;

struct SVoiceInstrumentState {
    bool present = false;
    DWORD device = 0;
    BYTE channel = 0;
    bool locked = false;
    int transposition = 0;
    BYTE program = 0;
    int pan = 0;
    bool panSet = false;
    int volume = 0;
    bool volumeSet = false;
    bool mute = false;
    bool solo = false;

    // The instrument's state; a new instrument's, marked absent, for none.
    static SVoiceInstrumentState Of(const CMidiInstrument* instrument);
    // Sets the instrument as the state says, as a file read does.
    void ApplyTo(CMidiInstrument& instrument) const;
};

} // namespace ov
