#pragma once

// CMidiPitchParam: the Pitch column of a note, 0-127. GUI thread.

#include "MIDI/MidiNumericBoundParam.h"

namespace ov {

class CMidiPitchParam : public CMidiNumericBoundParam {
public:
    CMidiPitchParam(int value, CMidiTrackEvent* event, int column, const CString& title);

    // A note's pitch; other events keep the saved value.
    void Refresh() override;
};

} // namespace ov
