#pragma once

// The MIDI port objects over RtMidi, on the ALSA sequencer. Where the
// machine has no sequencer the library cannot make its objects: the
// creators then give null.

#include "MIDI/Timer/MidiPorts.h"

#include <memory>
#include <string>

namespace ov {

// The output object with the client name, or null when the library cannot
// make one (logged).
std::unique_ptr<IMidiOutputPort> CreateRtMidiOutputPort(const std::string& clientName);

// The input object with the client name and a queue of queueLimit
// messages, or null when the library cannot make one (logged). It hands on
// system real-time messages (clock, active sensing) but not system
// exclusive ones.
std::unique_ptr<IMidiInputPort> CreateRtMidiInputPort(const std::string& clientName, unsigned int queueLimit);

} // namespace ov
