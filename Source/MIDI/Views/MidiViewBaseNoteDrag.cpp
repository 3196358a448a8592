// CMidiViewBase: a finished note drag of the piano roll or the overview
// applied to the model (and, on a staff's track, to its notation).

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// The measures the event occupies: every piece of a note's tie chain.
void CollectMeasures(CMidiTrackEvent& event, std::vector<CMidiMeasure*>& measures)
{
    if (const auto* note = dynamic_cast<const CMidiNote*>(&event)) {
        CollectNoteMeasures(*note, measures);
    } else if (CMidiMeasure* measure = event.GetMeasure()) {
        if (std::find(measures.begin(), measures.end(), measure) == measures.end())
            measures.push_back(measure);
    }
}

} // namespace

bool CMidiViewBase::ApplyNoteDrag(CMidiTrackEvent& dragged, UINT operation, LONG b)
{
    CMidi* model = dragged.GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder == nullptr)
        return false;
    auto* note = dynamic_cast<CMidiNote*>(&dragged);
    if (note != nullptr)
        note = note->GetFirstTiePiece();
    CMidiTrackEvent& event = note != nullptr ? *note : dragged;
    const CMidiTrack* track = event.GetTrack();
    const bool staff = track != nullptr && track->GetStaff() != nullptr;
    std::vector<CMidiMeasure*> measures;
    CollectMeasures(event, measures);

    // The view's times: notated in time mode 1, performed in mode 0.
    const bool notated = GetTimeMode() == kTimeModeNotated;
    const LONG s = notated ? event.GetSecondAbsoluteTime() : event.GetAbsoluteTime();
    const LONG d = note != nullptr ? note->GetTiedDuration(notated ? 1 : 0) : 0;
    // A staff's notes change outside the history: the notation written
    // from them is what one undo takes back, and the MIDI notes follow it.
    COperationRecorder second(recorder->GetDocument(), nullptr, &recorder->GetIdCounter());
    COperationRecorder& edits = staff ? second : *recorder;
    edits.Begin(operation);
    bool changed = false;
    switch (operation) {
    case kDragStart:
        // A start at or past the end would leave no note.
        if (b != s && (note == nullptr || b < s + d)) {
            event.MoveTo(edits, b);
            if (note != nullptr)
                note->SetTiedDuration(edits, s + d - b);
            changed = true;
        }
        break;
    case kDragEnd:
        // Nor would an end at or before the start.
        if (note != nullptr && b != s + d && b > s) {
            note->SetTiedDuration(edits, b - s);
            changed = true;
        }
        break;
    case kDragMove:
        if (b != s) {
            event.MoveTo(edits, b);
            if (note != nullptr)
                note->SetTiedDuration(edits, d);
            changed = true;
        }
        break;
    default:
        break;
    }
    if (staff) {
        edits.End();
        if (changed) {
            CollectMeasures(event, measures);
            recorder->Begin(operation);
            WriteBackMidiMeasures(measures, *recorder, EMidiNoteEdits::Unrecorded);
            recorder->End();
        }
    } else {
        event.SyncInstrument(edits);
        edits.End();
    }
    // One pass lays the notation written back out: a second would find
    // nothing left to move.
    if (staff)
        model->RelayoutScore();
    return changed;
}

} // namespace ov
