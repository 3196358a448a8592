#pragma once

// CMidiAddedEvents: the events a note group generated and owns (notes of
// an ornament, tied pieces a lengthening split off, tempo events), kept in
// event order so that the events of one measure form one run. An Apply
// reuses the run of its measure (FirstReusable up to RunEnd), inserts new
// events before the run's end and trims what it did not reuse.
//
// The list is changed by its own operations only: every operation that
// destroys events takes them (and, for notes asked with their tied pieces,
// the next tied pieces that stand for no score note) out of the list
// first and destroys them while busy, so that the destroyed events' calls
// back (OnEventDestroyed, which forgets an event only while not busy) find
// nothing left to edit. GUI thread.

#include <list>
#include <vector>

namespace ov {

class CMidiMeasure;
class CMidiNote;
class CMidiTrackEvent;

template <typename Event>
class CMidiAddedEvents {
public:
    using List = std::list<Event*>;
    using Iterator = typename List::iterator;

    CMidiAddedEvents() = default;
    CMidiAddedEvents(const CMidiAddedEvents&) = delete;
    CMidiAddedEvents& operator=(const CMidiAddedEvents&) = delete;

    const List& Get() const { return m_events; }
    bool IsEmpty() const { return m_events.empty(); }
    // Set while the list destroys its own events.
    bool IsBusy() const { return m_busy; }

    // The whole list, for a group that reuses all its events.
    Iterator Begin() { return m_events.begin(); }
    Iterator End() { return m_events.end(); }
    // The first event that lies in the measure (the end without one).
    Iterator FirstReusable(const CMidiMeasure& measure);
    // The node after the run of the measure's events that begins at
    // FirstReusable (the end of the list when the run reaches it).
    Iterator RunEnd(const CMidiMeasure& measure);
    // Puts the event in front of the node; nothing when it is listed.
    void Insert(Iterator before, Event& event);
    // Appends the event; nothing when it is listed.
    void Append(Event& event) { Insert(m_events.end(), event); }
    // Back into event order.
    void Sort();

    // Destroys the events from one node up to (without) the other.
    void Trim(Iterator from, Iterator to, bool withTied);
    void DeleteAll(bool withTied);
    void DeleteInMeasure(const CMidiMeasure& measure, bool withTied);
    // Destroys every event whose measure the kept measures do not name.
    void Prune(const std::vector<CMidiMeasure*>& kept, bool withTied);
    // Takes every entry of the event out without destroying it; nothing
    // while busy.
    void Forget(const CMidiTrackEvent& event);

private:
    // Takes the events out and destroys them.
    void Destroy(const std::vector<Event*>& events, bool withTied);

    List m_events;
    bool m_busy = false;
};

using CMidiAddedNotes = CMidiAddedEvents<CMidiNote>;

extern template class CMidiAddedEvents<CMidiNote>;
extern template class CMidiAddedEvents<CMidiTrackEvent>;

} // namespace ov
