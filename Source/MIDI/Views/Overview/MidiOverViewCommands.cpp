// CMidiOverView: its commands: Show Track 0, stepping through the parts,
// Delete Track of the one marked track, the clipboard edits of the part,
// Select All, Velocity/Duration, and the snap that also snaps the part's
// marked events.

#include "MIDI/Views/Overview/MidiOverView.h"

#include "MIDI/Conversion/MidiQuantizer.h"
#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Edits/MidiClipboard.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiClipboardSteps.h"
#include "MIDI/Views/MidiViewCommandEntry.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kOverviewNextPart = 32808;
constexpr UINT kOverviewPrevPart = 32807;
constexpr UINT kOverviewPasteSpecial = 22457;
constexpr UINT kOverviewCopy = 57634;
constexpr UINT kOverviewPaste = 57637;
constexpr UINT kOverviewCut = 57635;
constexpr UINT kOverviewClear = 57632;
constexpr UINT kOverviewSelectAll = 57642;
constexpr UINT kOverviewDeleteTrack = 22460;
constexpr UINT kOverviewVelocityDuration = 22465;
// The same range as kFirstSnap to kLastSnap in midi_view_commands. The two must change together,
// since the id is also the value stored as the model's snap.
constexpr UINT kOverviewFirstSnap = 22401;
constexpr UINT kOverviewLastSnap = 22410;

} // namespace

// Connects each command id with its handler and, where there is one, its update handler. Select
// All has none.
void CMidiOverView::RegisterOverViewCommands(ICommandActions& actions)
{
    const auto add = [&](UINT nID, void (CMidiOverView::*handler)(), void (CMidiOverView::*update)(CCmdUI*)) {
        RegisterViewCommand(actions, nID, handler, update);
    };
    add(kShowTrack0Command, &CMidiOverView::OnShowTrack0, &CMidiOverView::OnUpdateShowTrack0);
    add(kOverviewPasteSpecial, &CMidiOverView::OnEditPasteSpecial, &CMidiOverView::OnUpdateEditPaste);
    add(kOverviewCopy, &CMidiOverView::OnEditCopy, &CMidiOverView::OnUpdateEditCopy);
    add(kOverviewPaste, &CMidiOverView::OnEditPaste, &CMidiOverView::OnUpdateEditPaste);
    add(kOverviewCut, &CMidiOverView::OnEditCut, &CMidiOverView::OnUpdateEditMarked);
    add(kOverviewClear, &CMidiOverView::OnEditClear, &CMidiOverView::OnUpdateEditMarked);
    add(kOverviewSelectAll, &CMidiOverView::OnEditSelectAll, nullptr);
    add(kOverviewDeleteTrack, &CMidiOverView::OnDeleteTrack, &CMidiOverView::OnUpdateDeleteTrack);
    add(kOverviewVelocityDuration, &CMidiOverView::OnVelocityDuration, &CMidiOverView::OnUpdateEditMarked);
    add(kOverviewNextPart, &CMidiOverView::OnNextPart, &CMidiOverView::OnUpdateNextPart);
    add(kOverviewPrevPart, &CMidiOverView::OnPrevPart, &CMidiOverView::OnUpdatePrevPart);
    // The snap commands cannot use RegisterViewCommand, because their handler takes the command
    // id. Each of the ten ids gets its own closure, which holds nID by value as the loop variable
    // moves on.
    const ActionTargetTest isView = [](CObject* pTarget) { return dynamic_cast<CMidiOverView*>(pTarget) != nullptr; };
    auto view = [](CObject* pTarget) { return static_cast<CMidiOverView*>(pTarget); };
    for (UINT nID = kOverviewFirstSnap; nID <= kOverviewLastSnap; ++nID) {
        actions.RegisterCommand(
            nID, kActionTargetView, isView, [view, nID](CObject* pTarget) { view(pTarget)->OnSnap(nID); },
            [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateSnap(pCmdUI); });
    }
}

// The base class handles the new snap first, so GetSnapTicks below is read after the change. The
// notes are touched only in notated mode, with a recorder and with something marked in the part;
// otherwise the command just sets the grid.
void CMidiOverView::OnSnap(UINT nID)
{
    CMidiViewBase::OnSnap(nID);
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder == nullptr || m_pPart == nullptr || GetTimeMode() != kTimeModeNotated ||
        !m_pPart->HasMarkedContent())
        return;
    // The marked events to the new grid, the marked notes' lengths rounded
    // up to it, on every track of the part in one step.
    const LONG grid = GetSnapTicks();
    CMidiQuantizer quantizer;
    quantizer.SetMarkedOnly(true);
    quantizer.SetMode(CMidiQuantizer::kModeUp);
    quantizer.SetRecorder(recorder);
    recorder->Begin(kSnapNotesName);
    // This runs over every track of the part, including track 0 when its row is hidden. The
    // marked-only setting is what limits the change to the selection.
    for (int index = 0; index < m_pPart->GetTrackCount(); ++index)
        quantizer.QuantizeTrackMeasures(*m_pPart->GetTrack(index), grid, grid);
    // A part tied to a score part has its changes written back into the score within the same undo
    // step. A part without one has its instruments reassigned by channel instead.
    const bool linked = m_pPart->GetScorePart() != nullptr;
    if (linked)
        WriteBackMidiPart(*m_pPart, *recorder);
    else
        m_pPart->ReassignInstrumentsByChannel(*recorder);
    recorder->End();
    if (linked) {
        m_pPart->UpdateScorePart();
        m_pPart->UpdateScorePart();
    }
    UpdateAllDocumentViews();
}

