/*
 * Keeps one shared output pointer, null at first, which the setter replaces. While it is null the
 * getter warns and returns null, so callers must check the result.
 */
#include "MIDI/InstrumentOutput.h"

#include "Mac/MacMFC/NotImplemented.h"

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
    if (installed == nullptr)
        NotImplementedWarn("GetInstrumentOutput: the output port set-up", __FILE__, __LINE__);
    return installed;
}

void SetInstrumentOutput(IInstrumentOutput* output)
{
    InstalledInstrumentOutput() = output;
}

} // namespace ov
