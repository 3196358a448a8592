#include "Score/Chunks/MidiEvents/ControlChange.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiSyncObject.h"
#include "Score/Systems/System.h"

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

bool MoveChunkToTime(CMeasureChunk& chunk, COperationRecorder& recorder, CMidiSyncObject& midiSystem, int time)
{
    CMeasure* measure = chunk.GetMeasure();
    CSystem* own = measure != nullptr ? measure->GetSystem() : nullptr;
    if (own == nullptr)
        return false;
    if (own->GetMidiObject() != &midiSystem) {
        auto* column = dynamic_cast<CSystem*>(midiSystem.GetScoreObject());
        CMeasure* destination = column != nullptr ? column->GetMeasure(own->IndexOfMeasure(measure)) : nullptr;
        if (destination == nullptr)
            return false;
        chunk.ChangeMeasure(recorder, *destination);
        measure = destination;
    }
    int position = measure->TicksToPosition(time);
    if (position == chunk.GetPosition())
        return true;
    int corrected = position;
    if (!chunk.ClampPosition(position, corrected))
        position = corrected;
    return chunk.MoveToPosition(recorder, position);
}

} // namespace ov
