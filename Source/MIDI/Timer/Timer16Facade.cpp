/*
 * Packs codes and their operands into 32-bit messages and passes buffer and message calls on to
 * the engine. In the four code packers the code takes the top byte, and they differ in how they
 * divide the low 24 bits. A finished message goes to MidiMessage or SendMidiMessage, which both
 * hand it to MidiMessage16. An operand too large for its field is cut without an error.
 */
#include "MIDI/Timer/Timer16Facade.h"

namespace ov {

// Device 2 with channel 3 gives 0x23. The mask holds the device to 7 bits, so the index cannot
// exceed 0x7FF or turn into the 0xFFF that PackTableCode uses for all.
DWORD PackDeviceChannel(DWORD device, DWORD channel)
{
    return ((device << 4) & 0x7FF) | (channel & 0xF);
}

DWORD PackTableCode(DWORD code, DWORD index, DWORD value)
{
    return (code << 24) | ((index << 12) & 0xFFFFFF) | (value & 0xFFF);
}

DWORD PackDeviceCode(DWORD code, DWORD device, DWORD value)
{
    return (code << 24) | ((device << 16) & 0x7FFFFF) | (value & 0xFFFF);
}

DWORD PackValueCode(DWORD code, DWORD value)
{
    return (code << 24) | (value & 0xFFFFFF);
}

DWORD PackChannelCode(DWORD code, DWORD device, DWORD channel, DWORD value)
{
    // The outer 0xFFFF mask trims the channel to 4 bits, so it cannot spill into the device field.
    // Code 151, device 2, channel 3 and value 0 give 0x97023000, which Timer16InputCode reads back
    // as echo device 2 and echo channel 3.
    return (code << 24) | ((device << 16) & 0x7FFFFF) | (((channel << 12) | (value & 0xFFF)) & 0xFFFF);
}

HCIRCBUF16 AllocCircularBuffer(DWORD count) { return AllocCircularBuffer16(count); }
void FreeCircularBuffer(HCIRCBUF16 buffer) { FreeCircularBuffer16(buffer); }
void ClearCircularBuffer(HCIRCBUF16 buffer) { ClearCircularBuffer16(buffer); }
void PutEvent(HCIRCBUF16 buffer, const TEvent16* entry) { PutEvent16(buffer, entry); }
WORD GetEvent(HCIRCBUF16 buffer, TEvent16* out) { return GetEvent16(buffer, out); }
DWORD GetNextTime(HCIRCBUF16 buffer, TEvent16* out) { return GetNextTime16(buffer, out); }
TEvent16* GetLastPutEvent(HCIRCBUF16 buffer, TEvent16* out) { return GetLastPutEvent16(buffer, out); }
DWORD GetLastPutTime(HCIRCBUF16 buffer) { return GetLastPutTime16(buffer); }
int IsBufEmpty(HCIRCBUF16 buffer) { return IsBufEmpty16(buffer); }
int IsBufFull(HCIRCBUF16 buffer) { return IsBufFull16(buffer); }
LONG CBufGetDir(HCIRCBUF16 buffer) { return CBufGetDir16(buffer); }
void CBufSetDir(HCIRCBUF16 buffer, LONG direction) { CBufSetDir16(buffer, direction); }
void ChangeDir(HCIRCBUF16 buffer) { ChangeDir16(buffer); }
int IsPending_WM_BUFFEREMPTY(HCIRCBUF16 buffer) { return IsPending_WM_BUFFEREMPTY16(buffer); }
int IsPending_WM_PERIOD(HCIRCBUF16 buffer) { return IsPending_WM_PERIOD16(buffer); }
int IsPending_WM_TAKENEVENT(HCIRCBUF16 buffer) { return IsPending_WM_TAKENEVENT16(buffer); }
int IsPending_WM_INPUTEVENT(HCIRCBUF16 buffer) { return IsPending_WM_INPUTEVENT16(buffer); }
void SetPending_WM_BUFFEREMPTY(HCIRCBUF16 buffer, int value) { SetPending_WM_BUFFEREMPTY16(buffer, value); }
void SetPending_WM_PERIOD(HCIRCBUF16 buffer, int value) { SetPending_WM_PERIOD16(buffer, value); }
void SetPending_WM_TAKENEVENT(HCIRCBUF16 buffer, int flag) { SetPending_WM_TAKENEVENT16(buffer, flag); }
void SetPending_WM_INPUTEVENT(HCIRCBUF16 buffer, int value) { SetPending_WM_INPUTEVENT16(buffer, value); }
void MidiMessage(DWORD message, DWORD argument) { MidiMessage16(message, argument); }

void SendMidiMessage(DWORD message, DWORD mask)
{
    MidiMessage16(message, mask);
}

} // namespace ov
