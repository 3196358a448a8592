#pragma once

// CStyleSwing: the swing performance style (kind 20): off-beat notes of the
// tracks that hold it are played late. It has no data of its own. GUI
// thread.

#include "MIDI/MidiStyle.h"

namespace ov {

class CStyleSwing : public CMidiStyle {
public:
    static constexpr int kKind = 20;

    CStyleSwing() : CMidiStyle(kKind) {}

    void MeasureChanged(CMidiMeasure& measure) override;
};

} // namespace ov
