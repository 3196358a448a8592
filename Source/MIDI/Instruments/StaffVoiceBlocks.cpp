// CStaff: the blocks of the 'staf' record that keep its four voices'
// instrument settings. Kept beside the instrument: the score model knows it
// by name only.

#include "Score/Staves/Staff.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Format/ENFValues.h"

namespace ov {

namespace {

constexpr WORD kFirstVersionWithVoiceMix = 527;
constexpr WORD kFirstVersionWithMixPresence = 530;

// Presence bits of the volume and pan of a voice block.
constexpr BYTE kStaffVolumePresent = 1;
constexpr BYTE kStaffPanPresent = 2;

// A voice block into the voice's instrument; the sentinels (program 255,
// transposition 100) leave the instrument following its template.
void ReadStaffVoice(CENFReader& reader, CMidiInstrument& instrument)
{
    const WORD version = reader.GetVersion();
    instrument.SetDevice(ReadEnfU32(reader));
    instrument.SetChannel(ReadEnfU8(reader));
    instrument.SetLocked(ReadEnfU8(reader) != 0);
    const int transposition = ReadEnfI32(reader);
    if (transposition != CMidiInstrument::kTemplateTransposition)
        instrument.SetOwnTransposition(transposition);
    const BYTE program = ReadEnfU8(reader);
    if (program != CMidiInstrument::kTemplateProgram)
        instrument.SetProgram(program);
    if (version < kFirstVersionWithVoiceMix)
        return;
    if (version >= kFirstVersionWithMixPresence) {
        const BYTE presence = ReadEnfU8(reader);
        if ((presence & kStaffVolumePresent) != 0)
            instrument.RestoreVolume(ReadEnfU8(reader), true);
        if ((presence & kStaffPanPresent) != 0)
            instrument.RestorePan(ReadEnfU8(reader), true);
    } else {
        instrument.RestoreVolume(ReadEnfU8(reader), true);
        instrument.RestorePan(ReadEnfU8(reader), true);
    }
    instrument.SetMute(ReadEnfU8(reader) != 0);
    instrument.SetSolo(ReadEnfU8(reader) != 0);
}

void WriteStaffVoice(CENFWriter& writer, const CMidiInstrument& instrument)
{
    WriteEnfU32(writer, instrument.GetDevice());
    WriteEnfU8(writer, instrument.GetChannel());
    WriteEnfU8(writer, instrument.IsLocked() ? 1 : 0);
    WriteEnfI32(writer, instrument.GetOwnTransposition());
    WriteEnfU8(writer, instrument.GetOwnProgram());
    const BYTE presence =
        (instrument.IsVolumeSet() ? kStaffVolumePresent : 0) | (instrument.IsPanSet() ? kStaffPanPresent : 0);
    WriteEnfU8(writer, presence);
    if ((presence & kStaffVolumePresent) != 0)
        WriteEnfU8(writer, static_cast<BYTE>(instrument.GetVolume()));
    if ((presence & kStaffPanPresent) != 0)
        WriteEnfU8(writer, static_cast<BYTE>(instrument.GetPan()));
    WriteEnfU8(writer, instrument.IsMuted() ? 1 : 0);
    WriteEnfU8(writer, instrument.IsSolo() ? 1 : 0);
}

} // namespace

void CStaff::ReadVoiceBlocks(CENFReader& reader)
{
    // The staff reaches no document yet: its own instruments take the
    // blocks, and join the document's list once the score has one.
    for (int voice = 0; voice < kVoiceCount; ++voice)
        ReadStaffVoice(reader, *MakeVoiceInstrument(voice, nullptr));
}

void CStaff::WriteVoiceBlocks(CENFWriter& writer) const
{
    const CMidiInstrument defaults;
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        const CMidiInstrument* instrument = GetRecordInstrument(voice);
        WriteStaffVoice(writer, instrument != nullptr ? *instrument : defaults);
    }
}

} // namespace ov
