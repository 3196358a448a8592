/*
 * Runs the dialog for one MIDI event and turns its answer into an ended, cancelled or deleting
 * transaction. RunMidiEventDialog gets the dialogs from GetMidiModelDialogs and branches on the
 * result. The delete answer goes to DeleteMidiModelEvent, which opens a transaction of its own.
 * Views are refreshed only after the recorder has ended.
 */
#include "MIDI/Edits/MidiEventDialogEdits.h"

#include "MIDI/Events/MidiChannelEventInsert.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

namespace ov {

IScoreDialogs& GetMidiModelDialogs(const CMidi* model)
{
    // A null model is allowed and leads to the program's dialogs, as does a model without a
    // document.
    IMidiDocument* document = model != nullptr ? model->GetDocument() : nullptr;
    IScoreDialogs* own = document != nullptr ? document->GetDialogSeam() : nullptr;
    return own != nullptr ? *own : GetScoreDialogs();
}

int RunMidiEventDialog(CMidi& model, CMidiTrackEvent& event, CWnd* parent, COperationRecorder* recorder,
                       bool allowInstrumentChoice)
{
    // A program change that follows its instrument takes the instrument's
    // program: there is no instrument to choose.
    const bool instrumentChoice = allowInstrumentChoice &&
        event.GetStatus() == CMidiTrackEvent::kProgramChange && !event.FollowsInstrument();
    // The model's recorder stands in only for the dialog call. The branches below test the
    // caller's recorder, so without one no transaction is ended or cancelled here.
    COperationRecorder* dialogRecorder = recorder != nullptr ? recorder : model.GetRecorder();
    const int result = GetMidiModelDialogs(&model).MidiEvent(parent, event, dialogRecorder, instrumentChoice);
    if (result == IDOK) {
        if (recorder != nullptr)
            recorder->End();
        UpdateMidiModelViews(model);
    } else if (result == IDCANCEL) {
        if (recorder != nullptr)
            recorder->Cancel();
    } else if (result == IScoreDialogs::kDeleteEventResult) {
        DeleteMidiModelEvent(model, &event, recorder);
    }
    // After the delete answer the event has left the model, so callers should check the result
    // before using it again.
    return result;
}

void DeleteMidiModelEvent(CMidi& model, CMidiTrackEvent* event, COperationRecorder* recorder)
{
    if (recorder != nullptr)
        recorder->Cancel();
    else
        recorder = model.GetRecorder();
    if (recorder == nullptr)
        return;
    recorder->Begin(kDeleteMidiEventName);
    // A null event still opens and ends the step and refreshes the views.
    if (event != nullptr)
        event->Delete(*recorder);
    recorder->End();
    UpdateMidiModelViews(model);
}

void UpdateMidiModelViews(CMidi& model)
{
    if (auto* document = dynamic_cast<CDocument*>(model.GetDocument()))
        document->UpdateAllViews(nullptr, 0, nullptr);
}

} // namespace ov
