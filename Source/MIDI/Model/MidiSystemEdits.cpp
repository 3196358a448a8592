// CMidiSystem: key signatures, the tempo at its start, its own timing and
// the events of its conductor measure.

#include "MIDI/Model/MidiSystem.h"

#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// Reads and edits what a system holds across its tracks: the key of each track, the tempo at its
// start, picked events and the events of its first measure. A key signature counts for later
// systems too, so SetKeySignature and RemoveKeySignature first find the event in force and then
// check whether it lies in this system. Those two act on the measures directly, while
// SetKeySignatureAll and SetTempo work with a COperationRecorder. A track may have no measure
// here, so measure pointers are tested before use.
bool IsKeySignature(const CMidiTrackEvent& event)
{
    return event.GetStatus() == CMidiTrackEvent::kMeta && event.GetSubType() == CMidiTrackEvent::kMetaKeySignature;
}

} // namespace

void CMidiSystem::SetOwnTiming(bool own)
{
    if (own == m_bOwnTiming)
        return;
    // The flag is set before UpdateTiming and RecomputeStartTicks run, so both see the new state;
    // the measures are marked last, when the start ticks are settled.
    m_bOwnTiming = own;
    if (CSystem* column = GetScoreSystem())
        column->UpdateTiming();
    RecomputeStartTicks();
    MarkAllChanged();
}

void CMidiSystem::MarkAllChanged()
{
    for (CMidiMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->MarkChanged(false);
    }
    // One pass after the loop handles all the marked measures together instead of one pass per
    // measure.
    m_part.ProcessChangedMeasures(true);
}

// The key in force is the last one in the track before this system's end, so it may lie in an
// earlier system. With an end tick of 3840 and key signatures at 0, 1920 and 3840, the one at 1920
// is returned.
CMidiMetaKeySignature* CMidiSystem::GetKeySignature(int trackIndex) const
{
    if (trackIndex < 0 || trackIndex >= m_part.GetTrackCount())
        return nullptr;
    const CMidiTrack* track = m_part.GetTrack(trackIndex);
    const LONG end = GetEndTick();
    CMidiTrackEvent* found = nullptr;
    for (const CMidiMeasure* measure = track->GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            if (IsKeySignature(*event) && event->GetAbsoluteTime() < end)
                found = event;
        }
    }
    // A key signature lying exactly on the end tick fails the test above. If nothing earlier
    // exists, the one in the system's own measure is taken after all.
    if (found == nullptr) {
        const CMidiMeasure* own = GetTrackMeasure(*track);
        found = own != nullptr ? own->FindNext(nullptr, CMidiTrackEvent::kMeta, CMidiTrackEvent::kMetaKeySignature)
                               : nullptr;
    }
    return dynamic_cast<CMidiMetaKeySignature*>(found);
}

// Tracks are asked in index order, so the lowest track with a key decides.
CMidiMetaKeySignature* CMidiSystem::GetAnyKeySignature() const
{
    for (int index = 0; index < m_part.GetTrackCount(); ++index) {
        if (CMidiMetaKeySignature* key = GetKeySignature(index))
            return key;
    }
    return nullptr;
}

void CMidiSystem::SetKeySignature(int trackIndex, int key, int mode)
{
    // An index out of range gives null here and for the previous system, so the range test can
    // wait until the track itself is needed.
    CMidiMetaKeySignature* current = GetKeySignature(trackIndex);
    if (current != nullptr && current->Is(key, mode))
        return;
    const CMidiMetaKeySignature* before = m_pPrev != nullptr ? m_pPrev->GetKeySignature(trackIndex) : nullptr;
    if (current != nullptr) {
        // False when the key is inherited. Changing that event would alter the earlier system as
        // well, so a new event is added below instead.
        const bool here = current->GetMeasure() != nullptr && current->GetMeasure()->GetSystem() == this;
        // If the previous system has key 2 and this one changes to 3, setting 2 with the same mode
        // removes the event here, while setting 1 rewrites it.
        if (before != nullptr && before != current && before->Is(key, mode)) {
            // The previous key goes on: this one is no change any more.
            if (here)
                current->GetMeasure()->RemoveEvent(*current, true);
            return;
        }
        if (here) {
            current->SetKey(key);
            current->SetMode(mode);
            return;
        }
    }
    if (trackIndex < 0 || trackIndex >= m_part.GetTrackCount())
        return;
    CMidiMeasure* measure = GetTrackMeasure(*m_part.GetTrack(trackIndex));
    if (measure == nullptr)
        return;
    auto* event = new CMidiMetaKeySignature(GetModel().NewId());
    event->SetKey(key);
    event->SetMode(mode);
    measure->AddEvent(*event);
}

