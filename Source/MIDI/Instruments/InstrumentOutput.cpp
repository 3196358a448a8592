/*
 * Keeps one shared output pointer, null at first. While it is null the getter returns the port
 * set-up's instance, so setting null brings that default back.
 */
#include "MIDI/Instruments/InstrumentOutput.h"

#include "MIDI/Playback/MidiPortSetup.h"

namespace ov {

namespace {

IInstrumentOutput*& InstalledInstrumentOutput()
{
    static IInstrumentOutput* installed = nullptr;
    return installed;
}

} // namespace

IInstrumentOutput* GetInstrumentOutput()
{
    IInstrumentOutput* installed = InstalledInstrumentOutput();
    return installed != nullptr ? installed : &CMidiPortSetup::GetInstance();
}

void SetInstrumentOutput(IInstrumentOutput* output)
{
    InstalledInstrumentOutput() = output;
}

} // namespace ov
