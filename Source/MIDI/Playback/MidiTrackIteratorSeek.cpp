#include "MIDI/Playback/MidiTrackIterator.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Parts/PlayOrder.h"

#include <algorithm>

namespace ov {

void CMidiTrackIterator::ClearToStart()
{
    m_position = {};
    m_system = nullptr;
    m_measure = nullptr;
    m_systemStart = 0;
    m_playOrderIndex = -1;
}

void CMidiTrackIterator::Seek(int timeKind, LONG tick)
{
    m_beforeStart = true;
    m_jump = false;
    m_system = nullptr;
    CMidiSystem* system = nullptr;
    if (tick >= 0) {
        if (m_playOrder != nullptr) {
            m_playOrderIndex = m_playOrder->EntryAt(m_forward ? tick : tick - 1);
            system = m_playOrder->GetMidiSystem(m_playOrderIndex);
        } else {
            system = m_track.GetPart()->FindSystem(tick, !m_forward);
        }
    }
    if (system == nullptr) {
        ClearToStart();
        return;
    }
    m_system = system;
    m_systemStart = m_playOrder != nullptr ? m_playOrder->GetStartTick(m_playOrderIndex) : system->GetStartTick();
    PositionInSystem(timeKind, tick - m_systemStart);
}

void CMidiTrackIterator::SetDirection(bool forward, int timeKind, LONG tick)
{
    m_forward = forward;
    Seek(timeKind, tick);
}

void CMidiTrackIterator::SeekModelTime(int timeKind, LONG tick)
{
    m_beforeStart = true;
    m_jump = false;
    m_system = nullptr;
    // The column holding the tick (forward) or the tick before it: a tick on
    // a column's start belongs to that column, not to the end of the one
    // before, which the play order may place elsewhere.
    CMidiSystem* system = tick >= 0 ? m_track.GetPart()->FindSystem(tick, !m_forward) : nullptr;
    if (system == nullptr) {
        ClearToStart();
        return;
    }
    LONG offset = tick - system->GetStartTick();
    if (m_playOrder != nullptr) {
        m_playOrderIndex = m_playOrder->FindEntry(system->GetScoreSystem(), m_forward, !m_forward);
        CMidiSystem* played = m_playOrder->GetMidiSystem(m_playOrderIndex);
        if (played == nullptr) {
            ClearToStart();
            return;
        }
        // A column the order skips: the walk goes on from the start (or,
        // backward, the end) of the nearest played one.
        if (played != system)
            offset = m_forward ? 0 : played->GetLength();
        system = played;
        m_systemStart = m_playOrder->GetStartTick(m_playOrderIndex);
    } else {
        m_systemStart = system->GetStartTick();
    }
    m_system = system;
    PositionInSystem(timeKind, offset);
}

void CMidiTrackIterator::SetDirectionModelTime(bool forward, int timeKind, LONG tick)
{
    m_forward = forward;
    SeekModelTime(timeKind, tick);
}

void CMidiTrackIterator::PositionInSystem(int timeKind, LONG offset)
{
    m_measure = PlayedMeasure(*m_system);
    if (m_measure == nullptr) {
        ClearToStart();
        return;
    }
    const CMidiMeasure::EventList& events = m_measure->GetEvents();
    CMidiTrackEvent* found
        = m_forward ? m_measure->FindLastBefore(offset, timeKind) : m_measure->FindFirstFrom(offset, timeKind);
    if (found != nullptr) {
        m_node = std::find(events.begin(), events.end(), found);
        m_position = PositionOf(found, m_forward ? 1 : -1);
        return;
    }
    m_position = {};
    if (events.empty()) {
        // The next step leaves the empty measure for the next system.
        m_node = events.begin();
        return;
    }
    // The sought system's first (last) event is the next step's: the walk
    // stands at the end of the system played before it (the start of the
    // one played after it, backward).
    CMidiSystem* neighbour = nullptr;
    int index = m_playOrderIndex;
    if (m_playOrder != nullptr) {
        index += m_forward ? -1 : 1;
        neighbour = m_playOrder->GetMidiSystem(index);
    } else {
        neighbour = m_forward ? m_system->GetPrev() : m_system->GetNext();
    }
    CMidiMeasure* measure = neighbour != nullptr ? PlayedMeasure(*neighbour) : nullptr;
    if (measure == nullptr) {
        ClearToStart();
        return;
    }
    m_playOrderIndex = index;
    m_system = neighbour;
    m_systemStart = m_playOrder != nullptr ? m_playOrder->GetStartTick(index) : neighbour->GetStartTick();
    m_measure = measure;
    m_node = m_forward ? measure->GetEvents().end() : measure->GetEvents().begin();
}

CMidiSystem* CMidiTrackIterator::GetPreviousPlayedSystem() const
{
    if (m_playOrder != nullptr)
        return m_playOrder->GetMidiSystem(m_forward ? m_playOrderIndex - 1 : m_playOrderIndex + 1);
    if (m_system == nullptr)
        return nullptr;
    return m_forward ? m_system->GetPrev() : m_system->GetNext();
}

void CMidiTrackIterator::SetDirectionOnly(bool forward)
{
    if (forward == m_forward)
        return;
    if (m_beforeStart) {
        End();
    } else if (IsAtEnd()) {
        ClearToStart();
        m_beforeStart = true;
    }
    m_forward = forward;
}

} // namespace ov
