#pragma once

// CMidiInstrumentParam: the Instrument column of a program change, a
// program 0-127; its editor lists the instrument names of the document's
// name set. GUI thread.

#include "MIDI/MidiNumericBoundParam.h"

namespace ov {

class CMidiInstrumentParam : public CMidiNumericBoundParam {
public:
    CMidiInstrumentParam(int value, CMidiTrackEvent* event, int column, const CString& title);

    // A program change's effective program; another channel event's
    // instrument program; other events keep the saved value.
    void Refresh() override;
};

} // namespace ov
