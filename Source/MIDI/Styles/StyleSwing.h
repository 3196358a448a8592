#pragma once

// CStyleSwing: the swing style. Pairs of consecutive eighths of one beam
// play long-short in the ratio 2:1: the first is lengthened by a third, the
// second starts that much later and keeps two thirds of its length. A pair
// may begin with the last eighth of the previous system's measure of the
// staff; pairs never overlap, and a pair with a tied note stays as notated.
// GUI thread.

#include "MIDI/MidiStyle.h"

namespace ov {

class CDurationChunk;
class CMidiTrack;

class CStyleSwing : public CMidiStyle {
public:
    CStyleSwing() : CMidiStyle(kSwing) {}

    void ApplyBefore(CMidiMeasure& measure) override;
    // A pair across the barline is swung from the later measure: whichever
    // of the two changes, the other is rebuilt with it.
    void MeasureChanged(CMidiMeasure& measure) override;

private:
    // The first's notes lengthened by a third, the second's moved by that
    // much and shortened to two thirds; the notated values stay.
    void SwingPair(CMidiTrack& track, const CDurationChunk& first, const CDurationChunk& second);
};

} // namespace ov
