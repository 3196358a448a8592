// CMidiPerTrackView: the clipboard edits and the scaling of the shown
// track's marked events.

#include "MIDI/Views/MidiPerTrackView.h"

#include "MIDI/Dialogs/MidiVelocityDurationDialog.h"
#include "MIDI/Edits/MidiClipboard.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiClipboardSteps.h"
#include "MIDI/Views/MidiPerPartView.h"
#include "MIDI/Views/MidiView.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

namespace ov {

using namespace midi_view_steps;

namespace {

// Follows every link without a check, so it may only be called with a track that EditableTrack has
// returned.
COperationRecorder& RecorderOf(const CMidiTrack& track)
{
    return *track.GetPart()->GetModel().GetRecorder();
}

} // namespace

// Checks the links in order, track, part, recorder, and gives null at the first one missing. The
// edits below rely on this before they reach for the part or the recorder. CMidiTrack::IsEditable
// is not asked here; ScaleVelocityDuration tests it itself.
CMidiTrack* CMidiPerTrackView::EditableTrack() const
{
    CMidiTrack* track = GetTrack();
    const CMidiPart* part = track != nullptr ? track->GetPart() : nullptr;
    return part != nullptr && part->GetModel().GetRecorder() != nullptr ? track : nullptr;
}

// This class does not derive from CMidiView; the two meet only in the concrete view, so the cast
// has to be dynamic.
const CMidiView* CMidiPerTrackView::AsView() const
{
    return dynamic_cast<const CMidiView*>(this);
}

// Starts from GetTrack rather than EditableTrack because copying opens no undo step, so a model
// without a recorder is no obstacle.
bool CMidiPerTrackView::CopySelection()
{
    CMidiTrack* track = GetTrack();
    CMidiClipboard* clipboard = Clipboard();
    if (track == nullptr || track->GetPart() == nullptr || clipboard == nullptr)
        return false;
    track->PickMarkedAll(true);
    return clipboard->CopyTrack(*track);
}

bool CMidiPerTrackView::CutSelection()
{
    CMidiTrack* track = EditableTrack();
    CMidiClipboard* clipboard = Clipboard();
    if (track == nullptr || clipboard == nullptr)
        return false;
    COperationRecorder& recorder = RecorderOf(*track);
    // The step opens only after the guards, so an early return never leaves one open. From here
    // each path must reach either Cancel or FinishClipboardStep.
    recorder.Begin(CMidiPerPartView::kCutName);
    track->PickMarkedAll(true);
    if (!clipboard->CutTrack(*track)) {
        recorder.Cancel();
        return false;
    }
    FinishClipboardStep(AsView(), *track->GetPart(), track, recorder);
    return true;
}

// Runs like CutSelection, except that DeleteTrack replaces CutTrack. It needs the clipboard object
// too, since that object carries out the deletion, and its undo step bears the cut's name.
bool CMidiPerTrackView::DeleteSelection()
{
    CMidiTrack* track = EditableTrack();
    CMidiClipboard* clipboard = Clipboard();
    if (track == nullptr || clipboard == nullptr)
        return false;
    COperationRecorder& recorder = RecorderOf(*track);
    recorder.Begin(CMidiPerPartView::kCutName);
    track->PickMarkedAll(true);
    if (!clipboard->DeleteTrack(*track)) {
        recorder.Cancel();
        return false;
    }
    FinishClipboardStep(AsView(), *track->GetPart(), track, recorder);
    return true;
}

bool CMidiPerTrackView::Paste(LONG time)
{
    CMidiTrack* track = EditableTrack();
    CMidiClipboard* clipboard = Clipboard();
    // An empty clipboard is refused before Begin, so no step is opened just to be cancelled.
    if (track == nullptr || clipboard == nullptr || clipboard->IsEmpty())
        return false;
    COperationRecorder& recorder = RecorderOf(*track);
    recorder.Begin(CMidiPerPartView::kPasteName);
    if (!PasteWith(time, 1, CMidiClipboard::kMix, false)) {
        recorder.Cancel();
        return false;
    }
    FinishClipboardStep(AsView(), *track->GetPart(), track, recorder);
    return true;
}

// Cancelling the dialog counts as success; false means that there was no editable track or
// clipboard, or that the paste failed.
bool CMidiPerTrackView::PasteSpecial(LONG time, CWnd* parent)
{
    CMidiTrack* track = EditableTrack();
    if (track == nullptr || Clipboard() == nullptr)
        return false;
    CMidiPart& part = *track->GetPart();
    SMidiPasteRequest request;
    request.start = time;
    request.trackIndex = part.GetTrackIndex(*track);
    request.allToTrack = true;
    request.trackFixed = true;
    if (!DialogsFor(AsView(), part.GetModel()).MidiPasteSpecial(parent, part, request))
        return true;
    // The recorder starts after the dialog has been confirmed, so no step stays open while the
    // user is choosing.
    COperationRecorder& recorder = RecorderOf(*track);
    recorder.Begin(CMidiPerPartView::kPasteName);
    // The track is fixed: whatever the dialog says, nothing goes to a new
    // track.
    if (!PasteWith(request.start, request.repetitions, PasteModeOf(request.choice), false)) {
        recorder.Cancel();
        return false;
    }
    FinishClipboardStep(AsView(), part, track, recorder);
    return true;
}

bool CMidiPerTrackView::ScaleVelocityDuration(CWnd* parent)
{
    CMidiTrack* track = EditableTrack();
    if (track == nullptr)
        return false;
    CMidiPart& part = *track->GetPart();
    SMidiVelocityDurationRequest request;
    if (!DialogsFor(AsView(), part.GetModel()).MidiVelocityDuration(parent, request))
        return false;
    // With both values at 100 the notes would stay as they are, so no undo step is made.
    if ((request.velocityPercent == 100 && request.durationPercent == 100) || !track->IsEditable())
        return false;
    COperationRecorder& recorder = RecorderOf(*track);
    recorder.Begin(CMidiPerPartView::kScaleName);
    // Percentages become factors, 150 giving 1.5; the divisor 100.0 keeps the fraction.
    const bool scaled = CMidiVelocityDurationDialog::ScaleTrackNotes(recorder, *track, request.velocityPercent / 100.0,
                                                                     request.durationPercent / 100.0);
    // Runs for both outcomes, with no Cancel here: the helper is told through scaled whether notes
    // changed.
    FinishScaleStep(AsView(), part, track, recorder, scaled);
    return scaled;
}

// Opens no step, so the caller must have begun one and must cancel it on false. The short-circuit
// order ensures that GetTrackIndex and Paste run only with a part and a clipboard.
bool CMidiPerTrackView::PasteWith(LONG time, int repetitions, int mode, bool newTrack)
{
    CMidiTrack* track = GetTrack();
    CMidiPart* part = track != nullptr ? track->GetPart() : nullptr;
    CMidiClipboard* clipboard = Clipboard();
    return part != nullptr && clipboard != nullptr &&
        clipboard->Paste(*part, repetitions, time, part->GetTrackIndex(*track), mode, true, newTrack);
}

} // namespace ov
