#include "MIDI/NoteGroups/MidiNormalEventAddingGroup.h"

namespace ov {

CMidiNormalEventAddingGroup::~CMidiNormalEventAddingGroup()
{
    GetAddedEvents().DeleteAll(false);
}

void CMidiNormalEventAddingGroup::OnEventDestroyed(CMidiTrackEvent& event)
{
    GetAddedEvents().Forget(event);
}

} // namespace ov