// An inherited key is left alone, because its event belongs to an earlier system.
void CMidiSystem::RemoveKeySignature(int trackIndex)
{
    CMidiMetaKeySignature* current = GetKeySignature(trackIndex);
    if (current != nullptr && current->GetMeasure() != nullptr && current->GetMeasure()->GetSystem() == this)
        current->GetMeasure()->RemoveEvent(*current, true);
}

void CMidiSystem::SetKeySignatureAll(COperationRecorder& recorder, int key, int mode)
{
    for (CMidiMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetKeySignature(recorder, key, mode);
    }
}

// An event found by the lookup gets the new tempo; only when there is none is one inserted into
// the first measure. RecordOrApply is given both ways of doing each step: an operation for the
// recorder and a direct change.
void CMidiSystem::SetTempo(COperationRecorder& recorder, int tempo)
{
    CMidi& model = GetModel();
    if (CMidiTrackEvent* inForce = model.GetTempoEventAt(m_start + 1)) {
        auto* current = dynamic_cast<CMidiTempo*>(inForce);
        if (current != nullptr && current->GetTempo() == tempo)
            return;
        RecordOrApply(
            &recorder, [&] { return std::make_unique<COpMidiTempoChg>(model, *inForce, tempo); },
            [&] {
                if (current != nullptr)
                    current->SetTempo(tempo);
            });
        return;
    }
    CMidiMeasure* conductor = GetFirstMeasure();
    if (conductor == nullptr)
        return;
    // The id is drawn first so that the new event can be found by it afterwards, whichever way it
    // was inserted.
    const DWORD id = recorder.NewId();
    const bool inserted = RecordOrApply(
        &recorder,
        [&] {
            return std::make_unique<COpMidiEventIns>(model, *conductor, id, 0, CMidiTrackEvent::kMeta,
                                                     CMidiTrackEvent::kMetaTempo);
        },
        [&] { conductor->AddEvent(*new CMidiTempo(static_cast<LONG>(id), tempo)); });
    CMidiTrackEvent* event = conductor->FindEventById(static_cast<LONG>(id));
    // The insert operation is given no tempo, so a second operation sets it. The direct way has
    // already built the event with its tempo.
    if (inserted && event != nullptr && recorder.HasUndoHistory())
        recorder.Perform(std::make_unique<COpMidiTempoChg>(model, *event, tempo));
}

void CMidiSystem::MoveConductorEvents(CMidiSystem& other)
{
    CMidiMeasure* from = GetFirstMeasure();
    CMidiMeasure* to = other.GetFirstMeasure();
    // With the same measure on both sides the loop below would never run empty.
    if (from == nullptr || to == nullptr || from == to)
        return;
    while (!from->GetEvents().empty()) {
        CMidiTrackEvent* event = from->GetEvents().front();
        // False takes the event out without deleting it, as it lives on in the other measure. The
        // front is read afresh each time because the list shrinks.
        from->RemoveEvent(*event, false);
        to->AddEvent(*event);
    }
}

// Slot 0 counts for the result but not for first and last, where 0 means none. Picked events in
// slots 0, 2 and 5 give true, 2 and 5; in slot 0 alone they give true, 0 and 0.
bool CMidiSystem::HasPickedEvents(int* first, int* last) const
{
    bool any = false;
    if (first != nullptr)
        *first = 0;
    if (last != nullptr)
        *last = 0;
    for (int index = 0; index < GetTrackSlotCount(); ++index) {
        const CMidiMeasure* measure = GetTrackMeasureAt(index);
        if (measure == nullptr)
            continue;
        const auto& events = measure->GetEvents();
        if (std::none_of(events.begin(), events.end(), [](const CMidiTrackEvent* event) { return event->IsPicked(); }))
            continue;
        any = true;
        if (index == 0)
            continue;
        if (first != nullptr && *first == 0)
            *first = index;
        if (last != nullptr)
            *last = index;
    }
    return any;
}

} // namespace ov