void CMidiOverView::OnShowTrack0()
{
    m_bShowTrack0 = m_bShowTrack0 != 0 ? 0 : 1;
    // Whether track 0 is shown is this view's own state, so it refreshes itself and leaves the
    // document's other views alone.
    OnUpdate(this, 0, nullptr);
}

void CMidiOverView::OnUpdateShowTrack0(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->SetCheck(m_bShowTrack0 != 0 ? 1 : 0);
    // The choice exists only for a model that keeps its first track apart. For other models
    // SetPart has already switched track 0 on.
    pCmdUI->Enable(model != nullptr && model->IsFirstTrackApart());
}

void CMidiOverView::OnNextPart()
{
    CMidi* model = GetMidi();
    if (model == nullptr || m_pPart == nullptr)
        return;
    SetPart(model->GetNextPart(m_pPart));
    // Changing the part concerns this view alone, so no hint goes through the document.
    OnUpdate(nullptr, 0, nullptr);
}

void CMidiOverView::OnPrevPart()
{
    CMidi* model = GetMidi();
    if (model == nullptr || m_pPart == nullptr)
        return;
    SetPart(model->GetPrevPart(m_pPart));
    OnUpdate(nullptr, 0, nullptr);
}

void CMidiOverView::OnUpdateNextPart(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->Enable(model != nullptr && m_pPart != nullptr && model->GetNextPart(m_pPart) != nullptr);
}

void CMidiOverView::OnUpdatePrevPart(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->Enable(model != nullptr && m_pPart != nullptr && model->GetPrevPart(m_pPart) != nullptr);
}

// Acts only when exactly one shown track is marked and the part allows its removal, the same
// conditions under which OnUpdateDeleteTrack enables the command.
void CMidiOverView::OnDeleteTrack()
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    CMidiTrack* track = m_pPart != nullptr ? GetMarkedTrack() : nullptr;
    if (recorder == nullptr || track == nullptr || !m_pPart->CanRemoveTrack(*track))
        return;
    track->Delete(*recorder);
    // The rows of every view may have changed, so all of them get the full refresh; the null
    // sender leaves none out, this one included.
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr, 0, nullptr);
}

void CMidiOverView::OnUpdateDeleteTrack(CCmdUI* pCmdUI)
{
    const CMidiTrack* track = m_pPart != nullptr ? GetMarkedTrack() : nullptr;
    pCmdUI->Enable(track != nullptr && m_pPart->CanRemoveTrack(*track));
}

// Pastes from the track index the clipboard remembers. If that is negative or there is no
// clipboard, the first shown row is used: a remembered 3 stays 3, while -1 with track 0 hidden
// becomes 1.
void CMidiOverView::OnEditPasteSpecial()
{
    if (GetTimeMode() != kTimeModeNotated)
        return;
    const CMidiClipboard* clipboard = GetAppMidiClipboard();
    const int remembered = clipboard != nullptr ? clipboard->GetFirstTrackIndex() : -1;
    CMidiPerPartView::PasteSpecial(CurrentTime(), remembered < 0 ? GetFirstRow() : remembered, GetMidiWindow());
}

// Copying changes nothing in the part, so it works in both time modes. Paste, Cut and Clear below
// act only in notated mode.
void CMidiOverView::OnEditCopy()
{
    CMidiPerPartView::CopySelection();
}

void CMidiOverView::OnEditPaste()
{
    if (GetTimeMode() == kTimeModeNotated)
        CMidiPerPartView::Paste(CurrentTime());
}

void CMidiOverView::OnEditCut()
{
    if (GetTimeMode() == kTimeModeNotated)
        CMidiPerPartView::CutSelection();
}

void CMidiOverView::OnEditClear()
{
    if (GetTimeMode() == kTimeModeNotated)
        CMidiPerPartView::DeleteSelection();
}

void CMidiOverView::OnEditSelectAll()
{
    CMidi* model = GetMidi();
    if (model == nullptr)
        return;
    // Unmarking the whole model first keeps marks in other parts from remaining next to the new
    // selection.
    model->UnmarkAll(true);
    if (m_pPart != nullptr)
        m_pPart->MarkAll(true);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr, kHintSelection, nullptr);
}

void CMidiOverView::OnVelocityDuration()
{
    CMidiPerPartView::ScaleVelocityDuration(GetMidiWindow());
}

// Needs marked content but no particular time mode, which matches OnEditCopy.
void CMidiOverView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPart != nullptr && m_pPart->HasMarkedContent());
}

// Shared by Cut, Clear and Velocity/Duration. These change the notes, so beyond marked content
// they require notated mode.
void CMidiOverView::OnUpdateEditMarked(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPart != nullptr && m_pPart->HasMarkedContent() && GetTimeMode() == kTimeModeNotated);
}

// Serves both Paste and Paste Special. The mode test mirrors the one in their handlers, so the
// command is not offered where it would do nothing.
void CMidiOverView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetTimeMode() == kTimeModeNotated && midi_view_steps::ClipboardHasContent());
}

} // namespace ov
