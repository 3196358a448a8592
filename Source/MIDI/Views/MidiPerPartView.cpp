// CMidiPerPartView: the clipboard edits and the scaling of the shown
// part's marked events.

#include "MIDI/Views/MidiPerPartView.h"

#include "MIDI/Dialogs/MidiVelocityDurationDialog.h"
#include "MIDI/Edits/MidiClipboard.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Views/MidiClipboardSteps.h"
#include "MIDI/Views/MidiView.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <algorithm>

namespace ov {

using namespace midi_view_steps;

// An edit needs a recorder to open its transaction, so a part whose model has none is treated like
// no part at all. The editing methods rely on this when they dereference GetRecorder without a
// test of their own.
CMidiPart* CMidiPerPartView::EditablePart() const
{
    CMidiPart* part = GetPart();
    return part != nullptr && part->GetModel().GetRecorder() != nullptr ? part : nullptr;
}

// Null when this object is not also a CMidiView; the shared steps then find the views and dialogs
// through the part's model.
const CMidiView* CMidiPerPartView::AsView() const
{
    return dynamic_cast<const CMidiView*>(this);
}

// Copying changes no music, so it opens no transaction and also works on a part whose model has no
// recorder.
bool CMidiPerPartView::CopySelection()
{
    CMidiPart* part = GetPart();
    CMidiClipboard* clipboard = Clipboard();
    if (part == nullptr || clipboard == nullptr)
        return false;
    // The marked events have to be picked before the clipboard call; cut and delete keep the same
    // order.
    part->PickMarkedAll(true);
    return clipboard->CopyPart(*part);
}

bool CMidiPerPartView::CutSelection()
{
    CMidiPart* part = EditablePart();
    CMidiClipboard* clipboard = Clipboard();
    if (part == nullptr || clipboard == nullptr)
        return false;
    COperationRecorder& recorder = *part->GetModel().GetRecorder();
    // Begin comes after the checks, so an early return leaves no transaction open. From here on
    // each path must close it, either with Cancel or through FinishClipboardStep, which calls End.
    recorder.Begin(kCutName);
    part->PickMarkedAll(true);
    if (!clipboard->CutPart(*part)) {
        recorder.Cancel();
        return false;
    }
    FinishClipboardStep(AsView(), *part, nullptr, recorder);
    return true;
}

bool CMidiPerPartView::DeleteSelection()
{
    CMidiPart* part = EditablePart();
    CMidiClipboard* clipboard = Clipboard();
    if (part == nullptr || clipboard == nullptr)
        return false;
    COperationRecorder& recorder = *part->GetModel().GetRecorder();
    // Deleting is recorded under the same name as cutting; the difference lies in the clipboard
    // call.
    recorder.Begin(kCutName);
    part->PickMarkedAll(true);
    if (!clipboard->DeletePart(*part)) {
        recorder.Cancel();
        return false;
    }
    FinishClipboardStep(AsView(), *part, nullptr, recorder);
    return true;
}

// The plain paste inserts the content once, mixed with what is there, starting at the clipboard's
// own first track index. An empty clipboard is turned away before a transaction opens.
bool CMidiPerPartView::Paste(LONG time)
{
    CMidiPart* part = EditablePart();
    CMidiClipboard* clipboard = Clipboard();
    if (part == nullptr || clipboard == nullptr || clipboard->IsEmpty())
        return false;
    COperationRecorder& recorder = *part->GetModel().GetRecorder();
    recorder.Begin(kPasteName);
    if (!PasteWith(time, 1, clipboard->GetFirstTrackIndex(), CMidiClipboard::kMix, false, false)) {
        recorder.Cancel();
        return false;
    }
    FinishClipboardStep(AsView(), *part, nullptr, recorder);
    return true;
}

bool CMidiPerPartView::PasteSpecial(LONG time, int trackIndex, CWnd* parent)
{
    CMidiPart* part = EditablePart();
    if (part == nullptr || Clipboard() == nullptr)
        return false;
    SMidiPasteRequest request;
    request.start = time;
    // The proposed track is limited to the part's last one: with 3 tracks, index 5 becomes 2. A
    // part without tracks gives -1, and any other negative index becomes -1 as well.
    request.trackIndex = std::min(trackIndex, part->GetTrackCount() - 1);
    if (request.trackIndex < 0)
        request.trackIndex = -1;
    request.allToTrack = false;
    // When the dialog is dismissed the part stays untouched and no transaction has been opened,
    // yet the result is true; false is kept for a paste that could not be done.
    if (!DialogsFor(AsView(), part->GetModel()).MidiPasteSpecial(parent, *part, request))
        return true;
    COperationRecorder& recorder = *part->GetModel().GetRecorder();
    recorder.Begin(kPasteName);
    // The values come from the request as the dialog left it, not from the arguments. A new track
    // is asked for by the last flag, with the mode being the mixing one.
    if (!PasteWith(request.start, request.repetitions, request.trackIndex, PasteModeOf(request.choice),
                   request.allToTrack, request.choice == SMidiPasteRequest::kChoiceNewTrack)) {
        recorder.Cancel();
        return false;
    }
    FinishClipboardStep(AsView(), *part, nullptr, recorder);
    return true;
}

bool CMidiPerPartView::ScaleVelocityDuration(CWnd* parent)
{
    CMidiPart* part = EditablePart();
    if (part == nullptr)
        return false;
    SMidiVelocityDurationRequest request;
    if (!DialogsFor(AsView(), part->GetModel()).MidiVelocityDuration(parent, request))
        return false;
    // At 100 percent for both nothing would change, so no step is recorded. One differing value is
    // enough to go on: 100 and 80 are passed as the factors 1.0 and 0.8.
    if (request.velocityPercent == 100 && request.durationPercent == 100)
        return false;
    COperationRecorder& recorder = *part->GetModel().GetRecorder();
    recorder.Begin(kScaleName);
    const bool scaled = CMidiVelocityDurationDialog::ScalePartNotes(recorder, *part, request.velocityPercent / 100.0,
                                                                    request.durationPercent / 100.0);
    // There is no Cancel here, as FinishScaleStep itself cancels the transaction when scaled is
    // false.
    FinishScaleStep(AsView(), *part, nullptr, recorder, scaled);
    return scaled;
}

// Runs inside the transaction its caller has opened and never closes it: on false the caller
// cancels. The part and clipboard are fetched again, and a missing one counts as a failed paste.
bool CMidiPerPartView::PasteWith(LONG time, int repetitions, int trackIndex, int mode, bool allToTrack,
                                 bool newTrack)
{
    CMidiPart* part = GetPart();
    CMidiClipboard* clipboard = Clipboard();
    return part != nullptr && clipboard != nullptr &&
        clipboard->Paste(*part, repetitions, time, trackIndex, mode, allToTrack, newTrack);
}

} // namespace ov
