// CMidiPart: the queue of measures whose events must be rebuilt after an
// edit of the notation, kept in the changed-measure order (MidiOrder.h).

#include "MIDI/Model/MidiPart.h"

#include "MIDI/Events/MidiOrder.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>

namespace ov {

namespace {

bool ComesBefore(const CMidiMeasure& a, const CMidiMeasure& b)
{
    const int systemA = a.GetSystem() != nullptr ? a.GetSystem()->GetIndex() : -1;
    const int systemB = b.GetSystem() != nullptr ? b.GetSystem()->GetIndex() : -1;
    const int trackA = a.GetTrack() != nullptr ? a.GetTrack()->GetSortIndex() : -1;
    const int trackB = b.GetTrack() != nullptr ? b.GetTrack()->GetSortIndex() : -1;
    return CompareMeasures(systemA, trackA, systemB, trackB);
}

} // namespace

bool CMidiPart::IsQueued(const CMidiMeasure& measure) const
{
    return m_queued.count(&measure) != 0;
}

void CMidiPart::AddChangedMeasure(CMidiMeasure& measure)
{
    if (!m_queued.insert(&measure).second)
        return;
    m_pending.push_front(&measure);
    // Measures mostly come in order: after the last one, no walk.
    if (m_changed.empty() || ComesBefore(*m_changed.back(), measure)) {
        m_changed.push_back(&measure);
        return;
    }
    const auto place = std::find_if(m_changed.begin(), m_changed.end(),
                                    [&measure](const CMidiMeasure* queued) { return !ComesBefore(*queued, measure); });
    m_changed.insert(place, &measure);
}

void CMidiPart::ForgetChangedMeasure(CMidiMeasure& measure)
{
    m_queued.erase(&measure);
    m_changed.erase(std::remove(m_changed.begin(), m_changed.end(), &measure), m_changed.end());
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), &measure), m_pending.end());
}

void CMidiPart::ClearChangedMeasures()
{
    m_changed.clear();
    m_queued.clear();
    m_pending.clear();
}

void CMidiPart::ProcessChangedMeasures(bool noteGroups)
{
    if (m_changed.empty())
        return;
    while (!m_pending.empty()) {
        std::deque<CMidiMeasure*> taken;
        taken.swap(m_pending);
        for (CMidiMeasure* measure : taken) {
            if (noteGroups)
                measure->MarkChanged(true);
            if (const CMidiSystem* system = measure->GetSystem()) {
                if (CMidiMeasure* conductor = system->GetFirstMeasure())
                    AddChangedMeasure(*conductor);
            }
        }
    }
    m_model.EnsureTempoEvent();

    // Start ticks follow a system that takes its score measure's length,
    // once, from the first such system.
    const std::vector<CMidiMeasure*> changed = m_changed;
    for (CMidiMeasure* measure : changed) {
        CMidiSystem* system = measure->GetSystem();
        if (system != nullptr && !system->HasOwnTiming()) {
            system->RecomputeStartTicks();
            break;
        }
    }
    // Every measure is restored before any performs again: a swing pair
    // across a barline reads the earlier measure's notes as notated.
    for (CMidiMeasure* measure : changed)
        measure->Rebuild(false);
    if (noteGroups) {
        for (CMidiMeasure* measure : changed)
            measure->ReapplyNoteGroups();
    }
    ClearChangedMeasures();
}

} // namespace ov
