/*
 * Walks one track's events by keeping a cursor (m_node) in the event list of the measure being
 * played and moving to another system when that list runs out. Next steps inside the list;
 * NextSystem takes over at its edge, letting StepSystem choose the system and PlayedMeasure choose
 * whose events sound there. The event list may therefore belong to an earlier measure than
 * m_system, while m_systemStart is the current system's start and shifts the event times. Seeking
 * prepares the same fields, and the first Next after it clears m_beforeStart.
 */
#include "MIDI/Playback/MidiTrackIterator.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Parts/PlayOrder.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace ov {

namespace {

constexpr LONG kEarliest = std::numeric_limits<LONG>::min();
constexpr LONG kLatest = std::numeric_limits<LONG>::max();

LONG AddTicks(LONG a, LONG b)
{
    // The sum is formed in long long and clamped, so a time near the limits sticks there instead
    // of wrapping: kLatest plus 1 stays kLatest.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<LONG>(std::clamp<long long>(sum, kEarliest, kLatest));
}

} // namespace

CMidiTrackIterator::CMidiTrackIterator(bool forward, CMidiTrack& track, CPlayOrder* playOrder, bool ownsPlayOrder)
    : m_track(track), m_playOrder(playOrder), m_forward(forward)
{
    // m_playOrder is the pointer used everywhere; the owning one only ties deletion to the
    // iterator. Without ownership the caller keeps the order alive.
    if (ownsPlayOrder)
        m_ownedPlayOrder.reset(playOrder);
}

CMidiTrackIterator::~CMidiTrackIterator() = default;

LONG CMidiTrackIterator::GetTime(int timeKind) const
{
    // This test comes first because a seek can leave an event in m_position while the walk still
    // counts as before its start.
    if (m_beforeStart)
        return m_forward ? kEarliest : kLatest;
    if (m_position.event != nullptr)
        return AddTicks(m_position.event->GetTime(timeKind), m_systemStart);
    if (m_position.measure != nullptr) {
        const LONG length = m_system != nullptr ? m_system->GetLength() : 0;
        return m_forward ? m_systemStart : AddTicks(m_systemStart, length);
    }
    return m_forward ? kLatest : kEarliest;
}

CMidiMeasure* CMidiTrackIterator::PlayedMeasure(const CMidiSystem& system) const
{
    CMidiMeasure* own = system.GetTrackMeasure(m_track);
    // Consecutive repeats are followed back to their source: if measures 4 and 5 both repeat, 5
    // plays the events of 3. A chain with no source falls back to the system's own measure.
    CMidiMeasure* played = own;
    while (played != nullptr && played->RepeatsLast())
        played = played->GetPrevious();
    return played != nullptr ? played : own;
}

TMidiEventPos CMidiTrackIterator::PositionOf(CMidiTrackEvent* event, int messageIndex) const
{
    CMidiMeasure* own = m_system != nullptr ? m_system->GetTrackMeasure(m_track) : nullptr;
    TMidiEventPos position;
    position.event = event;
    // The measure is filled in only for an event borrowed from another measure; for an ordinary
    // event it stays null.
    position.measure = own != nullptr && own != event->GetMeasure() ? own : nullptr;
    position.messageIndex = messageIndex;
    return position;
}

TMidiEventPos CMidiTrackIterator::MarkerPosition() const
{
    CMidiMeasure* own = m_system != nullptr ? m_system->GetTrackMeasure(m_track) : nullptr;
    TMidiEventPos position;
    position.measure = own != nullptr ? own : m_measure;
    position.messageIndex = 1;
    return position;
}

bool CMidiTrackIterator::End()
{
    // An empty position with m_beforeStart false is what IsAtEnd tests, and the null measure makes
    // further calls of Next return false.
    m_position = {};
    m_systemStart = 0;
    m_system = nullptr;
    m_measure = nullptr;
    m_beforeStart = false;
    return false;
}

