/*
 * Closes the recorder transaction a caller has opened for a clipboard edit or a scaling, so that
 * per-part and per-track views end such a step alike. A null track stands for the whole part
 * throughout. Whether the part or track is linked to notation decides what happens inside the
 * transaction and whether the score part is updated once it has ended; the views refresh last,
 * when the model has its final state.
 */
#include "MIDI/Views/MidiClipboardSteps.h"

#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Edits/MidiClipboard.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiView.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

namespace ov::midi_view_steps {

namespace {

// With a track given, only its own staff counts, even if its part has a score part.
bool HasNotation(const CMidiPart& part, const CMidiTrack* track)
{
    return track != nullptr ? track->GetStaff() != nullptr : part.GetScorePart() != nullptr;
}

void RefreshViews(const CMidiView* view, CMidi& model)
{
    if (view != nullptr)
        view->UpdateAllDocumentViews();
    else
        CMidiView::UpdateDocumentViews(model);
}

} // namespace

CMidiClipboard* Clipboard()
{
    return GetAppMidiClipboard();
}

bool ClipboardHasContent()
{
    const CMidiClipboard* clipboard = Clipboard();
    return clipboard != nullptr && !clipboard->IsEmpty();
}

void FinishClipboardStep(const CMidiView* view, CMidiPart& part, CMidiTrack* track, COperationRecorder& recorder)
{
    const CMidiClipboard* clipboard = Clipboard();
    // The list of changed measures comes from the clipboard edit just made; when it is empty, the
    // score part needs no new layout.
    const bool changed = clipboard != nullptr && !clipboard->GetChangedMeasures().empty();
    const bool notation = HasNotation(part, track);
    // The reassignment takes the recorder, so it has to run before End to belong to the same step.
    if (!notation) {
        if (track != nullptr)
            track->ReassignInstrumentsByChannel(recorder);
        else
            part.ReassignInstrumentsByChannel(recorder);
    }
    recorder.End();
    if (notation && changed)
        part.UpdateScorePart();
    RefreshViews(view, part.GetModel());
}

void FinishScaleStep(const CMidiView* view, CMidiPart& part, CMidiTrack* track, COperationRecorder& recorder,
                     bool scaled)
{
    // A cancelled step writes back no notation and assigns no instruments.
    if (!scaled) {
        recorder.Cancel();
    } else {
        const bool notation = HasNotation(part, track);
        if (notation && track != nullptr)
            WriteBackMidiTrack(*track, recorder);
        else if (notation)
            WriteBackMidiPart(part, recorder);
        else if (track != nullptr)
            track->ReassignInstrumentsByChannel(recorder);
        else
            part.ReassignInstrumentsByChannel(recorder);
        recorder.End();
        if (notation)
            part.UpdateScorePart();
    }
    RefreshViews(view, part.GetModel());
}

IScoreDialogs& DialogsFor(const CMidiView* view, const CMidi& model)
{
    return view != nullptr ? view->GetDialogs() : CMidiView::DialogsOf(&model);
}

int PasteModeOf(int choice)
{
    switch (choice) {
    case SMidiPasteRequest::kChoiceReplace:
        return CMidiClipboard::kReplace;
    case SMidiPasteRequest::kChoiceMove:
        return CMidiClipboard::kInsert;
    // Every other choice mixes, including the new-track one, which the caller passes to the paste
    // as a separate flag.
    default:
        return CMidiClipboard::kMix;
    }
}

} // namespace ov::midi_view_steps
