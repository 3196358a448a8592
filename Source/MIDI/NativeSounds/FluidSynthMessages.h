#pragma once

// Turning the bytes of one short MIDI message into the synthesizer
// library's MIDI event.

#include "Mac/MacMFC/WinTypes.h"

#include <fluidsynth.h>

namespace ov {

// The bytes a message of the status takes: 3 for note, key-pressure,
// controller and pitch-bend messages and song position, 2 for program and
// channel pressure, time code and song select, 1 for the real-time
// statuses 0xF6-0xFF; 0 for anything that cannot be sent alone (a data
// byte, system exclusive, the undefined 0xF4 and 0xF5).
int MidiMessageLength(BYTE status);

// Fills the event from the message bytes: false, and the event not to be
// sent, when the length is not the status's or the status is a system
// common one (0xF0-0xF7) or the undefined 0xFD. Real-time statuses become
// the event's whole type with no further fields.
bool FillFluidMidiEvent(fluid_midi_event_t* event, const BYTE* bytes, int length);

} // namespace ov
