// IControlChange: the list of the control events that play a chunk's
// messages. It is the chunk's half of the two-way link whose other half is
// CMidiControlEvent::SetSource, so it is kept here with the MIDI model's
// events; the chunks know the events only by name. GUI thread.

#include "Score/Chunks/MidiEvents/ControlChange.h"

#include "MIDI/Events/MidiControlEvent.h"

#include <algorithm>
#include <utility>

namespace ov {

IControlChange::~IControlChange()
{
    // Each event calls back into RemoveEvent, so the list is emptied first.
    const std::vector<CMidiControlEvent*> events = std::move(m_events);
    m_events.clear();
    for (CMidiControlEvent* event : events)
        event->SetSource(nullptr, -1);
}

void IControlChange::AddEvent(CMidiControlEvent& event, int index)
{
    if (std::find(m_events.begin(), m_events.end(), &event) == m_events.end())
        m_events.push_back(&event);
    event.SetSource(this, index);
}

void IControlChange::RemoveEvent(CMidiControlEvent& event)
{
    m_events.erase(std::remove(m_events.begin(), m_events.end(), &event), m_events.end());
    if (event.GetSource() == this)
        event.SetSource(nullptr, -1);
}

CMidiControlEvent* IControlChange::GetFirstEvent() const
{
    return m_events.empty() ? nullptr : m_events.front();
}

} // namespace ov
