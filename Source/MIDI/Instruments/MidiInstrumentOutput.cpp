// CMidiInstrument: what it sends to its output and takes from the port
// set-up's channel slot.

#include "MIDI/Instruments/MidiInstrument.h"

#include "MIDI/Instruments/InstrumentOutput.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

constexpr BYTE kOutputControlStatus = 0xB0;
constexpr BYTE kOutputProgramStatus = 0xC0;
constexpr int kOutputPan = 10;
constexpr int kOutputVolume = 7;
constexpr int kOutputSustain = 64;
constexpr int kOutputResetControllers = 121;
constexpr int kOutputAllNotesOff = 123;
// Engine codes of a device-channel's filter byte and transposition.
constexpr DWORD kOutputSlotStateCode = 129;
constexpr DWORD kOutputTranspositionCode = 130;
// Bits of the filter byte.
constexpr DWORD kOutputStatePanSet = 4;
constexpr DWORD kOutputStateVolumeSet = 2;
constexpr DWORD kOutputStateMuted = 128;
// Device slots below 128 name an output; 128 and up are engine codes.
constexpr DWORD kOutputSlotCount = 128;

// MIDI data bytes have seven bits; clamping keeps a stray value out of the neighbouring fields of
// the packed message: 200 becomes 127 and -5 becomes 0.
DWORD OutputDataByte(int value)
{
    return static_cast<DWORD>(std::clamp(value, 0, 127));
}

} // namespace

// The device goes in the top byte, then the second data byte, the first, and status with channel
// lowest. Device 1, channel 2, controller 7, value 100 gives 0x016407B2. On false the message is
// left untouched.
bool CMidiInstrument::PackChannelMessage(BYTE status, int data1, int data2, DWORD& message) const
{
    if (m_device >= kOutputSlotCount)
        return false;
    message = (m_device << 24) | status | GetOutputChannel() | OutputDataByte(data1) << 8 | OutputDataByte(data2) << 16;
    return true;
}

// Without an output, or on a device slot that names no output, the controller is silently dropped;
// AllNotesOff and SustainOff rely on this too.
void CMidiInstrument::SendController(int controller, int value) const
{
    IInstrumentOutput* output = GetInstrumentOutput();
    DWORD message = 0;
    if (output != nullptr && PackChannelMessage(kOutputControlStatus, controller, value, message))
        output->SendNow(message);
}

// Pan set and muted, with no volume set, gives 4 + 128 = 132.
DWORD CMidiInstrument::GetStateByte() const
{
    return (m_bPanSet ? kOutputStatePanSet : 0) | (m_bVolumeSet ? kOutputStateVolumeSet : 0) | (IsMuted() ? kOutputStateMuted : 0);
}

void CMidiInstrument::SendSetup()
{
    IInstrumentOutput* output = GetInstrumentOutput();
    DWORD message = 0;
    // The program message is packed first because packing also checks the device: when it fails,
    // none of the set-up goes out.
    if (output == nullptr || !PackChannelMessage(kOutputProgramStatus, GetCurrentProgram(), 0, message))
        return;
    // The reset precedes pan and volume, so whatever it clears, the values sent after it stand.
    SendController(kOutputResetControllers, 0);
    output->SendNow(message);
    output->SendEngineMessage(PackChannelCode(kOutputTranspositionCode, m_device, GetOutputChannel(),
                                              static_cast<DWORD>(GetTransposition())));
    SendController(kOutputPan, m_pan);
    SendController(kOutputVolume, m_volume);
    SendState();
}

void CMidiInstrument::SendState()
{
    IInstrumentOutput* output = GetInstrumentOutput();
    // Engine messages bypass PackChannelMessage, so the device range is checked here separately.
    if (output != nullptr && m_device < kOutputSlotCount)
        output->SendEngineMessage(PackChannelCode(kOutputSlotStateCode, m_device, GetOutputChannel(), GetStateByte()));
}

void CMidiInstrument::AllNotesOff()
{
    SendController(kOutputAllNotesOff, 0);
}

void CMidiInstrument::SustainOff()
{
    SendController(kOutputSustain, 0);
}

// The reverse of SendSetup: the slot's values overwrite the instrument's members. Without an
// output or a slot state, everything stays as it was.
void CMidiInstrument::SyncFromPortSetup()
{
    IInstrumentOutput* output = GetInstrumentOutput();
    SOutputSlotState slot;
    if (output == nullptr || !output->GetSlotState(static_cast<int>(m_device), GetOutputChannel(), slot))
        return;
    m_currentProgram = static_cast<BYTE>(slot.program);
    m_pan = slot.pan;
    m_volume = slot.volume;
    const TInstrumentTemplate* row = m_pStaff != nullptr ? m_pStaff->GetTemplate() : nullptr;
    // A slot value equal to the template's is stored as the sentinel, so the instrument keeps
    // following its template: with a template transposition of -2, a slot of -2 stores the
    // sentinel, while 0 is stored as 0.
    m_transposition =
        row != nullptr && row->transposition == slot.transposition ? kTemplateTransposition : slot.transposition;
}

} // namespace ov
