#pragma once

// The Win32 multimedia functions: the multimedia timer over
// CMultimediaTimer, and the MIDI port functions, which forward to the MIDI
// back end of the playback engine (MidiPortServices.h). Results are the
// multimedia result codes. The timer procedure runs on the timer's own
// thread; the MIDI functions are called by the playback engine under its
// lock, from its timer thread or the GUI thread.

#include "Mac/MacMFC/App/MidiPortServices.h"
#include "Mac/MacMFC/Threads/MultimediaTimer.h"

namespace ov {

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

struct timecaps_tag {
    UINT wPeriodMin; // ms
    UINT wPeriodMax; // ms
};
using TIMECAPS = timecaps_tag;
using LPTIMECAPS = TIMECAPS*;

// A minimum period of 10 ms and no maximum (the timers here take any
// period). A record missing or smaller than TIMECAPS is not written and
// gives TIMERR_NOCANDO.
MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);
// Milliseconds of the monotonic clock (wrapping at 32 bits).
DWORD timeGetTime();
// The timer resolution needs no setting up here: both do nothing.
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
// Starts a periodic multimedia timer (TIME_PERIODIC only) that calls the
// procedure every uDelay ms on a thread of its own; the event id is the
// timer, or 0 when it does not start.
UINT_PTR timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent);
// Stops and deletes the timer, waiting for a running call of its procedure;
// MMSYSERR_INVALPARAM for 0.
MMRESULT timeKillEvent(UINT_PTR uTimerID);

// Output ports. Without a back end the count is 0 and the others answer
// MMSYSERR_ERROR (the capabilities after checking their arguments).
UINT midiOutGetNumDevs();
// Copies the first cbmoc bytes of the device's record: MMSYSERR_INVALPARAM
// for a null record or more than 44 bytes; 0 bytes write nothing.
MMRESULT midiOutGetDevCapsA(UINT_PTR uDeviceID, MIDIOUTCAPSA* pmoc, UINT cbmoc);
// Flags must be 0 (no callback for output ports).
MMRESULT midiOutOpen(HMIDIOUT* phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen);
// Closes an output or an input port.
MMRESULT midiOutClose(HMIDIOUT hmo);
// Sends the message packed with its status in the low byte; a null port
// gives MMSYSERR_ERROR, a value that is no short message MIDIERR_BADOPENMODE.
MMRESULT midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg);
// Does nothing (also for input ports).
MMRESULT midiOutReset(HMIDIOUT hmo);
// Volume is not supported: MMSYSERR_NOTSUPPORTED.
MMRESULT midiOutGetVolume(HMIDIOUT hmo, DWORD* pdwVolume);
MMRESULT midiOutSetVolume(HMIDIOUT hmo, DWORD dwVolume);

// Input ports. The count is always 0; input opens by device number all the
// same. fdwOpen must be CALLBACK_FUNCTION with dwCallback a MIDICALLBACK.
UINT midiInGetNumDevs();
MMRESULT midiInOpen(HMIDIIN* phmi, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen);
MMRESULT midiInClose(HMIDIIN hmi);
MMRESULT midiInStart(HMIDIIN hmi);
MMRESULT midiInStop(HMIDIIN hmi);
MMRESULT midiInReset(HMIDIIN hmi);

} // namespace ov
