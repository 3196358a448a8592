#include "MIDI/Views/EventList/MidiEventEdits.h"

#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiParam.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// "Move note pitch/time".
constexpr UINT kMoveNoteName = 44154;

// A note's columns that are recorded steps of their own: its channel or
// voice, pitch and velocity.
bool IsOwnStepColumn(int column)
{
    return column == CMidiTrackEvent::kColumnChannel || column == CMidiTrackEvent::kColumnPitch ||
           column == CMidiTrackEvent::kColumnP1;
}

// The parameter reads its editor, then applies itself: whether the event
// changed.
bool ApplyColumn(CMidiParam& param, CWnd* editor, COperationRecorder& recorder)
{
    if (editor != nullptr)
        param.ReadFromControl(*editor);
    return param.Apply(recorder);
}

} // namespace

bool ApplyMidiEventEdits(CMidiTrackEvent& event, const MidiParamSet& params, const MidiEditorSet& editors)
{
    CMidi* model = event.GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder == nullptr || recorder->GetDocument() == nullptr)
        return false;
    CMidiTrackEvent* target = &event;
    if (const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(&event); end != nullptr && end->GetOwner())
        target = end->GetOwner();
    auto* note = dynamic_cast<CMidiNote*>(target);
    const int columns = std::min(kMidiEditColumns, event.GetParamCount());
    const auto columnParam = [&params](int column) { return params[static_cast<std::size_t>(column)].get(); };
    const auto columnEditor = [&editors](int column) { return editors[static_cast<std::size_t>(column)].get(); };

    if (note == nullptr || model->GetScore() == nullptr) {
        bool changed = false;
        for (int column = 0; column < columns; ++column) {
            if (CMidiParam* param = columnParam(column))
                changed = ApplyColumn(*param, columnEditor(column), *recorder) || changed;
        }
        if (changed)
            model->RelayoutScore();
        model->UpdateChannelAllocation();
        return changed;
    }

    // A score's note: its channel or voice, pitch and velocity change its
    // notation through recorded steps of their own, so they leave history
    // an undo can take back.
    bool ownSteps = false;
    for (int column = 0; column < columns; ++column) {
        CMidiParam* param = columnParam(column);
        if (param != nullptr && IsOwnStepColumn(column))
            ownSteps = ApplyColumn(*param, columnEditor(column), *recorder) || ownSteps;
    }
    // Its times change outside the history: the notation written from them
    // is what one undo takes back, and the notes follow it.
    note = note->GetFirstTiePiece();
    std::vector<CMidiMeasure*> measures;
    CollectNoteMeasures(*note, measures);
    COperationRecorder second(recorder->GetDocument(), nullptr, &recorder->GetIdCounter());
    second.Begin(kMoveNoteName);
    bool changed = false;
    for (int column = 0; column < columns; ++column) {
        CMidiParam* param = columnParam(column);
        if (param != nullptr && !IsOwnStepColumn(column))
            changed = ApplyColumn(*param, columnEditor(column), second) || changed;
    }
    second.End();
    if (changed) {
        CollectNoteMeasures(*note, measures);
        recorder->Begin(kMoveNoteName);
        if (!measures.empty())
            WriteBackMidiMeasures(measures, *recorder, EMidiNoteEdits::Unrecorded);
        model->RelayoutScore();
        recorder->End();
    } else if (ownSteps) {
        model->RelayoutScore();
    }
    model->UpdateChannelAllocation();
    return changed || ownSteps;
}

} // namespace ov
