// CMidiNoteGroup: the registration with measures shared by every effect.

#include "MIDI/MidiNoteGroup.h"

#include "MIDI/MidiMeasure.h"
#include "MIDI/MidiSystem.h"
#include "MIDI/MidiTrack.h"

#include <algorithm>

namespace ov {

namespace {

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
    while (!m_measures.empty())
        RemoveMeasure(*m_measures.front());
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
    measure.AddNoteGroup(*this);
    return true;
}

bool CMidiNoteGroup::RemoveMeasure(CMidiMeasure& measure)
{
    const auto held = std::find(m_measures.begin(), m_measures.end(), &measure);
    if (held == m_measures.end())
        return false;
    m_measures.erase(held);
    measure.RemoveNoteGroup(*this);
    return true;
}

void CMidiNoteGroup::OnMeasureChanged(CMidiMeasure* measure)
{
    if (measure != nullptr)
        measure->MarkChanged(false);
}

} // namespace ov