bool CMidiTrackIterator::Next()
{
    if (m_forward) {
        if (m_measure == nullptr)
            return m_beforeStart ? NextSystem() : false;
        m_beforeStart = false;
        const CMidiMeasure::EventList& events = m_measure->GetEvents();
        if (m_node == events.end())
            return NextSystem();
        // After a marker m_node already stands on the first unplayed event, so advancing here
        // would skip it.
        if (!m_jump)
            ++m_node;
        m_jump = false;
        if (m_node == events.end())
            return NextSystem();
        m_position = PositionOf(*m_node, 1);
        return true;
    }
    if (m_measure == nullptr)
        return m_beforeStart ? NextSystem() : false;
    m_jump = false;
    m_beforeStart = false;
    // A marker needs no special case backward: it leaves m_node at end(), and the decrement below
    // reaches the last event.
    if (m_node == m_measure->GetEvents().begin())
        return NextSystem();
    --m_node;
    m_position = PositionOf(*m_node, -1);
    return true;
}

void CMidiTrackIterator::StepSystem()
{
    CMidiSystem* previous = m_system;
    const bool hadCurrent = m_measure != nullptr && m_system != nullptr;
    if (m_playOrder == nullptr) {
        CMidiPart* part = m_track.GetPart();
        if (hadCurrent)
            m_system = m_forward ? m_system->GetNext() : m_system->GetPrev();
        else
            m_system = m_forward ? part->GetFirstSystem() : part->GetLastSystem();
        if (m_system != nullptr)
            m_systemStart = m_system->GetStartTick();
        return;
    }
    if (!hadCurrent) {
        m_playOrderIndex = m_forward ? 0 : m_playOrder->GetCount() - 1;
        m_system = m_playOrder->GetMidiSystem(m_playOrderIndex);
        m_systemStart = m_forward ? 0 : m_playOrder->GetStartTick(m_playOrderIndex);
    } else if (m_forward) {
        // Forward adds the length of the system being left, so this must precede the change of
        // m_system; backward subtracts the length of the one entered. With lengths 480 and 960,
        // the third entry starts at 1440, and stepping back gives 480.
        m_systemStart = AddTicks(m_systemStart, m_system->GetLength());
        m_system = m_playOrder->GetMidiSystem(++m_playOrderIndex);
    } else {
        m_system = m_playOrder->GetMidiSystem(--m_playOrderIndex);
        if (m_system != nullptr)
            m_systemStart = AddTicks(m_systemStart, -m_system->GetLength());
    }
    // With systems written A B C and played A B A C, both B to A and A to C are jumps, since
    // neither is the written neighbour.
    if (previous != nullptr && m_system != nullptr)
        m_jump = m_jump || m_system != (m_forward ? previous->GetNext() : previous->GetPrev());
}

bool CMidiTrackIterator::NextSystem()
{
    if ((m_measure == nullptr || m_system == nullptr) && !m_beforeStart)
        return false;
    m_jump = false;
    for (;;) {
        StepSystem();
        m_beforeStart = false;
        if (m_system == nullptr)
            return End();
        m_measure = PlayedMeasure(*m_system);
        // A system without a measure for this track ends the walk, whereas an empty measure is
        // merely passed over.
        if (m_measure == nullptr)
            return End();
        const CMidiMeasure::EventList& events = m_measure->GetEvents();
        // Past this test the list can be empty only on a jump, which keeps std::prev and the
        // dereference below valid.
        if (!m_jump && events.empty())
            continue;
        // A marker leaves the system's first event in the walk's direction for
        // the next step; otherwise the walk stands on that event.
        if (m_jump) {
            m_node = m_forward ? events.begin() : events.end();
            m_position = MarkerPosition();
        } else {
            m_node = m_forward ? events.begin() : std::prev(events.end());
            m_position = PositionOf(*m_node, m_forward ? 1 : -1);
        }
        return true;
    }
}

} // namespace ov
