// SVoiceInstrumentState: reading and setting the voice's instrument.

#include "Score/Staves/VoiceInstrumentState.h"

#include "MIDI/Instruments/MidiInstrument.h"

namespace ov {

// For a null instrument the values come from a freshly constructed one, so the state is fully
// defined and applying it resets an instrument to those defaults.
SVoiceInstrumentState SVoiceInstrumentState::Of(const CMidiInstrument* instrument)
{
    const CMidiInstrument fresh;
    const CMidiInstrument& from = instrument != nullptr ? *instrument : fresh;
    SVoiceInstrumentState state;
    state.present = instrument != nullptr;
    state.device = from.GetDevice();
    state.channel = from.GetChannel();
    state.locked = from.IsLocked();
    // Transposition and program are the instrument's own values, not resolved through the
    // template, so the sentinels survive the round trip through ApplyTo.
    state.transposition = from.GetOwnTransposition();
    state.program = from.GetOwnProgram();
    state.pan = from.GetPan();
    state.panSet = from.IsPanSet();
    state.volume = from.GetVolume();
    state.volumeSet = from.IsVolumeSet();
    state.mute = from.IsMuted();
    state.solo = from.IsSolo();
    return state;
}

// The present flag is not consulted; RestoreVoiceInstrument acts on it beforehand.
void SVoiceInstrumentState::ApplyTo(CMidiInstrument& instrument) const
{
    instrument.SetDevice(device);
    instrument.SetChannel(channel);
    instrument.SetLocked(locked);
    instrument.SetOwnTransposition(transposition);
    instrument.SetProgram(program);
    // Value and set flag travel together, so a volume or pan that was not set stays so.
    instrument.RestorePan(pan, panSet);
    instrument.RestoreVolume(volume, volumeSet);
    instrument.SetMute(mute);
    instrument.SetSolo(solo);
}

} // namespace ov
