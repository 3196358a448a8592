#include "MIDI/NoteGroups/MidiNormalNoteAddingGroup.h"

namespace ov {

CMidiNormalNoteAddingGroup::~CMidiNormalNoteAddingGroup()
{
    GetAddedNotes().DeleteAll(true);
}

void CMidiNormalNoteAddingGroup::OnEventDestroyed(CMidiTrackEvent& event)
{
    GetAddedNotes().Forget(event);
}

} // namespace ov
