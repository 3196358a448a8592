#include "MIDI/Playback/MidiEventPos.h"

#include "MIDI/MidiMeasure.h"
#include "MIDI/MidiSystem.h"
#include "MIDI/MidiTrack.h"
#include "MIDI/MidiTrackEvent.h"

namespace ov {

LONG TMidiEventPos::GetTime() const
{
    if (measure != nullptr) {
        const CMidiSystem* system = measure->GetSystem();
        const LONG start = system != nullptr ? system->GetStartTick() : 0;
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
