/*
 * Keeps the ordered list of events that a note group has generated and destroys them on request.
 * Trim, DeleteAll, DeleteInMeasure and Prune only choose events; all of them pass a copy of their
 * choice to Destroy, which widens it by tied pieces, unlists the events and then destroys them
 * with the busy flag set. FirstReusable and RunEnd rely on event order, which Insert leaves to its
 * caller and Sort restores.
 */
#include "MIDI/NoteGroups/MidiAddedEvents.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiOrder.h"
#include "MIDI/Model/MidiMeasure.h"

#include <algorithm>

namespace ov {

namespace {

// The event and, asked for, the note's next tied pieces that stand for no
// score note (a note tied on to a score note's piece keeps that piece).
void CollectDestroyed(CMidiTrackEvent& event, bool withTied, std::vector<CMidiTrackEvent*>& destroyed)
{
    // Two listed pieces of one chain can both lead to the same later piece, and an event collected
    // twice would be destroyed twice.
    const auto add = [&destroyed](CMidiTrackEvent* one) {
        if (std::find(destroyed.begin(), destroyed.end(), one) == destroyed.end())
            destroyed.push_back(one);
    };
    add(&event);
    auto* note = dynamic_cast<CMidiNote*>(&event);
    if (!withTied || note == nullptr)
        return;
    // The count ends the walk even if the tie links should form a ring.
    CMidiNote* piece = note->GetNextTie();
    for (int count = 0; piece != nullptr && piece->GetScoreObject() == nullptr && count < CMidiNote::kMaxChainLength;
         ++count) {
        add(piece);
        piece = piece->GetNextTie();
    }
}

// An event that lies in a measure has to leave through it, so that the measure does not keep a
// pointer to it; only one without a measure is deleted directly.
void DestroyEvent(CMidiTrackEvent& event)
{
    if (CMidiMeasure* measure = event.GetMeasure())
        measure->RemoveEvent(event, true);
    else
        delete &event;
}

} // namespace

template <typename Event>
typename CMidiAddedEvents<Event>::Iterator CMidiAddedEvents<Event>::FirstReusable(const CMidiMeasure& measure)
{
    return std::find_if(m_events.begin(), m_events.end(),
                        [&measure](const Event* event) { return event->GetMeasure() == &measure; });
}

// Without an event in the measure both ends are the list's end, so the run is empty and new events
// are appended. Only the first run is found, which is why the list must be in event order.
template <typename Event>
typename CMidiAddedEvents<Event>::Iterator CMidiAddedEvents<Event>::RunEnd(const CMidiMeasure& measure)
{
    return std::find_if(FirstReusable(measure), m_events.end(),
                        [&measure](const Event* event) { return event->GetMeasure() != &measure; });
}

template <typename Event>
void CMidiAddedEvents<Event>::Insert(Iterator before, Event& event)
{
    if (std::find(m_events.begin(), m_events.end(), &event) == m_events.end())
        m_events.insert(before, &event);
}

template <typename Event>
void CMidiAddedEvents<Event>::Sort()
{
    m_events.sort([](const Event* a, const Event* b) { return CompareTimelineEvents(a, b); });
}

template <typename Event>
void CMidiAddedEvents<Event>::Trim(Iterator from, Iterator to, bool withTied)
{
    // The copy is needed because Destroy erases the very nodes that the two iterators point at.
    Destroy(std::vector<Event*>(from, to), withTied);
}

template <typename Event>
void CMidiAddedEvents<Event>::DeleteAll(bool withTied)
{
    Destroy(std::vector<Event*>(m_events.begin(), m_events.end()), withTied);
}

template <typename Event>
void CMidiAddedEvents<Event>::DeleteInMeasure(const CMidiMeasure& measure, bool withTied)
{
    std::vector<Event*> events;
    for (Event* event : m_events) {
        if (event->GetMeasure() == &measure)
            events.push_back(event);
    }
    Destroy(events, withTied);
}

template <typename Event>
void CMidiAddedEvents<Event>::Prune(const std::vector<CMidiMeasure*>& kept, bool withTied)
{
    std::vector<Event*> events;
    for (Event* event : m_events) {
        // An event that lies in no measure is not found among the kept ones either and goes too,
        // unless the kept list holds a null.
        if (std::find(kept.begin(), kept.end(), event->GetMeasure()) == kept.end())
            events.push_back(event);
    }
    Destroy(events, withTied);
}

template <typename Event>
void CMidiAddedEvents<Event>::Forget(const CMidiTrackEvent& event)
{
    if (!m_busy)
        m_events.remove_if([&event](const Event* held) { return held == &event; });
}

template <typename Event>
void CMidiAddedEvents<Event>::Destroy(const std::vector<Event*>& events, bool withTied)
{
    std::vector<CMidiTrackEvent*> destroyed;
    for (Event* event : events)
        CollectDestroyed(*event, withTied, destroyed);
    // This also drops listed tied pieces that the caller did not choose but CollectDestroyed
    // added, so no entry outlives its event.
    m_events.remove_if([&destroyed](const Event* held) {
        return std::find(destroyed.begin(), destroyed.end(), held) != destroyed.end();
    });
    m_busy = true;
    // Later pieces of a chain go first.
    for (auto event = destroyed.rbegin(); event != destroyed.rend(); ++event)
        DestroyEvent(**event);
    m_busy = false;
}

// The member templates are defined in this source only, so an event type needs an instantiation
// here and its extern declaration in the header.
template class CMidiAddedEvents<CMidiNote>;
template class CMidiAddedEvents<CMidiTrackEvent>;

} // namespace ov
