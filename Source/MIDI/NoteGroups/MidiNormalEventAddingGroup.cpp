/*
 * Ties the life of generated events to their group and its measures, and drops the entry of an
 * event destroyed elsewhere so that no later deletion reaches it.
 */
#include "MIDI/NoteGroups/MidiNormalEventAddingGroup.h"

#include "MIDI/Model/MidiMeasure.h"

namespace ov {

CMidiNormalEventAddingGroup::~CMidiNormalEventAddingGroup()
{
    GetAddedEvents().DeleteAll(false);
}

void CMidiNormalEventAddingGroup::OnEventDestroyed(CMidiTrackEvent& event)
{
    GetAddedEvents().Forget(event);
}

void CMidiNormalEventAddingGroup::OnMeasureLeft(CMidiMeasure& measure)
{
    GetAddedEvents().DeleteInMeasure(measure, false);
}

} // namespace ov
