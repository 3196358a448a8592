#include "MIDI/MidiModelPlayback.h"

namespace ov {

IMidiModelPlayback*& GetMidiModelPlayback()
{
    static IMidiModelPlayback* playback = nullptr;
    return playback;
}

} // namespace ov
