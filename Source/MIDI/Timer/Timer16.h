#pragma once

// Timer16: the playback engine, a C-style module of exported functions
// ending in 16 over module-wide state. Producers put timed, packed MIDI
// messages into circular buffers; the engine sends them to up to 32 output
// slots (the MIDI Mapper, MIDI ports through the Win32 midiOut functions,
// and software devices through procedures their module registers).
//
// Packed message: status | data1 << 8 | data2 << 16 | top byte << 24; a top
// byte below 128 names an output slot (slot = device id + 1, slot 0 the
// Mapper), 128 and up an engine code with its arguments in the low 24 bits.
//
// Threads: every engine function takes the engine lock (a recursive mutex)
// for its whole body, so the GUI thread's producers and the timer thread
// never see half-updated state. The MidiOut...16 functions take no lock;
// the engine calls them under its lock, the port set-up on the GUI thread.

#include "Mac/MacMFC/App/MidiPortServices.h"
#include "Mac/MacMFC/WinTypes.h"

#include <cstdint>
#include <functional>

namespace ov {

// A timed entry of a circular buffer (32 bytes), copied in and out whole.
struct TEvent16 {
    LONG time;                 // ticks of the engine clock
    DWORD message;             // sent when the buffer runs forward
    DWORD backwardMessage;     // sent when it runs backward
    void* forwardRecord;       // the producer's record, handed back with
    void* backwardRecord;      //   the taken-event notification; may be null
};
static_assert(sizeof(TEvent16) == 32, "a timed entry has 32 bytes");

// The opaque handle of a circular buffer; 0 is no buffer.
using HCIRCBUF16 = std::uint64_t;

// A message value of 0x80000000 in a buffer restarts the clock at its time.
constexpr DWORD kRestartMarker16 = 0x80000000;

// --- Circular buffers ----------------------------------------------------
// A buffer keeps up to a quarter of its capacity of entries still to read
// and up to a third of entries already read, so reading may reverse over
// what was just played. Every operation but Alloc requires a valid handle
// (GetEvent16 also accepts 0).

// A buffer of count entries, direction forward; 0 when memory runs out.
HCIRCBUF16 AllocCircularBuffer16(DWORD count);
// Releases the buffer; the engine forgets it when it was its play or its
// record buffer.
void FreeCircularBuffer16(HCIRCBUF16 buffer);
// Empties the buffer; direction and pending flags stay.
void ClearCircularBuffer16(HCIRCBUF16 buffer);
// Appends a copy in the current direction. Never blocks: a full side
// drops the entry and leaves status 1 (0 after a put that was taken).
void PutEvent16(HCIRCBUF16 buffer, const TEvent16* entry);
// Takes the next entry of the current direction into out: 1, or 0 when
// none is readable or the handle is 0.
WORD GetEvent16(HCIRCBUF16 buffer, TEvent16* out);
// Copies (when out is not null) the entry GetEvent16 would take next and
// answers its time in ms of the engine clock; 0xFFFFFFFF when none.
DWORD GetNextTime16(HCIRCBUF16 buffer, TEvent16* out);
// The entry last written in the current direction, copied into out;
// null (nothing copied) when the direction has nothing readable.
TEvent16* GetLastPutEvent16(HCIRCBUF16 buffer, TEvent16* out);
// Its time in ticks; with nothing readable 0 forward, 0x7FFFFFFF backward.
DWORD GetLastPutTime16(HCIRCBUF16 buffer);
int IsBufEmpty16(HCIRCBUF16 buffer);
// 1 once the current direction holds a quarter of the capacity.
int IsBufFull16(HCIRCBUF16 buffer);
LONG CBufGetDir16(HCIRCBUF16 buffer);
void CBufSetDir16(HCIRCBUF16 buffer, LONG direction);
// Takes and drops one entry, then reverses the direction.
void ChangeDir16(HCIRCBUF16 buffer);

// The flags that keep one notification of each kind in flight per buffer;
// the receiver clears them when it has handled one.
int IsPending_WM_BUFFEREMPTY16(HCIRCBUF16 buffer);
int IsPending_WM_PERIOD16(HCIRCBUF16 buffer);
int IsPending_WM_TAKENEVENT16(HCIRCBUF16 buffer);
int IsPending_WM_INPUTEVENT16(HCIRCBUF16 buffer);
void SetPending_WM_BUFFEREMPTY16(HCIRCBUF16 buffer, int value);
void SetPending_WM_PERIOD16(HCIRCBUF16 buffer, int value);
void SetPending_WM_INPUTEVENT16(HCIRCBUF16 buffer, int value);
// Non-zero: one more taken-event notification in flight (the flag is set
// from 30 on); zero: one handled (the flag clears at 20 or fewer).
void SetPending_WM_TAKENEVENT16(HCIRCBUF16 buffer, int flag);

// --- Output devices ------------------------------------------------------
// Device ids: 0 to n-1 the software devices (n from the registered count
// procedure), n and up the MIDI ports, MIDI_MAPPER16 the Mapper.

constexpr UINT MIDI_MAPPER16 = 0xFFFFFFFF;
constexpr int kOutputSlots16 = 32;

// An output handle: what MidiOutOpen16 opened.
struct TMidiOut16 {
    enum Kind : DWORD { Mapper = 0, Port = 1, Software = 2 };
    DWORD kind;
    void* device; // the port's HMIDIOUT, or the software device
};
using HMIDIOUT16 = TMidiOut16*;

// The procedures of the software devices. The device pointer is the
// software device's own object, opaque to the engine.
using MidiOutGetNumDevsProc16 = UINT (*)();
using MidiOutGetDevCapsAProc16 = MMRESULT (*)(UINT_PTR id, MIDIOUTCAPSA* caps, UINT size);
using MidiOutOpenProc16 = MMRESULT (*)(void** device, UINT id, DWORD_PTR callback, DWORD_PTR instance,
                                       DWORD flags);
using MidiOutCloseProc16 = MMRESULT (*)(void* device);
using MidiOutResetProc16 = MMRESULT (*)(void* device);
using MidiOutShortMsgProc16 = MMRESULT (*)(void* device, DWORD message);
using MidiOutGetVolumeProc16 = MMRESULT (*)(void* device, DWORD* volume);
using MidiOutSetVolumeProc16 = MMRESULT (*)(void* device, DWORD volume);

// Stored for any thread to use; null unregisters.
void RegisterCustomMidiOutGetNumDevsProc16(MidiOutGetNumDevsProc16 procedure);
void RegisterCustomMidiOutGetDevCapsAProc16(MidiOutGetDevCapsAProc16 procedure);
void RegisterCustomMidiOutOpenProc16(MidiOutOpenProc16 procedure);
void RegisterCustomMidiOutCloseProc16(MidiOutCloseProc16 procedure);
void RegisterCustomMidiOutResetProc16(MidiOutResetProc16 procedure);
void RegisterCustomMidiOutShortMsgProc16(MidiOutShortMsgProc16 procedure);
void RegisterCustomMidiOutGetVolumeProc16(MidiOutGetVolumeProc16 procedure);
void RegisterCustomMidiOutSetVolumeProc16(MidiOutSetVolumeProc16 procedure);

// Holds the engine lock for its scope, so that no buffered message reaches
// any device meanwhile: a software device exchanges the objects it plays
// through under it. Recursive, like every engine lock.
class Timer16DeviceGuard {
public:
    Timer16DeviceGuard();
    ~Timer16DeviceGuard();
    Timer16DeviceGuard(const Timer16DeviceGuard&) = delete;
    Timer16DeviceGuard& operator=(const Timer16DeviceGuard&) = delete;
};

// The MIDI-out functions over all three kinds; results are the multimedia
// result codes (a null handle gives MMSYSERR_INVALHANDLE, a software
// function without its procedure too). Volume is left | right << 16.
UINT MidiOutGetNumDevs16();
MMRESULT MidiOutGetDevCapsA16(UINT id, MIDIOUTCAPSA* caps, UINT size);
MMRESULT MidiOutOpen16(HMIDIOUT16* out, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT MidiOutClose16(HMIDIOUT16 handle);
MMRESULT MidiOutReset16(HMIDIOUT16 handle);
MMRESULT MidiOutShortMsg16(HMIDIOUT16 handle, DWORD message);
MMRESULT MidiOutGetVolume16(HMIDIOUT16 handle, DWORD* volume);
MMRESULT MidiOutSetVolume16(HMIDIOUT16 handle, DWORD volume);

// Opens the slots of the mask (bit i for slot i), closes the open slots
// of its clear bits below the highest set one, and enables sound.
void EnableSound16(DWORD mask);
// Closes every slot and disables sound.
void DisableSound16();
// Ends every tracked note on the open slots while sound is enabled.
void AllNotesOff16();

// A top byte below 128 sends the low 24 bits at once to that slot (32 and
// up: every open slot), bypassing filters and transposition; argument is
// then the device mask to have open (0: the enabled one). Otherwise runs
// the engine code, argument being the time in ticks (-1 now, for the
// timing codes) or the device mask (codes 153 and 154).
void MidiMessage16(DWORD message, DWORD argument);

// --- The clock ---------------------------------------------------------
// Positions are ms of the engine clock; entry times are ticks, converted
// at the current tempo. The notifications go to the receiver installed
// with SetTimer16Receiver (Timer16Notifications.h).

// Starts a run: the devices of mask open, the position begins at the
// first entry's time and a periodic timer of the period (at least 10 ms)
// ticks, unless flags bit 0 asks for the external MIDI clock. 1 when
// running; a period of 0 only stops a run and gives 0. measureMs and
// beatMs time the clicks (flags bits 1 and 2), start is in ticks.
int StartTimer16(UINT period, DWORD measureMs, DWORD beatMs, LONG clockStep, LONG start, HWND window,
                 HCIRCBUF16 buffer, WORD flags, DWORD mask);
// Stores the same without starting the timer (a recording starts it at its
// first input event); 1.
int SetTimerData16(UINT period, DWORD measureMs, DWORD beatMs, LONG clockStep, LONG start, HWND window,
                   HCIRCBUF16 buffer, WORD flags, DWORD mask);
void StopTimer16();
// Makes the buffer the play buffer and sends all of it at once from the
// tick position (reset: the position and the tempo's origin back to 0).
void GoToTime16(LONG ticks, HWND window, HCIRCBUF16 buffer, int reset);

// --- MIDI input ------------------------------------------------------------
// Input devices come from the port back end (which reports none, so
// recordings take injected input: code 158). Input arrives on the port
// library's thread; these functions run on the GUI thread; all of them
// take the engine lock.

// Echoes input to output slots: unless recording, opens input device i for
// bit i + 1 of inputMask; opens the closed slots of outputMask (slot 0 the
// Mapper). 0 when an output does not open, else 1.
int StartEcho16(DWORD inputMask, DWORD outputMask);
// Ends the echo: while recording only forgets the echo set-up (the inputs
// stay for the recording); otherwise closes the inputs and the slots the
// echo opened that sound is not enabled on. 1.
int StopEcho16();
// Records input into recordBuffer (not owned) from startTick to endTick
// (-1: from the beginning, to no end), from input device i for bit i of
// inputMask, or from injected input for 0. With startOnFirstEvent the
// playback timer (of period, with what SetTimerData16 stored) starts at
// the first input event, which is recorded at the start; else it starts
// now. A suspended echo comes back when the recording stops. 1, or 0 when
// no input opened.
int StartRecord16(UINT period, HWND window, HCIRCBUF16 playBuffer, HCIRCBUF16 recordBuffer, LONG startTick,
                  LONG endTick, int startOnFirstEvent, DWORD inputMask);
void StopRecord16();
// The input procedure of recording inputs: echo, the external MIDI clock
// (0xF8 steps the clock after 0xFA or 0xFB, 0xFC stops), thru and the
// recorded entry with WM_INPUTEVENT. timeStamp is ms since input started.
void Timer16InputProc(HMIDIIN handle, UINT kind, DWORD_PTR instance, DWORD_PTR message, DWORD_PTR timeStamp);

// --- Start-up ------------------------------------------------------------

// Starts the engine at application start (GUI thread): the port back end,
// the engine lock, then InitializeDll16. On failure the back end is
// destroyed and the result is false. The second form makes the back end
// with the given function (true when made).
bool InitPlayback16(HWND window);
bool InitPlayback16(HWND window, const std::function<bool()>& createBackend);
// Closes every device, clears the tables as code 134 does and keeps the
// window; 1.
int InitializeDll16(HWND window);
// The same, leaving the window.
int DllEntryPoint();

} // namespace ov
