// CMidiMeasure: the recorded edits that clear and remove a measure or
// transpose its notes, and the edits of its score measure made for MIDI
// insertions.

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiLogging.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

constexpr UINT kRemoveMidiMeasureName = 44177;

// A deletion gives a note back bare when undone, so in a track no staff
// stands for (whose notes nothing else gives back) a note has its length,
// then its pitch and velocity recorded back to 0 first. Only a tie chain
// that starts here: a piece continuing a note of an earlier measure comes
// back bare.
void ResetNoteForDeletion(COperationRecorder& recorder, CMidiTrackEvent& event)
{
    auto* note = dynamic_cast<CMidiNote*>(&event);
    if (!recorder.HasUndoHistory() || note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn
        || note->GetPrevTie() != nullptr)
        return;
    note->SetTiedDuration(recorder, 0);
    note->SetPitchAndVelocity(recorder, 0, 0);
}

} // namespace

void CMidiMeasure::ClearEvents(COperationRecorder& recorder)
{
    CMidi* model = m_pTrack != nullptr && m_pTrack->GetPart() != nullptr ? &m_pTrack->GetPart()->GetModel() : nullptr;
    if (model == nullptr)
        return;
    DetachNoteGroups();
    // A staff track keeps its automatic program changes and its end.
    const bool staffTrack = m_pTrack->GetStaff() != nullptr;
    const auto mayGo = [staffTrack](const CMidiTrackEvent* event) {
        return !staffTrack || !(event->FollowsInstrument() || event->IsEndOfTrack());
    };
    for (;;) {
        const auto found = std::find_if(m_events.begin(), m_events.end(), mayGo);
        if (found == m_events.end())
            break;
        CMidiTrackEvent* event = *found;
        if (event->IsGenerated()) {
            RemoveEvent(*event, true);
            continue;
        }
        if (!staffTrack)
            ResetNoteForDeletion(recorder, *event);
        RecordOrApply(
            &recorder, [&] { return std::make_unique<COpMidiEventDel>(*model, *event); },
            [&] { RemoveEvent(*event, true); });
        if (std::find(m_events.begin(), m_events.end(), event) != m_events.end()) {
            qCWarning(lcMidi) << "an event of measure" << GetId() << "could not be deleted";
            break;
        }
    }
}

void CMidiMeasure::Remove(COperationRecorder& recorder)
{
    CMidiTrack* track = m_pTrack;
    if (track == nullptr || track->GetPart() == nullptr)
        return;
    CMidi& model = track->GetPart()->GetModel();
    recorder.Begin(kRemoveMidiMeasureName);
    ClearEvents(recorder);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiMeasureDel>(model, *this); },
        [&] { track->RemoveMeasure(*this); });
    track->UpdateEndOfTrack(recorder, false);
    recorder.End();
}

void CMidiMeasure::RefreshScoreMeasure(COperationRecorder& recorder)
{
    if (CMeasure* measure = GetScoreMeasure())
        measure->NormalizeVoices(recorder, false, false);
}

void CMidiMeasure::PrepareScoreInsert(COperationRecorder& recorder, int value)
{
    if (CMeasure* measure = GetScoreMeasure())
        measure->SetRepeatLast(recorder, value != 0);
}

void CMidiMeasure::Transpose(COperationRecorder& recorder, int semitones, bool markedOnly)
{
    // A tied note changes with its first piece, an effect's note with the
    // note it came from.
    std::vector<CMidiNote*> notes;
    for (CMidiTrackEvent* event : m_events) {
        auto* note = event->GetStatus() == CMidiTrackEvent::kNoteOn ? dynamic_cast<CMidiNote*>(event) : nullptr;
        if (note != nullptr && note->GetGeneratingGroup() == nullptr && note->GetPrevTie() == nullptr
            && (!markedOnly || note->IsMarked()))
            notes.push_back(note);
    }
    for (CMidiNote* note : notes) {
        // A score edit may rebuild the measure under the walk.
        if (std::find(m_events.begin(), m_events.end(), note) != m_events.end())
            note->SetPitch(recorder, std::clamp(note->GetPitch() + semitones, 0, kPitchCount - 1));
    }
}

} // namespace ov
