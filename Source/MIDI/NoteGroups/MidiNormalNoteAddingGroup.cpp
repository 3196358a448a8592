/*
 * Does the same bookkeeping for generated notes, where the deletions pass true to take the tied
 * pieces along with each note.
 */
#include "MIDI/NoteGroups/MidiNormalNoteAddingGroup.h"

#include "MIDI/Model/MidiMeasure.h"

namespace ov {

CMidiNormalNoteAddingGroup::~CMidiNormalNoteAddingGroup()
{
    GetAddedNotes().DeleteAll(true);
}

void CMidiNormalNoteAddingGroup::OnEventDestroyed(CMidiTrackEvent& event)
{
    GetAddedNotes().Forget(event);
}

void CMidiNormalNoteAddingGroup::OnMeasureLeft(CMidiMeasure& measure)
{
    GetAddedNotes().DeleteInMeasure(measure, true);
}

} // namespace ov
