// CMidiTrack: walks over its events across measures and the searches for
// the last or next event of a kind.

#include "MIDI/Model/MidiTrack.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"

namespace ov {

namespace {

// The first data byte of a channel message (the pitch of notes and key
// pressure, the controller of control changes) or the type of a meta or
// system-exclusive event.
int FirstDataOf(const CMidiTrackEvent& event)
{
    switch (event.GetStatus()) {
    case CMidiTrackEvent::kNoteOff:
    case CMidiTrackEvent::kNoteOn:
    case CMidiTrackEvent::kKeyPressure:
        return event.GetPitch();
    default:
        return event.GetSubType();
    }
}

// A negative data value accepts any first data byte, and FirstDataOf is then not called at all.
// Searches for a status alone, such as those for program changes below, pass -1.
bool Matches(const CMidiTrackEvent& event, int status, int data)
{
    return event.GetStatus() == status && (data < 0 || FirstDataOf(event) == data);
}

} // namespace

// The part finds the system at the tick, and the system then gives the measure that belongs to
// this track. The result is null when the track has no part or the part finds no system.
CMidiMeasure* CMidiTrack::GetMeasureAtTick(LONG tick, bool strict) const
{
    const CMidiSystem* system = m_pPart != nullptr ? m_pPart->FindSystem(tick, strict) : nullptr;
    return system != nullptr ? system->GetTrackMeasure(*this) : nullptr;
}

// Takes the same path as GetMeasureAtTick, but lets the part create a system through the recorder.
// A track without a part still gets null and nothing is created.
CMidiMeasure* CMidiTrack::GetOrCreateMeasureAtRecorded(COperationRecorder& recorder, LONG tick, bool strict)
{
    const CMidiSystem* system = m_pPart != nullptr ? m_pPart->GetOrCreateSystemAtRecorded(recorder, tick, strict)
                                                   : nullptr;
    return system != nullptr ? system->GetTrackMeasure(*this) : nullptr;
}

// A null event starts at the first measure, so the result is the first event of the track. An
// event without a measure, or in a measure of another track, gives null instead of a walk through
// foreign measures.
CMidiTrackEvent* CMidiTrack::GetNextEvent(const CMidiTrackEvent* event) const
{
    const CMidiMeasure* measure = m_pFirst;
    if (event != nullptr) {
        measure = event->GetMeasure();
        if (measure == nullptr || measure->GetTrack() != this)
            return nullptr;
        if (CMidiTrackEvent* next = measure->FindNext(event))
            return next;
        measure = measure->GetNext();
    }
    // Passing null to FindNext asks for the first event of a measure. Empty measures give none, so
    // the loop steps over any run of them.
    for (; measure != nullptr; measure = measure->GetNext()) {
        if (CMidiTrackEvent* first = measure->FindNext(nullptr))
            return first;
    }
    return nullptr;
}

// The mirror of GetNextEvent: a null event starts from the last measure and gives the last event
// of the track.
CMidiTrackEvent* CMidiTrack::GetPrevEvent(const CMidiTrackEvent* event) const
{
    const CMidiMeasure* measure = m_pLast;
    if (event != nullptr) {
        measure = event->GetMeasure();
        if (measure == nullptr || measure->GetTrack() != this)
            return nullptr;
        if (CMidiTrackEvent* previous = measure->FindPrevious(event))
            return previous;
        measure = measure->GetPrevious();
    }
    for (; measure != nullptr; measure = measure->GetPrevious()) {
        if (CMidiTrackEvent* last = measure->FindPrevious(nullptr))
            return last;
    }
    return nullptr;
}

// The event passed in is not tested itself, so a caller can pass the last match to get the
// following one. Null searches the whole track from its start.
CMidiTrackEvent* CMidiTrack::FindNextEvent(const CMidiTrackEvent* event, int status, int data) const
{
    CMidiTrackEvent* next = GetNextEvent(event);
    while (next != nullptr && !Matches(*next, status, data))
        next = GetNextEvent(next);
    return next;
}

CMidiTrackEvent* CMidiTrack::FindPrevEvent(const CMidiTrackEvent* event, int status, int data) const
{
    CMidiTrackEvent* previous = GetPrevEvent(event);
    while (previous != nullptr && !Matches(*previous, status, data))
        previous = GetPrevEvent(previous);
    return previous;
}

// Finds the last match strictly before the tick. Only the measure at the tick needs a time test;
// measures ahead of it are taken to lie wholly before the tick. Within a measure the first hit
// from the back wins, so the result is the latest one only while the events are kept in time
// order.
CMidiTrackEvent* CMidiTrack::FindLastEventBefore(LONG tick, int status, int data) const
{
    if (m_pPart == nullptr)
        return nullptr;
    const CMidiMeasure* measure = GetMeasureAtTick(tick, false);
    if (measure == nullptr)
        measure = GetMeasureAtTick(tick, true);
    if (measure == nullptr || measure->GetSystem() == nullptr)
        return nullptr;
    const LONG start = measure->GetSystem()->GetStartTick();
    const auto& events = measure->GetEvents();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        // Event times count from the start of the system, so the tick is made relative too. With a
        // start of 1920 and a tick of 2000 the limit is 80: an event at 79 is taken, one at 80 is
        // not. The subtraction is done in 64 bits so that it cannot overflow a LONG.
        if ((*it)->GetTime() < static_cast<long long>(tick) - start && Matches(**it, status, data))
            return *it;
    }
    for (measure = measure->GetPrevious(); measure != nullptr; measure = measure->GetPrevious()) {
        const auto& earlier = measure->GetEvents();
        for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
            if (Matches(**it, status, data))
                return *it;
        }
    }
    return nullptr;
}

// The first match after the last one before the tick is the earliest that can lie at the tick.
// With matches at 0, 480 and 480, tick 480 gives the first of the two at 480, while tick 500 finds
// no equal time and gives null. When nothing matches before the tick, the null start makes the
// search begin at the head of the track.
CMidiTrackEvent* CMidiTrack::FindEventAt(LONG tick, int status, int data) const
{
    const CMidiTrackEvent* before = FindLastEventBefore(tick, status, data);
    CMidiTrackEvent* next = FindNextEvent(before, status, data);
    return next != nullptr && next->GetAbsoluteTime() == tick ? next : nullptr;
}

CMidiTrackEvent* CMidiTrack::FindProgramChangeBefore(LONG tick, int channel, DWORD device) const
{
    // FindLastEventBefore excludes its own tick, so one is added to let a change exactly at the
    // tick count: for 480 the search runs before 481. The largest LONG is left as it is because
    // adding one would overflow.
    const LONG after = tick < 0x7FFFFFFF ? tick + 1 : tick;
    for (CMidiTrackEvent* change = FindLastEventBefore(after, CMidiTrackEvent::kProgramChange, -1); change != nullptr;
         change = FindPrevEvent(change, CMidiTrackEvent::kProgramChange, -1)) {
        // Changes without an instrument, or for another channel or device, are passed over, and
        // the walk goes on backwards from them to the start of the track.
        const CMidiInstrument* instrument = change->GetInstrument();
        if (instrument != nullptr && instrument->GetChannel() == channel && instrument->GetDevice() == device)
            return change;
    }
    return nullptr;
}

// A program change exactly at the tick counts here too, as in FindProgramChangeBefore.
CMidiInstrument* CMidiTrack::FindInstrumentBefore(LONG tick, int channel, DWORD device) const
{
    const CMidiTrackEvent* change = FindProgramChangeBefore(tick, channel, device);
    return change != nullptr ? change->GetInstrument() : nullptr;
}

} // namespace ov
