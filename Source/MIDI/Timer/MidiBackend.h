#pragma once

// MidiBackend: the process's MIDI port back end. It holds one output object
// and one input object of the port library (either may be missing where the
// machine has no MIDI system: it then has no ports), the input callback with
// its instance value and the start time of input. An output port opens on
// the output object while that is free; each further output port opens on
// an output object of its own, made on open and released on close, so
// every open port keeps its own connection. A port handle is the object it
// opened on. The Win32 midiOut and midiIn functions reach the back end
// through the services it installs while it exists.
//
// Results are the multimedia result codes; errors of the port library are
// caught and answered with MMSYSERR_ERROR, nothing is thrown. Threads: made
// and destroyed on the GUI thread; the operations run under the playback
// engine's lock on whichever thread it sends from; incoming messages arrive
// on the library's input thread, which calls the input callback (never on
// the GUI thread).

#include "MIDI/Timer/MidiPorts.h"
#include "Mac/MacMFC/App/MidiPortServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ov {

class MidiBackend : public IMidiPortServices {
public:
    // The client names of the library's two objects, the name of every port
    // the back end opens, and the input queue's limit.
    static constexpr const char* kOutputClientName = "OVMIDIOut";
    static constexpr const char* kInputClientName = "OVMIDIIn";
    static constexpr const char* kPortName = "OVMIDIPort";
    static constexpr unsigned int kInputQueueLimit = 100;

    // Makes a further output object; null when the library cannot.
    using OutputFactory = std::function<std::unique_ptr<IMidiOutputPort>()>;

    // Without a factory every output port opens on the one output object.
    MidiBackend(std::unique_ptr<IMidiOutputPort> output, std::unique_ptr<IMidiInputPort> input,
                OutputFactory factory = nullptr);
    // Stops input and closes the input port before anything is cleared,
    // then waits for the library's input thread.
    virtual ~MidiBackend();

    MidiBackend(const MidiBackend&) = delete;
    MidiBackend& operator=(const MidiBackend&) = delete;

    // The number of output ports; 0 on a library error or without output.
    UINT GetNumOutputs() override;
    // Fills the record of an output port (its name cut to 31 characters,
    // technology MOD_MIDIPORT) and copies its first cbCaps bytes: a null
    // record or more than 44 bytes give MMSYSERR_INVALPARAM, 0 bytes write
    // nothing, a device that does not exist gives MMSYSERR_ERROR.
    MMRESULT GetOutputCaps(UINT_PTR uDeviceID, MIDIOUTCAPSA* pCaps, UINT cbCaps) override;
    // Connects a free output object to the device; flags must be 0. No
    // output object gives MMSYSERR_NOMEM, a further one the library cannot
    // make MMSYSERR_ERROR.
    MMRESULT OpenOutput(HMIDIOUT* phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                        DWORD fdwOpen) override;
    // Connects the input object to the device; flags must be
    // CALLBACK_FUNCTION with a callback, which is called once with MIM_OPEN
    // before this returns. No input object gives MMSYSERR_NOMEM.
    MMRESULT OpenInput(HMIDIIN* phmi, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                       DWORD fdwOpen) override;
    // Closes the port when it is open and releases a further output object.
    // A handle that is not one of the back end's objects gives
    // MMSYSERR_INVALHANDLE (here and below).
    MMRESULT ClosePort(HMIDIOUT hmo) override;
    // Sends the packed message (status in the low byte) with the length
    // its status gives; a value that is no short message gives
    // MIDIERR_BADOPENMODE and sends nothing.
    MMRESULT SendShortMessage(HMIDIOUT hmo, DWORD dwMsg) override;
    // Starts handing every incoming message of 1 to 3 bytes, as it came,
    // to the input callback (MIM_DATA, the bytes packed first byte lowest,
    // milliseconds since this call); longer ones are dropped.
    // MMSYSERR_INVALPARAM for null.
    MMRESULT StartInput(HMIDIIN hmi) override;
    MMRESULT StopInput(HMIDIIN hmi) override;

    // The handle of the first output object.
    HMIDIOUT GetOutputHandle() const;
    HMIDIIN GetInputHandle() const;

private:
    // On the library's input thread; reads no port object.
    void Receive(const unsigned char* bytes, std::size_t size);
    // The output object of the handle, or null.
    IMidiOutputPort* FindOutput(HMIDIOUT hmo);

    std::unique_ptr<IMidiOutputPort> m_output;
    OutputFactory m_factory;
    // The further output objects of open ports. The port set-up opens and
    // closes on the GUI thread while the timer thread sends.
    std::mutex m_outputsMutex;
    std::vector<std::unique_ptr<IMidiOutputPort>> m_outputs;
    std::unique_ptr<IMidiInputPort> m_input;
    const HMIDIIN m_inputHandle;

    // The input callback, its instance and the start of input, written on
    // the engine's side and read by the input thread.
    std::mutex m_inputMutex;
    MIDICALLBACK m_inputCallback = nullptr;
    DWORD_PTR m_inputInstance = 0;
    std::int64_t m_inputStart = 0; // ms of the monotonic clock
};

// The length of a short message by its status byte: 3 for the channel
// messages 0x80 to 0xBF and 0xE0 to 0xEF and for 0xF2; 2 for 0xC0 to 0xDF,
// 0xF1 and 0xF3; 1 for 0xF6 to 0xFF; 0 (no short message) for data bytes,
// 0xF0, 0xF4 and 0xF5.
int MidiShortMessageLength(BYTE status);

// Makes the process's back end over the port library and installs its
// services; FALSE (nothing changed) when there is one already. Where the
// machine has no MIDI system the back end exists without ports.
bool MidiBackendCreate();
// The same over the given port objects (either may be null), making
// further output objects with the factory when one is given.
bool MidiBackendCreate(std::unique_ptr<IMidiOutputPort> output, std::unique_ptr<IMidiInputPort> input,
                       MidiBackend::OutputFactory factory = nullptr);
// Removes the services, then destroys the back end; nothing without one.
void MidiBackendDestroy();
// The back end, or null.
MidiBackend* GetMidiBackend();

// The operations on the process's back end. Without one the count is 0,
// the capabilities check their arguments and answer MMSYSERR_ERROR, and
// the others answer MMSYSERR_ERROR.
UINT MidiBackendGetNumOutputs();
MMRESULT MidiBackendGetOutputCaps(UINT_PTR uDeviceID, MIDIOUTCAPSA* pCaps, UINT cbCaps);
MMRESULT MidiBackendOpenOutput(HMIDIOUT* phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                               DWORD fdwOpen);
MMRESULT MidiBackendOpenInput(HMIDIIN* phmi, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                              DWORD fdwOpen);
MMRESULT MidiBackendClosePort(HMIDIOUT hmo);
MMRESULT MidiBackendSendShortMessage(HMIDIOUT hmo, DWORD dwMsg);
MMRESULT MidiBackendStartInput(HMIDIIN hmi);
MMRESULT MidiBackendStopInput(HMIDIIN hmi);

} // namespace ov
