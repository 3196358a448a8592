// CMidiNoteGroup: the registration with measures and the members shared by
// every effect, and which ornament plays a note.

#include "MIDI/NoteGroups/MidiNoteGroup.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiOrder.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>

namespace ov {

namespace {

// A measure without a system yields -1, so the sort in AddMeasure puts it ahead of index 0.
int SystemIndexOf(const CMidiMeasure& measure)
{
    return measure.GetSystem() != nullptr ? measure.GetSystem()->GetIndex() : -1;
}

int TrackIndexOf(const CMidiMeasure& measure)
{
    return measure.GetTrack() != nullptr ? measure.GetTrack()->GetIndex() : -1;
}

} // namespace

CMidiNoteGroup::CMidiNoteGroup(int kind, LONG id) : CMidiObject(id), m_kind(kind) {}

CMidiNoteGroup::~CMidiNoteGroup()
{
    // Members go before measures, since each removal may already drop a measure. The derived part
    // is gone by now, so virtual calls made on the way, OnMeasureLeft included, end in this class.
    while (!m_members.empty())
        CMidiNoteGroup::RemoveEvent(*m_members.front());
    while (!m_measures.empty())
        RemoveMeasure(*m_measures.front());
}

// The tests run upwards and lean on the numeric order of EKind: kind 5 fails the first bound and
// gets 1, kind 13 falls through to 4, kind 20 to 5. A new kind must be numbered into the range
// whose class it shares.
int CMidiNoteGroup::GetPrecedenceClass(int kind)
{
    if (kind <= kFermata)
        return 0;
    if (kind <= kAccent)
        return 1;
    if (kind <= kSlur)
        return 2;
    if (kind == kArpeggio)
        return 3;
    return kind <= kStyleList ? 4 : 5;
}

bool CMidiNoteGroup::AddMeasure(CMidiMeasure& measure)
{
    if (std::find(m_measures.begin(), m_measures.end(), &measure) != m_measures.end())
        return false;
    m_measures.push_back(&measure);
    std::stable_sort(m_measures.begin(), m_measures.end(), [](const CMidiMeasure* a, const CMidiMeasure* b) {
        const int systemA = SystemIndexOf(*a);
        const int systemB = SystemIndexOf(*b);
        return systemA != systemB ? systemA < systemB : TrackIndexOf(*a) < TrackIndexOf(*b);
    });
    // The measure is in m_measures before it is told, so when it calls back into AddMeasure the
    // search finds it and the exchange ends there.
    measure.AddNoteGroup(*this);
    return true;
}

void CMidiNoteGroup::RemoveAllMeasures()
{
    while (!m_measures.empty())
        RemoveMeasure(*m_measures.front());
}

bool CMidiNoteGroup::RemoveMeasure(CMidiMeasure& measure)
{
    const auto held = std::find(m_measures.begin(), m_measures.end(), &measure);
    if (held == m_measures.end())
        return false;
    // Erased before the measure is told, for the same reason as in AddMeasure: a call back finds
    // nothing and returns false. OnMeasureLeft runs last, when both sides have let go.
    m_measures.erase(held);
    measure.RemoveNoteGroup(*this);
    OnMeasureLeft(measure);
    return true;
}

bool CMidiNoteGroup::AddEvent(CMidiTrackEvent& event)
{
    auto* note = dynamic_cast<CMidiNote*>(&event);
    // True means that the note took the group and has called back here; that inner call, for which
    // AddNoteGroup returns false, does the work below.
    if (note != nullptr && note->AddNoteGroup(*this))
        return true;
    CMidiMeasure* measure = event.GetMeasure();
    if (measure == nullptr || std::find(m_members.begin(), m_members.end(), &event) != m_members.end())
        return false;
    // Asked before the event joins, or it would count itself and its measure would never be
    // registered.
    const bool measureHeld = std::any_of(m_members.begin(), m_members.end(),
                                         [measure](const CMidiTrackEvent* member) { return member->GetMeasure() == measure; });
    m_members.push_back(&event);
    std::stable_sort(m_members.begin(), m_members.end(),
                     [](const CMidiTrackEvent* a, const CMidiTrackEvent* b) { return CompareTimelineEvents(a, b); });
    if (!measureHeld)
        AddMeasure(*measure);
    return false;
}

bool CMidiNoteGroup::RemoveEvent(CMidiTrackEvent& event)
{
    auto* note = dynamic_cast<CMidiNote*>(&event);
    if (note != nullptr && note->RemoveNoteGroup(*this))
        return true;
    // The event leaves first, so the search below sees only the remaining members and the measure
    // goes with its last one.
    EraseMember(event);
    CMidiMeasure* measure = event.GetMeasure();
    // An event without a measure cannot say which registration to drop, so all of them are
    // compared with what the remaining members need.
    if (measure == nullptr) {
        PruneMeasures();
        return true;
    }
    const bool measureHeld = std::any_of(m_members.begin(), m_members.end(),
                                         [measure](const CMidiTrackEvent* member) { return member->GetMeasure() == measure; });
    if (!measureHeld)
        RemoveMeasure(*measure);
    return true;
}

void CMidiNoteGroup::RemoveAllEvents()
{
    // A member that would not leave (a removal that keeps it) ends the loop
    // instead of turning it forever.
    while (!m_members.empty()) {
        const std::size_t before = m_members.size();
        RemoveEvent(*m_members.front());
        if (m_members.size() >= before)
            EraseMember(*m_members.front());
    }
}

void CMidiNoteGroup::EraseMember(const CMidiTrackEvent& event)
{
    // Takes out duplicates too, which AppendMember can let in.
    m_members.erase(std::remove(m_members.begin(), m_members.end(), &event), m_members.end());
}

std::vector<CMidiMeasure*> CMidiNoteGroup::GetMeasures() const
{
    std::vector<CMidiMeasure*> measures;
    for (const CMidiTrackEvent* member : m_members) {
        CMidiMeasure* measure = member->GetMeasure();
        // Only neighbours are compared: members lying in measures A, B, A yield three entries.
        // Callers must bear the repeat; AddMeasure turns it down and PruneMeasures merely searches
        // the list.
        if (measure != nullptr && (measures.empty() || measures.back() != measure))
            measures.push_back(measure);
    }
    return measures;
}

void CMidiNoteGroup::PruneMeasures()
{
    const std::vector<CMidiMeasure*> needed = GetMeasures();
    // A copy, because RemoveMeasure erases from m_measures during the loop.
    const std::vector<CMidiMeasure*> registered = m_measures;
    for (CMidiMeasure* measure : registered) {
        if (std::find(needed.begin(), needed.end(), measure) == needed.end())
            RemoveMeasure(*measure);
    }
}

void CMidiNoteGroup::AttachToMeasures()
{
    // Measures that stay registered keep their place, as AddMeasure returns false for them.
    PruneMeasures();
    for (CMidiMeasure* measure : GetMeasures())
        AddMeasure(*measure);
}

void CMidiNoteGroup::MarkMeasuresChanged()
{
    for (CMidiMeasure* measure : GetMeasures())
        measure->MarkChanged(false);
}

void CMidiNoteGroup::OnMeasureChanged(CMidiMeasure* measure)
{
    if (measure != nullptr)
        measure->MarkChanged(false);
}

LONG CMidiNoteGroup::GetStartTime() const
{
    // The front member is the earliest only while the list is in time order, which AddEvent
    // restores after each insertion and AppendMember leaves to its caller.
    return m_members.empty() ? 0 : m_members.front()->GetAbsoluteTime();
}

bool CMidiNoteGroup::AppliesTo(const CMidiNote& note) const
{
    constexpr int kOrnaments = 4;
    constexpr int kStyles = 5;
    if (m_kind < kGlissando || m_kind > kStyleList)
        return true;
    // The list is in joining order, so whichever group comes first decides. With a trill before a
    // mordent, the trill finds itself and plays, while the mordent meets the trill and is refused.
    // A glissando passes over the trill, but an earlier group of class 5 stops it as well. A group
    // the note does not list gets false.
    for (const CMidiNoteGroup* group : note.GetNoteGroups()) {
        if (group == this)
            return true;
        const int precedence = GetPrecedenceClass(group->GetKind());
        if (precedence == kStyles || (precedence == kOrnaments && m_kind != kGlissando))
            return false;
    }
    return false;
}

void CMidiNoteGroup::SetPerformedDuration(CMidiNote& note, LONG duration)
{
    CMidiTrack* track = note.GetTrack();
    if (track == nullptr)
        return;
    // Read before the track changes the note and written back after, so that the performed length
    // can change without touching the notated one.
    const LONG notated = note.GetSecondDuration();
    track->SetNoteDuration(note, duration);
    note.SetSecondDuration(notated);
}

} // namespace ov
