#pragma once

// IInstrumentOutput: what instruments and instrument lists need of the
// program's MIDI outputs: sending packed messages at once, engine-code
// messages for the timer engine, and the port set-up (its channel slots,
// the instruments registered on them, the enabled devices, drum channels,
// automatic channel allocation and whether a software instrument is
// loaded). The playback side implements it; tests install a recording one.
//
// GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidi;
class CMidiInstrument;

// The values a channel slot of an output device keeps for its channel.
struct SOutputSlotState {
    int program = 255; // 255: the slot is free
    int volume = 100;
    int pan = 64;
    int transposition = 0; // semitones
};

class IInstrumentOutput {
public:
    // A packed channel message (status | data1 << 8 | data2 << 16, the
    // device slot in the top byte) sent at once to the enabled devices.
    virtual void SendNow(DWORD message) = 0;
    // An engine-code message sent straight to the timer engine.
    virtual void SendEngineMessage(DWORD message) = 0;

    // Index of the lowest enabled device slot; -1 when none is enabled.
    virtual int GetFirstEnabledDevice() const = 0;
    // Whether the instrument holds a channel slot now (while playback or
    // a preview note runs).
    virtual bool IsRegistered(const CMidiInstrument& instrument) const = 0;
    // Hands device slots and channels to the model's instruments; false
    // when they do not all fit.
    virtual bool Allocate(CMidi& model) = 0;
    // Each stores the value in the channel slot of a registered instrument;
    // the program of an unregistered one runs allocation instead.
    virtual void SetSlotProgram(int program, CMidiInstrument& instrument) = 0;
    virtual void SetSlotPan(int pan, CMidiInstrument& instrument) = 0;
    virtual void SetSlotVolume(int volume, CMidiInstrument& instrument) = 0;
    virtual void SetSlotTransposition(int semitones, CMidiInstrument& instrument) = 0;
    // The channel slot of a device slot; false outside the ports.
    virtual bool GetSlotState(int device, int channel, SOutputSlotState& state) const = 0;
    virtual bool IsDrumChannel(int device, int channel) const = 0;
    // Whether a software instrument plug-in is loaded in the plug-in slot.
    virtual bool IsSoftwareInstrumentLoaded() const = 0;

protected:
    ~IInstrumentOutput() = default;
};

// The program's outputs: the installed one, else the port set-up made on
// first use; none when it cannot be made (nothing is sent then).
IInstrumentOutput* GetInstrumentOutput();
// Installs the outputs the instruments use (none: back to the default).
// The caller keeps ownership and uninstalls before destroying it.
void SetInstrumentOutput(IInstrumentOutput* output);

} // namespace ov
