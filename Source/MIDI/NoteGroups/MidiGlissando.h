#pragma once

// CMidiGlissando: the note group (kind 12) that slides from the start note
// of a glissando to its end note: the start note is cut short and every
// semitone strictly between the two pitches follows it once, in equal
// slices up to the end note's onset, the velocities stepping from the
// start note's toward the end note's. The end note plays as notated. The
// start note's measure makes the whole slide, also the slices past its
// barline. Linked with its glissando data as score partner. GUI thread.

#include "MIDI/NoteGroups/MidiNormalNoteAddingGroup.h"

namespace ov {

class CMidiNoteGenerator;

class CMidiGlissando : public CMidiNormalNoteAddingGroup {
public:
    explicit CMidiGlissando(LONG id) : CMidiNormalNoteAddingGroup(kGlissando, id) {}

    void Apply(CMidiMeasure& measure) override;
    // The base removal, then every generated note goes.
    bool RemoveEvent(CMidiTrackEvent& event) override;
    // A change in either note's measure makes the slide again.
    void OnMeasureChanged(CMidiMeasure* measure) override;
    // The start note's absolute tick, 0 without it.
    LONG GetStartTime() const override;

private:
    // The slide from the first note to the last; endSlides: the end note
    // starts another glissando, which takes the second half of it.
    void Slide(CMidiNoteGenerator& generator, CMidiNote& first, const CMidiNote& last, bool endSlides);
};

} // namespace ov
