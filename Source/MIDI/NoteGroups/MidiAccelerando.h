#pragma once

// CMidiAccelerando: the note group (kind 1) that plays an accelerando or
// ritardando span as a staircase of at most ten tempo changes in the
// part's first track: one at every tenth of the span from the first tenth
// on, from the span's start percentage of the tempo in force at its start
// to its end percentage, and the tempo before the span again at the last
// step. Each system makes only the steps inside it. The group is linked
// with its tempo span data as score partner, acts on the span's notes and
// owns its tempo events, which it reuses at every apply. GUI thread.

#include "MIDI/NoteGroups/MidiNormalEventAddingGroup.h"

namespace ov {

class CMidiTrack;
class CTempoChunkData;

class CMidiAccelerando : public CMidiNormalEventAddingGroup {
public:
    explicit CMidiAccelerando(LONG id) : CMidiNormalEventAddingGroup(kAccelerando, id) {}

    // The measures of the members, then the first-track measures of their
    // systems where those differ: the tempo events live there.
    std::vector<CMidiMeasure*> GetMeasures() const override;
    // The steps inside the measure's system; without a span every tempo
    // event goes.
    void Apply(CMidiMeasure& measure) override;

    // The span's absolute ticks in the model: from its first column's onset
    // to its last column's end. False when a column has no MIDI measure.
    static bool GetSpanTicks(const CTempoChunkData& span, LONG& start, LONG& end);

private:
    // Microseconds per quarter in force at the tick, reading the track's
    // tempo events up to the tick but none from this group's first step on.
    int TempoBefore(const CMidiTrack& track, LONG tick);
};

} // namespace ov
