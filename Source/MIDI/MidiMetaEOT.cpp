// CMidiMetaEOT: the track forgets its end when the event goes.

#include "MIDI/MidiMetaEOT.h"

#include "MIDI/MidiMeasure.h"
#include "MIDI/MidiTrack.h"

namespace ov {

CMidiMetaEOT::~CMidiMetaEOT()
{
    if (CMidiTrack* track = GetTrack())
        track->ForgetEndOfTrack(*this);
}

bool CMidiMetaEOT::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    if (destroy && GetMeasure() == &measure && measure.GetTrack() != nullptr)
        measure.GetTrack()->ForgetEndOfTrack(*this);
    return CMidiTrackEvent::DetachFromMeasure(measure, destroy);
}

} // namespace ov
