// CMidiPianoRoll: its commands: stepping through the model's tracks, the
// clipboard edits of the shown track, Select All, Delete Track, Velocity/
// Duration, and the snap that also quantises the track's marked events.

#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"

#include "MIDI/Conversion/MidiQuantizer.h"
#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiProgramChangeInsert.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/MidiRecordTargets.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiClipboardSteps.h"
#include "MIDI/Views/MidiViewCommandEntry.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kNextPage = 32808;
constexpr UINT kPreviousPage = 32807;
constexpr UINT kPasteSpecial = 22457;
constexpr UINT kCopy = 57634;
constexpr UINT kPaste = 57637;
constexpr UINT kCut = 57635;
constexpr UINT kDelete = 57632;
constexpr UINT kSelectAll = 57642;
constexpr UINT kDeleteTrack = 22460;
constexpr UINT kVelocityDuration = 22465;
constexpr UINT kRecord = 22442;
constexpr UINT kProgramChange = 22464;
// The one id here that is not bound to a handler below: OnSnap passes it to the recorder as the
// name of its step.
constexpr UINT kSnapNotesName = 44198;

} // namespace

void CMidiPianoRoll::RegisterPianoRollCommands(ICommandActions& actions)
{
    // The lambda's parameter types fix the class of both member pointers, so the plain nullptr
    // given for Select All arrives as a typed null update handler.
    const auto add = [&](UINT nID, void (CMidiPianoRoll::*handler)(), void (CMidiPianoRoll::*update)(CCmdUI*)) {
        RegisterViewCommand(actions, nID, handler, update);
    };
    add(kNextPage, &CMidiPianoRoll::OnNextTrack, &CMidiPianoRoll::OnUpdateNextTrack);
    add(kPreviousPage, &CMidiPianoRoll::OnPreviousTrack, &CMidiPianoRoll::OnUpdatePreviousTrack);
    add(kPasteSpecial, &CMidiPianoRoll::OnPasteSpecial, &CMidiPianoRoll::OnUpdatePaste);
    add(kCopy, &CMidiPianoRoll::OnCopy, &CMidiPianoRoll::OnUpdateCopy);
    add(kPaste, &CMidiPianoRoll::OnPaste, &CMidiPianoRoll::OnUpdatePaste);
    add(kCut, &CMidiPianoRoll::OnCut, &CMidiPianoRoll::OnUpdateCut);
    // Delete and Velocity/Duration share Cut's update handler, as both pastes share one, so a
    // change to OnUpdateCut alters the state of three commands.
    add(kDelete, &CMidiPianoRoll::OnDelete, &CMidiPianoRoll::OnUpdateCut);
    add(kSelectAll, &CMidiPianoRoll::OnSelectAll, nullptr);
    add(kDeleteTrack, &CMidiPianoRoll::OnDeleteTrack, &CMidiPianoRoll::OnUpdateDeleteTrack);
    add(kVelocityDuration, &CMidiPianoRoll::OnVelocityDuration, &CMidiPianoRoll::OnUpdateCut);
    add(kRecord, &CMidiPianoRoll::OnRecord, &CMidiPianoRoll::OnUpdateRecord);
    add(kProgramChange, &CMidiPianoRoll::OnProgramChange, &CMidiPianoRoll::OnUpdateProgramChange);
}

