#pragma once

// CMidiAltTremolo: the note group (kind 17) that plays a two-note tremolo:
// its first note F and its second note S, which follows F directly,
// alternate F, S, F, S ... every division / 2^strokes ticks over the time
// of both, each sounding two thirds of a step, S itself taking the last
// slot. F's measure makes the whole tremolo, also the notes past its
// barline. Linked with its two-note tremolo data as score partner. GUI
// thread.

#include "MIDI/NoteGroups/MidiNormalNoteAddingGroup.h"

namespace ov {

class CMidiNoteGenerator;

class CMidiAltTremolo : public CMidiNormalNoteAddingGroup {
public:
    explicit CMidiAltTremolo(LONG id) : CMidiNormalNoteAddingGroup(kAltTremolo, id) {}

    // The step of the alternation in ticks for the strokes (the low five
    // bits count) and division.
    static double GetTremoloStep(int strokes, int division);

    void Apply(CMidiMeasure& measure) override;
    // The base removal, then every generated note goes.
    bool RemoveEvent(CMidiTrackEvent& event) override;
    // A change in either note's measure makes the tremolo again.
    void OnMeasureChanged(CMidiMeasure* measure) override;

private:
    void Alternate(CMidiNoteGenerator& generator, CMidiNote& first, CMidiNote& second, double step);
};

} // namespace ov
