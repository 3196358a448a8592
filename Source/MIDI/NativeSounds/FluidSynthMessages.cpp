/*
 * Checks a short MIDI message against the length its status byte calls for, then copies its data
 * bytes into the fields of a FluidSynth event. FillFluidMidiEvent relies on MidiMessageLength for
 * that check, so it reads no data byte that the caller didn't pass.
 */
#include "MIDI/NativeSounds/FluidSynthMessages.h"

namespace ov {

namespace {

constexpr BYTE kNoteOff = 0x80;
constexpr BYTE kNoteOn = 0x90;
constexpr BYTE kKeyPressure = 0xA0;
constexpr BYTE kControlChange = 0xB0;
constexpr BYTE kProgramChange = 0xC0;
constexpr BYTE kChannelPressure = 0xD0;
constexpr BYTE kPitchBend = 0xE0;
constexpr BYTE kLastSystemCommon = 0xF7;
constexpr BYTE kUndefinedRealTime = 0xFD;

} // namespace

int MidiMessageLength(BYTE status)
{
    if (status >= 0x80 && status <= 0xBF)
        return 3;
    if (status >= 0xC0 && status <= 0xDF)
        return 2;
    if (status >= 0xE0 && status <= 0xEF)
        return 3;
    switch (status) {
    case 0xF2:
        return 3;
    case 0xF1:
    case 0xF3:
        return 2;
    default:
        return status >= 0xF6 ? 1 : 0;
    }
}

bool FillFluidMidiEvent(fluid_midi_event_t* event, const BYTE* bytes, int length)
{
    // A data byte or 0xF0 in front has length 0, which no length of 1 or more can match.
    if (event == nullptr || bytes == nullptr || length < 1 || length != MidiMessageLength(bytes[0]))
        return false;
    const BYTE status = bytes[0];
    // For a channel message the status splits in two: 0x93 gives type 0x90 and channel 3.
    const BYTE type = status & 0xF0;
    fluid_midi_event_set_type(event, type);
    fluid_midi_event_set_channel(event, status & 0x0F);
    switch (type) {
    case kNoteOff:
    case kNoteOn:
        fluid_midi_event_set_key(event, bytes[1]);
        fluid_midi_event_set_velocity(event, bytes[2]);
        return true;
    case kKeyPressure:
        fluid_midi_event_set_key(event, bytes[1]);
        fluid_midi_event_set_value(event, bytes[2]);
        return true;
    case kControlChange:
        fluid_midi_event_set_control(event, bytes[1]);
        fluid_midi_event_set_value(event, bytes[2]);
        return true;
    case kProgramChange:
    case kChannelPressure:
        // Both messages carry a single data byte, and the library reads it from the same event
        // field.
        fluid_midi_event_set_program(event, bytes[1]);
        return true;
    case kPitchBend:
        // The low seven bits come first: bytes 0 and 64 give 8192, the centre of the 14-bit range.
        fluid_midi_event_set_pitch(event, bytes[1] + 128 * bytes[2]);
        return true;
    default:
        if (status <= kLastSystemCommon || status == kUndefinedRealTime)
            return false;
        fluid_midi_event_set_type(event, status);
        return true;
    }
}

} // namespace ov