void CMidiPianoRoll::OnSnap(UINT nID)
{
    // The base goes first because it sets the model's snap, and GetSnapTicks below must read the
    // new grid. The early return that follows leaves the new snap in place and opens no step.
    CMidiViewBase::OnSnap(nID);
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder == nullptr || m_pTrack == nullptr || GetTimeMode() != kTimeModeNotated ||
        !m_pTrack->HasMarkedContent())
        return;
    // The marked events to the new grid, the marked notes' lengths rounded
    // up to it.
    const LONG grid = model->GetSnapTicks();
    CMidiQuantizer quantizer;
    quantizer.SetMarkedOnly(true);
    quantizer.SetMode(CMidiQuantizer::kModeUp);
    quantizer.SetRecorder(recorder);
    CMidiPart* part = m_pTrack->GetPart();
    // Everything up to End belongs to one step: the quantised events and what follows from them.
    // That is either the staff's notation rewritten from the track or, without a staff, the
    // instruments reassigned by channel.
    recorder->Begin(kSnapNotesName);
    quantizer.QuantizeTrackMeasures(*m_pTrack, grid, grid);
    const bool staff = m_pTrack->GetStaff() != nullptr;
    if (staff)
        WriteBackMidiTrack(*m_pTrack, *recorder);
    else if (part != nullptr)
        part->ReassignInstrumentsByChannel(*recorder);
    recorder->End();
    // The score part is brought up to date only after the step has ended, so this work is not
    // recorded in it. A track without a staff has no notation to refresh.
    if (staff && part != nullptr) {
        part->UpdateScorePart();
        part->UpdateScorePart();
    }
    UpdateAllDocumentViews();
}

// The neighbour comes from the model, not from the track's part. When there is none, the shown
// track stays as it is.
void CMidiPianoRoll::OnNextTrack()
{
    CMidi* model = GetMidi();
    if (CMidiTrack* next = model != nullptr && m_pTrack != nullptr ? model->GetNextTrack(m_pTrack) : nullptr) {
        SetTrack(next);
        // SetTrack changes what is shown, and the hintless OnUpdate then refreshes this view
        // alone. Other views of the document are not told, since nothing in the model changed.
        OnUpdate(nullptr, 0, nullptr);
    }
}

void CMidiPianoRoll::OnPreviousTrack()
{
    CMidi* model = GetMidi();
    if (CMidiTrack* previous = model != nullptr && m_pTrack != nullptr ? model->GetPrevTrack(m_pTrack) : nullptr) {
        SetTrack(previous);
        OnUpdate(nullptr, 0, nullptr);
    }
}

// Tests the same three conditions as OnNextTrack, so the command is enabled exactly when a call
// would move to another track. The two must be changed together.
void CMidiPianoRoll::OnUpdateNextTrack(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->Enable(model != nullptr && m_pTrack != nullptr && model->GetNextTrack(m_pTrack) != nullptr);
}

void CMidiPianoRoll::OnUpdatePreviousTrack(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->Enable(model != nullptr && m_pTrack != nullptr && model->GetPrevTrack(m_pTrack) != nullptr);
}

LONG CMidiPianoRoll::PasteTime() const
{
    const CMidi* model = GetMidi();
    // A start tick of -120 gives 0, and so does a missing model. The explicit LONG is needed
    // because the literal 0 is an int and std::max cannot deduce one type from both arguments.
    return model != nullptr ? std::max<LONG>(0, model->GetStartTick()) : 0;
}

void CMidiPianoRoll::OnPasteSpecial()
{
    // The mode is tested here as well as in OnUpdatePaste, so a call that does not go through the
    // command's enabled state still pastes nothing outside notated time.
    if (GetTimeMode() == kTimeModeNotated)
        CMidiPerTrackView::PasteSpecial(PasteTime(), GetMidiWindow());
}

void CMidiPianoRoll::OnPaste()
{
    if (GetTimeMode() == kTimeModeNotated)
        CMidiPerTrackView::Paste(PasteTime());
}

void CMidiPianoRoll::OnUpdatePaste(CCmdUI* pCmdUI)
{
    // The clipboard is asked last, and only when a track is shown in notated time, because &&
    // stops at the first false condition.
    pCmdUI->Enable(m_pTrack != nullptr && GetTimeMode() == kTimeModeNotated && midi_view_steps::ClipboardHasContent());
}

void CMidiPianoRoll::OnCopy()
{
    // Copying needs no time mode test, unlike the edits around it, and OnUpdateCopy leaves the
    // mode out too. The command therefore works in every time mode as long as something is marked.
    CMidiPerTrackView::CopySelection();
}

void CMidiPianoRoll::OnUpdateCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pTrack != nullptr && m_pTrack->HasMarkedContent());
}

void CMidiPianoRoll::OnCut()
{
    if (GetTimeMode() == kTimeModeNotated)
        CMidiPerTrackView::CutSelection();
}

