// CMidiTrackEvent: life, times, placing, messages and view rectangles.

#include "MIDI/Events/MidiTrackEvent.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

namespace ov {

CMidiTrackEvent::~CMidiTrackEvent()
{
    // The derived parts are already destroyed here, so virtual calls made by the group or the
    // measure reach the base versions. Each back reference is cleared before its owner is told, so
    // a call back into this event finds it unlinked.
    if (CMidiNoteGroup* group = m_pGroup) {
        m_pGroup = nullptr;
        group->OnEventDestroyed(*this);
    }
    for (const auto& [view, rect] : m_viewRects) {
        // A rectangle may have been given to another event since; it is cleared only while it
        // still points here.
        if (rect != nullptr && rect->GetEvent() == this)
            rect->SetEvent(nullptr);
    }
    m_viewRects.clear();
    // An event deleted while placed leaves its measure's list first.
    if (CMidiMeasure* measure = m_pMeasure) {
        m_pMeasure = nullptr;
        measure->RemoveEvent(*this, false);
    }
}

bool CMidiTrackEvent::SetTime(LONG time)
{
    m_time = time;
    return true;
}

bool CMidiTrackEvent::SetSecondTime(LONG time)
{
    m_secondTime = time;
    return true;
}

bool CMidiTrackEvent::SetTimes(LONG time, LONG secondTime)
{
    // Calling the virtual setters, not the fields, lets a derived event react to both changes.
    SetTime(time);
    SetSecondTime(secondTime);
    return true;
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
    // With a system starting at tick 1920, a time of 480 gives 2400.
    return system != nullptr ? system->GetStartTick() + m_time : m_time;
}

LONG CMidiTrackEvent::GetSecondAbsoluteTime() const
{
    // Unplaced, this answers 0, whereas GetAbsoluteTime answers the bare time.
    if (m_pMeasure == nullptr)
        return 0;
    const CMidiSystem* system = m_pMeasure->GetSystem();
    return system != nullptr ? system->GetStartTick() + m_secondTime : m_secondTime;
}

bool CMidiTrackEvent::AttachToMeasure(CMidiMeasure& measure)
{
    if (m_pMeasure == &measure)
        return false;
    // The back reference is set before AddEvent, so if the measure attaches the event in turn,
    // that call answers false and the exchange ends.
    m_pMeasure = &measure;
    measure.AddEvent(*this);
    return true;
}

bool CMidiTrackEvent::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    if (m_pMeasure != &measure)
        return false;
    // Must be worked out while m_pMeasure is still set: GoesWithModel finds the model through the
    // measure. The flag carries the answer into the destructors, where that link is gone.
    m_bGoesWithModel = destroy && GoesWithModel();
    m_pMeasure = nullptr;
    measure.RemoveEvent(*this, false);
    // The destructor finds no measure and so does not remove the event a second time. After a true
    // answer with destroy, the caller must not use the event again.
    if (destroy)
        delete this;
    return true;
}

bool CMidiTrackEvent::GoesWithModel() const
{
    if (m_bGoesWithModel)
        return true;
    const CMidi* model = GetMidi();
    return model != nullptr && model->IsTearingDown();
}

DWORD CMidiTrackEvent::GetStatus(int /*index*/) const
{
    return static_cast<DWORD>(m_status);
}

DWORD CMidiTrackEvent::GetMessage(int index) const
{
    return GetStatus(index);
}

bool CMidiTrackEvent::WriteToFile(CMidiByteBuffer& /*buffer*/, int /*which*/) const
{
    return true;
}

bool CMidiTrackEvent::CanEdit(bool check) const
{
    // Without check the answer is true even for generated events.
    return !check || m_pGroup == nullptr;
}

bool CMidiTrackEvent::IsInScoreMeasure() const
{
    return m_pMeasure != nullptr && m_pMeasure->GetScoreMeasure() != nullptr;
}

CMidiRect* CMidiTrackEvent::GetViewRect(const CMidiViewBase* view) const
{
    // find is used so that asking for an unknown view adds no empty entry to the map.
    const auto held = m_viewRects.find(view);
    return held != m_viewRects.end() ? held->second : nullptr;
}

void CMidiTrackEvent::SetViewRect(const CMidiViewBase* view, CMidiRect* rect)
{
    // Replaces an earlier entry for the view without deleting its rectangle, which the event does
    // not own.
    m_viewRects[view] = rect;
}

void CMidiTrackEvent::RemoveViewRect(const CMidiViewBase* view)
{
    m_viewRects.erase(view);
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
