#pragma once

// The MIDI port services behind the Win32 midiOut and midiIn functions. The
// MIDI back end of the playback engine (a higher folder, which the framework
// may not include) implements them and installs itself here while it
// exists; without it the functions answer as the platform does without
// devices. The pointer may be read from any thread (the engine sends from
// its timer thread); the back end is installed and removed on the GUI
// thread while no MIDI call is running.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// A port of the back end, opaque to the framework.
struct MidiPortHandle;
using HMIDIOUT = MidiPortHandle*;
using HMIDIIN = MidiPortHandle*;

// Results of the multimedia functions.
using MMRESULT = UINT;
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
// A packed value that is no short MIDI message.
constexpr MMRESULT MIDIERR_BADOPENMODE = 70;

// Open flag of a function callback, and the callback's messages.
constexpr DWORD CALLBACK_FUNCTION = 0x30000;
constexpr UINT MIM_OPEN = 961;
constexpr UINT MIM_DATA = 963;

// Technology of a MIDI port.
constexpr WORD MOD_MIDIPORT = 1;

// The capabilities of an output device (44 bytes).
struct tagMIDIOUTCAPSA {
    CHAR szPname[32]; // zero-terminated
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
};
using MIDIOUTCAPSA = tagMIDIOUTCAPSA;
static_assert(sizeof(MIDIOUTCAPSA) == 44, "the capabilities record has 44 bytes");

// The input callback given to midiInOpen (as its DWORD_PTR) with
// CALLBACK_FUNCTION. It receives MIM_OPEN when the port opens and MIM_DATA
// with the packed message and its time in milliseconds since midiInStart.
// The data calls arrive on the port library's input thread: the callback
// must not touch widgets or other GUI-thread state.
using MIDICALLBACK = void (*)(HMIDIIN hMidiIn, UINT wMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                              DWORD_PTR dwParam2);

class IMidiPortServices {
public:
    virtual UINT GetNumOutputs() = 0;
    virtual MMRESULT GetOutputCaps(UINT_PTR uDeviceID, MIDIOUTCAPSA* pCaps, UINT cbCaps) = 0;
    virtual MMRESULT OpenOutput(HMIDIOUT* phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                                DWORD fdwOpen) = 0;
    virtual MMRESULT OpenInput(HMIDIIN* phmi, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                               DWORD fdwOpen) = 0;
    // Closes an output or an input port.
    virtual MMRESULT ClosePort(HMIDIOUT hmo) = 0;
    virtual MMRESULT SendShortMessage(HMIDIOUT hmo, DWORD dwMsg) = 0;
    virtual MMRESULT StartInput(HMIDIIN hmi) = 0;
    virtual MMRESULT StopInput(HMIDIIN hmi) = 0;

protected:
    ~IMidiPortServices() = default;
};

// Installs the back end's services (null removes them).
void AfxSetMidiPortServices(IMidiPortServices* services);

// The installed services, or null while there is no back end.
IMidiPortServices* AfxGetMidiPortServices();

} // namespace ov