void CMidiPianoRoll::OnDelete()
{
    if (GetTimeMode() == kTimeModeNotated)
        CMidiPerTrackView::DeleteSelection();
}

void CMidiPianoRoll::OnVelocityDuration()
{
    CMidiPerTrackView::ScaleVelocityDuration(GetMidiWindow());
}

void CMidiPianoRoll::OnUpdateCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pTrack != nullptr && GetTimeMode() == kTimeModeNotated && m_pTrack->HasMarkedContent());
}

void CMidiPianoRoll::OnSelectAll()
{
    CMidi* model = GetMidi();
    if (model == nullptr || m_pTrack == nullptr)
        return;
    // Unmarking comes first: it covers the whole model, including this track, so in the reverse
    // order it would wipe out the marks just set. Neither call takes the recorder, so selecting
    // opens no step here.
    model->UnmarkAll(true);
    m_pTrack->MarkAll(true);
    // The null sender means that no view is skipped, so this one gets the selection hint too.
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr, kHintSelection, nullptr);
}

void CMidiPianoRoll::OnDeleteTrack()
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    // CanRemoveTrack is asked again here, although OnUpdateDeleteTrack already uses it to enable
    // the command, so the handler refuses by itself too.
    if (recorder == nullptr || part == nullptr || !part->CanRemoveTrack(*m_pTrack))
        return;
    // One step of its own ("Remove midi track", or the staff's deletion).
    m_pTrack->Delete(*recorder);
    UpdateAllDocumentViews();
    // The close is posted, not sent: the frame handles it only after this handler has returned, so
    // the view is not destroyed while its own method is still running. m_pTrack is not used again
    // after Delete.
    if (CWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

void CMidiPianoRoll::OnUpdateDeleteTrack(CCmdUI* pCmdUI)
{
    const CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    pCmdUI->Enable(part != nullptr && part->CanRemoveTrack(*m_pTrack));
}

void CMidiPianoRoll::OnProgramChange()
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    if (recorder == nullptr || part == nullptr || GetTimeMode() != kTimeModeNotated)
        return;
    bool opened = false;
    // PasteTime supplies the position, so a program change is never looked for or made before tick
    // 0. The flag tells the two outcomes apart: true means a new event whose step is still open,
    // and EditEvent then needs the recorder to finish it.
    CMidiProgramChange* change = FindOrInsertProgramChange(*recorder, *m_pTrack, GetInsertVoice(), PasteTime(), opened);
    if (change == nullptr)
        return;
    // The dialog ends the step that made a new event (OK) or cancels it,
    // taking the event away; one that was there records its own step.
    EditEvent(*change, opened ? recorder : nullptr, true);
}

void CMidiPianoRoll::OnUpdateProgramChange(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pTrack != nullptr && GetTimeMode() == kTimeModeNotated);
}

CMidiRecordTargets* CMidiPianoRoll::GetRecordTargets() const
{
    // A dynamic_cast of a null pointer gives null, so the single test below covers both a view
    // without a document and a document that is not a MIDI document.
    auto* document = dynamic_cast<IMidiDocument*>(GetDocument());
    return document != nullptr ? document->GetRecordTargets() : nullptr;
}

void CMidiPianoRoll::OnRecord()
{
    CMidiRecordTargets* targets = GetRecordTargets();
    if (targets == nullptr)
        return;
    // Targets are held as CMidiPerTrackView pointers, the second base of this class, so the
    // comparison is made with that type. If another view is armed, this one replaces it; if this
    // one is, the target becomes null.
    CMidiPerTrackView* self = this;
    targets->SetTarget(targets->GetTarget() == self ? nullptr : self);
}

void CMidiPianoRoll::OnUpdateRecord(CCmdUI* pCmdUI)
{
    const CMidiRecordTargets* targets = GetRecordTargets();
    const CMidiPerTrackView* self = this;
    // A view that is still the target but shows no track counts as unchecked.
    pCmdUI->SetCheck(targets != nullptr && targets->GetTarget() == self && m_pTrack != nullptr ? 1 : 0);
    pCmdUI->Enable(FALSE);
}

} // namespace ov
