// CMidiDurationEvent: the end event kept beside the event.

#include "MIDI/Events/MidiDurationEvent.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"

namespace ov {

// An end that names another event as its owner is left alone.
CMidiDurationEvent::~CMidiDurationEvent()
{
    if (m_pEnd != nullptr && m_pEnd->GetOwner() == this)
        DropEndEvent();
    m_pEnd = nullptr;
}

CMidiTrackEvent* CMidiDurationEvent::GetEndEvent() const
{
    return m_pEnd;
}

// The end's times are recomputed from this event, so time 960 with duration 480 puts it at 1440.
// Its place in the list is renewed only on request, and only when both events lie in the same
// measure.
void CMidiDurationEvent::MoveEndEvent(bool replace)
{
    if (m_pEnd == nullptr)
        return;
    m_pEnd->SetTimes(GetTime() + m_duration, GetSecondTime() + m_secondDuration);
    CMidiMeasure* measure = GetMeasure();
    if (replace && measure != nullptr && m_pEnd->GetMeasure() == measure)
        measure->PlaceEvent(*m_pEnd, this);
}

bool CMidiDurationEvent::SetTime(LONG time)
{
    if (time == GetTime())
        return true;
    CMidiEvent::SetTime(time);
    // Creates or drops the end as needed before the move; the move does nothing if no end is left.
    UpdateEndEvent();
    MoveEndEvent(true);
    return true;
}

bool CMidiDurationEvent::SetDuration(LONG duration)
{
    if (duration == m_duration)
        return true;
    m_duration = duration;
    UpdateEndEvent();
    MoveEndEvent(true);
    return true;
}

bool CMidiDurationEvent::SetSecondTime(LONG time)
{
    if (time == GetSecondTime())
        return true;
    CMidiEvent::SetSecondTime(time);
    // The second time base changes the end's times but not its place in the list.
    MoveEndEvent(false);
    return true;
}

bool CMidiDurationEvent::SetSecondDuration(LONG duration)
{
    if (duration == m_secondDuration)
        return true;
    m_secondDuration = duration;
    MoveEndEvent(false);
    return true;
}

bool CMidiDurationEvent::SetDurations(LONG duration, LONG secondDuration)
{
    SetDuration(duration);
    SetSecondDuration(secondDuration);
    return true;
}

// Both fields are set before the end is touched, so it moves once and never to a mix of new time
// and old duration.
void CMidiDurationEvent::SetTimeAndDuration(LONG time, LONG duration)
{
    CMidiEvent::SetTime(time);
    m_duration = duration;
    UpdateEndEvent();
    MoveEndEvent(true);
}

bool CMidiDurationEvent::AttachToMeasure(CMidiMeasure& measure)
{
    if (!CMidiEvent::AttachToMeasure(measure))
        return false;
    // Must follow the base call, because an end is made only when GetMeasure finds a measure.
    UpdateEndEvent();
    return true;
}

bool CMidiDurationEvent::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    if (!CMidiEvent::DetachFromMeasure(measure, destroy))
        return false;
    // With destroy set, the base call may already have ended this object, so no member is touched
    // afterwards.
    if (!destroy)
        UpdateEndEvent();
    return true;
}

// Keeps the rule that an end exists only while the event is in a measure and its duration is not
// negative; duration 0 still has one. An existing end is left where it is, and callers move it.
void CMidiDurationEvent::UpdateEndEvent()
{
    CMidiMeasure* measure = GetMeasure();
    if (measure == nullptr || m_duration < 0) {
        DropEndEvent();
        return;
    }
    if (m_pEnd == nullptr)
        AdoptEndEvent(CreateEndEvent());
}

void CMidiDurationEvent::AdoptEndEvent(CMidiDurationEndEvent* end)
{
    m_pEnd = end;
    if (end == nullptr)
        return;
    end->SetOwner(this);
    // Times are set before the end enters the list, so it is never added with stale ones.
    MoveEndEvent(false);
    CMidiMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return;
    // Taken out of its former measure without being destroyed, as it is added to this one next.
    if (end->GetMeasure() != nullptr && end->GetMeasure() != measure)
        end->GetMeasure()->RemoveEvent(*end, false);
    if (end->GetMeasure() == nullptr)
        measure->AddEvent(*end);
    measure->PlaceEvent(*end, this);
}

void CMidiDurationEvent::DropEndEvent()
{
    CMidiDurationEndEvent* end = m_pEnd;
    if (end == nullptr)
        return;
    // Both links are cut before the end is destroyed, so its destructor finds no owner to write
    // to. A measure that holds the end removes and destroys it; otherwise it is deleted here.
    m_pEnd = nullptr;
    end->SetOwner(nullptr);
    if (CMidiMeasure* holder = end->GetMeasure())
        holder->RemoveEvent(*end, true);
    else
        delete end;
}

CMidiDurationEndEvent* CMidiDurationEvent::CreateEndEvent()
{
    CMidi* model = GetMidi();
    return new CMidiDurationEndEvent(model != nullptr ? model->NewId() : -1, *this);
}

CString CMidiDurationEvent::GetParamText(int column, int which) const
{
    if (column != kColumnDuration)
        return CMidiEvent::GetParamText(column, which);
    const CMidiMeasure* measure = GetMeasure();
    const CMidiSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    // Splitting ticks into measures and beats needs the system, so without one the text is empty.
    if (system == nullptr)
        return CString();
    LONG measures = 0;
    LONG beats = 0;
    LONG ticks = 0;
    system->SplitTicks(GetDuration(which), measures, beats, ticks);
    CString text;
    // Ticks are padded to four digits: 1 measure, 2 beats and 60 ticks read 1:2:0060.
    text.Format("%d:%d:%04d", static_cast<int>(measures), static_cast<int>(beats), static_cast<int>(ticks));
    return text;
}

} // namespace ov
