/*
 * Decides which of two MIDI events, measures, note groups or instruments goes first in a sorted
 * list. The event rules work on flat copies of the values they compare; the overloads that take
 * events fill such copies through Of and pass them on. The rules build on each other: timeline
 * order falls back on measure order, which falls back on the rank within one tick. No function
 * here keeps state, and two equal elements give false in both directions, which a stable sort
 * needs to leave them as they arrived.
 */
#include "MIDI/Events/MidiOrder.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"

#include <tuple>

namespace ov {

namespace {

constexpr int kPedalOn = 64;

// The place of an event among the events of its tick, with the pedal value
// as second key where the pedal rule applies.
std::pair<int, int> TickRank(const SMidiEventOrderValues& event, bool withPedal)
{
    // Pairs compare by first number, then by second. The first is the slot within the tick; the
    // second only separates pedal events that share a slot.
    if (event.status == CMidiTrackEvent::kProgramChange)
        return { 0, 0 };
    if (event.status == CMidiTrackEvent::kNoteOff)
        return { 1, 0 };
    if (event.status == CMidiTrackEvent::kMeta && event.subType == CMidiTrackEvent::kMetaEndOfTrack)
        return { 5, 0 };
    // Pedal value 0 gives {2, 0}, 63 gives {2, 63} and 64 gives {4, 64}. Events of slot 3 at the
    // same tick therefore fall between a release and a press.
    if (withPedal && event.status == CMidiTrackEvent::kControlChange
        && event.subType == CMidiTrackEvent::kSustainController)
        return { event.controllerValue < kPedalOn ? 2 : 4, event.controllerValue };
    return { 3, 0 };
}

} // namespace

SMidiEventOrderValues SMidiEventOrderValues::Of(const CMidiTrackEvent& event)
{
    SMidiEventOrderValues values;
    values.status = event.GetStatus();
    values.subType = event.GetSubType();
    values.controllerValue = event.GetControllerValue();
    values.time = event.GetTime();
    values.secondTime = event.GetSecondTime();
    const CMidiSystem* system = event.GetMeasure() != nullptr ? event.GetMeasure()->GetSystem() : nullptr;
    // An event outside any measure or system gets -1 and so sorts ahead of system 0.
    values.systemIndex = system != nullptr ? system->GetIndex() : -1;
    values.pitch = event.GetPitch();
    return values;
}

bool SameTickRule(const SMidiEventOrderValues& a, const SMidiEventOrderValues& b)
{
    return TickRank(a, true) < TickRank(b, true);
}

bool CompareMeasureEvents(const SMidiEventOrderValues& a, const SMidiEventOrderValues& b)
{
    if (a.time != b.time)
        return a.time < b.time;
    return SameTickRule(a, b);
}

bool CompareMeasureEvents(const CMidiTrackEvent& a, const CMidiTrackEvent& b)
{
    return CompareMeasureEvents(SMidiEventOrderValues::Of(a), SMidiEventOrderValues::Of(b));
}

bool CompareMeasureEventsNotated(const SMidiEventOrderValues& a, const SMidiEventOrderValues& b)
{
    if (a.secondTime != b.secondTime)
        return a.secondTime < b.secondTime;
    // With the pedal rule off, sustain events drop to slot 3 and keep their arrival order among
    // the other events.
    return TickRank(a, false) < TickRank(b, false);
}

bool CompareMeasureEventsNotated(const CMidiTrackEvent& a, const CMidiTrackEvent& b)
{
    return CompareMeasureEventsNotated(SMidiEventOrderValues::Of(a), SMidiEventOrderValues::Of(b));
}

bool CompareTimelineEvents(const SMidiEventOrderValues* a, const SMidiEventOrderValues* b)
{
    // This test comes first so that two missing events give false; true both ways would break the
    // sort's order.
    if (a == nullptr)
        return false;
    if (b == nullptr)
        return true;
    // Times are counted from the start of a system, so they can be compared only once both events
    // are in the same one.
    if (a->systemIndex != b->systemIndex)
        return a->systemIndex < b->systemIndex;
    return CompareMeasureEvents(*a, *b);
}

bool CompareTimelineEvents(const CMidiTrackEvent* a, const CMidiTrackEvent* b)
{
    if (a == nullptr || b == nullptr)
        return a != nullptr && b == nullptr;
    const SMidiEventOrderValues first = SMidiEventOrderValues::Of(*a);
    const SMidiEventOrderValues second = SMidiEventOrderValues::Of(*b);
    return CompareTimelineEvents(&first, &second);
}

bool CompareArpeggioNotes(const SMidiEventOrderValues& a, const SMidiEventOrderValues& b)
{
    if (a.pitch != b.pitch)
        return a.pitch < b.pitch;
    return CompareTimelineEvents(&a, &b);
}

bool CompareMeasures(int systemIndexA, int trackNumberA, int systemIndexB, int trackNumberB)
{
    if (systemIndexA != systemIndexB)
        return systemIndexA < systemIndexB;
    return trackNumberA > trackNumberB;
}

bool CompareNoteGroups(int priorityA, LONG startA, int priorityB, LONG startB)
{
    return std::tie(priorityA, startA) < std::tie(priorityB, startB);
}

bool CompareIteratorTimes(LONG timeA, LONG timeB)
{
    return timeA < timeB;
}

bool CompareInstruments(const SMidiInstrumentOrderValues& a, const SMidiInstrumentOrderValues& b)
{
    if (a.hasStaff != b.hasStaff)
        return a.hasStaff;
    // Both flags are equal here, so testing a's alone is enough to pick the keys for both.
    if (a.hasStaff)
        return std::tie(a.partIndex, a.staffIndex, a.voice) < std::tie(b.partIndex, b.staffIndex, b.voice);
    return std::tie(a.device, a.channel) < std::tie(b.device, b.channel);
}

} // namespace ov
