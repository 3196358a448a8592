// CMidiNoteGroup: the registration with measures shared by every effect.

#include "MIDI/MidiNoteGroup.h"

#include "MIDI/MidiMeasure.h"
#include "MIDI/MidiNote.h"
#include "MIDI/MidiOrder.h"
#include "MIDI/MidiSystem.h"
#include "MIDI/MidiTrack.h"

#include <algorithm>

namespace ov {

namespace {

// A measure without a system gets -1, which sorts it ahead of those with an index of 0 or more;
// TrackIndexOf does the same for tracks.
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
    // Members go first, because dropping them also leaves the measures they held. Each pass must
    // erase the front member, either directly or through the note's callback, or the loop would
    // not end. The second loop takes measures registered without a member.
    while (!m_members.empty())
        CMidiNoteGroup::RemoveEvent(*m_members.front());
    while (!m_measures.empty())
        RemoveMeasure(*m_measures.front());
}

bool CMidiNoteGroup::AddMeasure(CMidiMeasure& measure)
{
    // This test also ends the two-way handshake: a measure that calls back from AddNoteGroup finds
    // itself listed and gets false.
    if (std::find(m_measures.begin(), m_measures.end(), &measure) != m_measures.end())
        return false;
    m_measures.push_back(&measure);
    // System decides first, track only within one system: system 0 track 3 comes before system 1
    // track 0. Equal pairs keep the order in which they were added.
    std::stable_sort(m_measures.begin(), m_measures.end(), [](const CMidiMeasure* a, const CMidiMeasure* b) {
        const int systemA = SystemIndexOf(*a);
        const int systemB = SystemIndexOf(*b);
        return systemA != systemB ? systemA < systemB : TrackIndexOf(*a) < TrackIndexOf(*b);
    });
    measure.AddNoteGroup(*this);
    return true;
}

bool CMidiNoteGroup::RemoveMeasure(CMidiMeasure& measure)
{
    const auto held = std::find(m_measures.begin(), m_measures.end(), &measure);
    if (held == m_measures.end())
        return false;
    // The entry is erased before the measure is told, so a callback into RemoveMeasure finds
    // nothing and stops.
    m_measures.erase(held);
    measure.RemoveNoteGroup(*this);
    return true;
}

// The result tells who did the work, not whether it succeeded: false comes back after a direct
// insertion as well as for a refused event.
bool CMidiNoteGroup::AddEvent(CMidiTrackEvent& event)
{
    auto* note = dynamic_cast<CMidiNote*>(&event);
    // On the first call the note lists the group and calls back; in that nested call it declines,
    // and the code below does the insertion.
    if (note != nullptr && note->AddNoteGroup(*this))
        return true;
    CMidiMeasure* measure = event.GetMeasure();
    if (measure == nullptr || std::find(m_members.begin(), m_members.end(), &event) != m_members.end())
        return false;
    // Tested before the event joins, since afterwards the event itself would count as holding the
    // measure.
    const bool measureHeld = std::any_of(m_members.begin(), m_members.end(),
                                         [measure](const CMidiTrackEvent* member) { return member->GetMeasure() == measure; });
    m_members.push_back(&event);
    // GetMeasures merges only neighbouring members of one measure, so it relies on this order.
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
    m_members.erase(std::remove(m_members.begin(), m_members.end(), &event), m_members.end());
    CMidiMeasure* measure = event.GetMeasure();
    // With its measure link gone, the event can't say which measure it left, so all registrations
    // are compared with the remaining members.
    if (measure == nullptr) {
        PruneMeasures();
        return true;
    }
    // Tested after the erase, so only the other members count: with two members in a measure,
    // removing one keeps the registration and removing the second ends it.
    const bool measureHeld = std::any_of(m_members.begin(), m_members.end(),
                                         [measure](const CMidiTrackEvent* member) { return member->GetMeasure() == measure; });
    if (!measureHeld)
        RemoveMeasure(*measure);
    return true;
}

std::vector<CMidiMeasure*> CMidiNoteGroup::GetMeasures() const
{
    std::vector<CMidiMeasure*> measures;
    for (const CMidiTrackEvent* member : m_members) {
        CMidiMeasure* measure = member->GetMeasure();
        // Only the last entry is compared: members in measures A, A, B, A give A, B, A. AddMeasure
        // refuses the repeat, so AttachToMeasures can use the list as it is.
        if (measure != nullptr && (measures.empty() || measures.back() != measure))
            measures.push_back(measure);
    }
    return measures;
}

void CMidiNoteGroup::PruneMeasures()
{
    const std::vector<CMidiMeasure*> needed = GetMeasures();
    // A copy is walked because RemoveMeasure erases from m_measures during the loop.
    const std::vector<CMidiMeasure*> registered = m_measures;
    for (CMidiMeasure* measure : registered) {
        if (std::find(needed.begin(), needed.end(), measure) == needed.end())
            RemoveMeasure(*measure);
    }
}

void CMidiNoteGroup::AttachToMeasures()
{
    // Pruning and adding both ask the virtual GetMeasures, so an override decides which
    // registrations stay. Measures that are still needed are never dropped and added again.
    PruneMeasures();
    for (CMidiMeasure* measure : GetMeasures())
        AddMeasure(*measure);
}

void CMidiNoteGroup::MarkMeasuresChanged()
{
    // This goes by the measures of GetMeasures, not by the registered list, so the two can differ
    // until AttachToMeasures has run.
    for (CMidiMeasure* measure : GetMeasures())
        measure->MarkChanged(false);
}

void CMidiNoteGroup::OnMeasureChanged(CMidiMeasure* measure)
{
    if (measure != nullptr)
        measure->MarkChanged(false);
}

} // namespace ov
