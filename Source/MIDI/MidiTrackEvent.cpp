/*
 * Ties an event to the measure that holds it and derives its track, model and absolute ticks
 * through that link. Attaching and detaching change the back reference before they call the
 * measure. A call that comes back from the measure therefore finds the work done and stops.
 */
#include "MIDI/MidiTrackEvent.h"

#include "MIDI/MidiMeasure.h"
#include "MIDI/MidiPart.h"
#include "MIDI/MidiSystem.h"
#include "MIDI/MidiTrack.h"

namespace ov {

CMidiTrackEvent::~CMidiTrackEvent()
{
    // An event deleted while placed leaves its measure's list first.
    if (CMidiMeasure* measure = m_pMeasure) {
        m_pMeasure = nullptr;
        measure->RemoveEvent(*this, false);
    }
}

CMidiTrack* CMidiTrackEvent::GetTrack() const
{
    return m_pMeasure != nullptr ? m_pMeasure->GetTrack() : nullptr;
}

CMidi* CMidiTrackEvent::GetMidi() const
{
    const CMidiTrack* track = GetTrack();
    return track != nullptr && track->GetPart() != nullptr ? &track->GetPart()->GetModel() : nullptr;
}

LONG CMidiTrackEvent::GetAbsoluteTime() const
{
    const CMidiSystem* system = m_pMeasure != nullptr ? m_pMeasure->GetSystem() : nullptr;
    // A system starting at tick 480 and a time of 30 give 510.
    return system != nullptr ? system->GetStartTick() + m_time : m_time;
}

LONG CMidiTrackEvent::GetSecondAbsoluteTime() const
{
    if (m_pMeasure == nullptr)
        return 0;
    const CMidiSystem* system = m_pMeasure->GetSystem();
    return system != nullptr ? system->GetStartTick() + m_secondTime : m_secondTime;
}

bool CMidiTrackEvent::AttachToMeasure(CMidiMeasure& measure)
{
    if (m_pMeasure == &measure)
        return false;
    // A previous measure is not told, so an event still placed elsewhere must be detached first.
    m_pMeasure = &measure;
    measure.AddEvent(*this);
    return true;
}

bool CMidiTrackEvent::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    if (m_pMeasure != &measure)
        return false;
    m_pMeasure = nullptr;
    measure.RemoveEvent(*this, false);
    // The destructor finds no measure and removes nothing twice; the caller must not touch the
    // event afterwards.
    if (destroy)
        delete this;
    return true;
}

IMidiPathObject* CMidiTrackEvent::GetPathTrack() const
{
    return GetTrack();
}

IMidiPathObject* CMidiTrackEvent::GetPathSystem() const
{
    return m_pMeasure != nullptr ? m_pMeasure->GetSystem() : nullptr;
}

} // namespace ov
