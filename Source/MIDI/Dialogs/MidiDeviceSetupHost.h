#pragma once

// IMidiDeviceSetupHost: what the MIDI device dialog needs of the program
// once the user has chosen the output devices: that every open score
// document refreshes its instruments and the console follows. The
// application implements it; the dialog finds it on the running
// application, so a dialog run without one only stores the choice.

namespace ov {

class IMidiDeviceSetupHost {
public:
    virtual void ApplyMidiDeviceSetup() = 0;

protected:
    ~IMidiDeviceSetupHost() = default;
};

} // namespace ov
