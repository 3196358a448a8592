#pragma once

// CMidiStyle: the base of the performance styles (swing, random variation)
// that act on whole tracks rather than on one notated object. A style is a
// note group without members and without a score partner: it generates the
// tied pieces its lengthenings split off and owns them. The model, its
// parts and their tracks share a style through their CMidiStylesGroup, each
// holding a reference; the style goes with the last one.
//
// A track's style list runs around the note groups of every measure it
// rebuilds: ApplyBefore before the groups apply, ApplyAfter after them.
// GUI thread.

#include "MIDI/NoteGroups/MidiNormalNoteAddingGroup.h"

namespace ov {

class CMidiMeasure;

class CMidiStyle : public CMidiNormalNoteAddingGroup {
public:
    explicit CMidiStyle(int kind) : CMidiNormalNoteAddingGroup(kind, 0) {}

    // A style registers with no measure: its work runs in ApplyBefore and
    // ApplyAfter.
    void Apply(CMidiMeasure& /*measure*/) override {}
    virtual void ApplyBefore(CMidiMeasure& measure) = 0;
    virtual void ApplyAfter(CMidiMeasure& /*measure*/) {}
    // A measure of a track that holds the style changed: the style queues
    // the neighbouring measures its effect reaches into.
    virtual void MeasureChanged(CMidiMeasure& /*measure*/) {}
};

} // namespace ov
