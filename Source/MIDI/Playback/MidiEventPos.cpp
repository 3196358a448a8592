/*
 * Turns a position into a model tick and a part, taking both from the measure when one is set and
 * from the event otherwise.
 */
#include "MIDI/Playback/MidiEventPos.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

namespace ov {

LONG TMidiEventPos::GetTime() const
{
    if (measure != nullptr) {
        const CMidiSystem* system = measure->GetSystem();
        const LONG start = system != nullptr ? system->GetStartTick() : 0;
        // An event at 120 in a measure whose system starts at 1920 gives 2040; a marker there
        // gives 1920.
        return start + (event != nullptr ? event->GetTime() : 0);
    }
    return event != nullptr ? event->GetAbsoluteTime() : 0;
}

CMidiPart* TMidiEventPos::GetPart() const
{
    const CMidiTrack* track = measure != nullptr ? measure->GetTrack()
        : event != nullptr                       ? event->GetTrack()
                                                 : nullptr;
    return track != nullptr ? track->GetPart() : nullptr;
}

} // namespace ov
