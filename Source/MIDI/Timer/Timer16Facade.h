#pragma once

// The application's side of the Timer16 engine: the packers that build
// engine-code messages, and one-line forwarders to the engine's buffer
// functions and its message entry (same arguments, same results). Any
// thread; the engine locks for itself.

#include "MIDI/Timer/Timer16.h"

namespace ov {

// The device-channel index of several codes: (device << 4) | channel.
DWORD PackDeviceChannel(DWORD device, DWORD channel);
// code | device-channel index in bits 12-23 (-1 gives 0xFFF, all) | a
// 12-bit value.
DWORD PackTableCode(DWORD code, DWORD index, DWORD value);
// code | device in bits 16-22 | a 16-bit value.
DWORD PackDeviceCode(DWORD code, DWORD device, DWORD value);
// code | a 24-bit value.
DWORD PackValueCode(DWORD code, DWORD value);
// code | device in bits 16-22 | channel in bits 12-15 | a 12-bit value;
// the same message as PackTableCode with PackDeviceChannel's index.
DWORD PackChannelCode(DWORD code, DWORD device, DWORD channel, DWORD value);

HCIRCBUF16 AllocCircularBuffer(DWORD count);
void FreeCircularBuffer(HCIRCBUF16 buffer);
void ClearCircularBuffer(HCIRCBUF16 buffer);
void PutEvent(HCIRCBUF16 buffer, const TEvent16* entry);
WORD GetEvent(HCIRCBUF16 buffer, TEvent16* out);
DWORD GetNextTime(HCIRCBUF16 buffer, TEvent16* out);
TEvent16* GetLastPutEvent(HCIRCBUF16 buffer, TEvent16* out);
DWORD GetLastPutTime(HCIRCBUF16 buffer);
int IsBufEmpty(HCIRCBUF16 buffer);
int IsBufFull(HCIRCBUF16 buffer);
LONG CBufGetDir(HCIRCBUF16 buffer);
void CBufSetDir(HCIRCBUF16 buffer, LONG direction);
void ChangeDir(HCIRCBUF16 buffer);
int IsPending_WM_BUFFEREMPTY(HCIRCBUF16 buffer);
int IsPending_WM_PERIOD(HCIRCBUF16 buffer);
int IsPending_WM_TAKENEVENT(HCIRCBUF16 buffer);
int IsPending_WM_INPUTEVENT(HCIRCBUF16 buffer);
void SetPending_WM_BUFFEREMPTY(HCIRCBUF16 buffer, int value);
void SetPending_WM_PERIOD(HCIRCBUF16 buffer, int value);
void SetPending_WM_TAKENEVENT(HCIRCBUF16 buffer, int flag);
void SetPending_WM_INPUTEVENT(HCIRCBUF16 buffer, int value);
void MidiMessage(DWORD message, DWORD argument);

// Sends a message or runs an engine code at once (MidiMessage16): mask is
// the devices to have open for a message, the time for a timing code.
void SendMidiMessage(DWORD message, DWORD mask);

} // namespace ov
