// CMidiViewBase: the file settings, undo and redo with their history lists,
// the shuttle switch and the zoom tool.

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiFrameServices.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

namespace ov {

namespace {

// One switch for every MIDI view of the program; GUI thread only.
bool g_shuttleMode = false;

} // namespace

bool CMidiViewBase::IsShuttleMode()
{
    return g_shuttleMode;
}

// Only stores the flag and repaints nothing. OnShuttle is the place that also takes the play
// cursor away when the mode goes off.
void CMidiViewBase::SetShuttleMode(bool on)
{
    g_shuttleMode = on;
}

// Binds each command to a handler of the view it is aimed at. File settings and the two history
// lists are registered without an update handler. The other four have one, which sets their
// enabled or checked state.
void CMidiViewBase::RegisterViewBaseCommands(ICommandActions& actions)
{
    const ActionTargetTest isView = [](CObject* pTarget) { return dynamic_cast<CMidiViewBase*>(pTarget) != nullptr; };
    // The static cast checks nothing itself, so it is right only for a target that isView has
    // accepted. Any new command must be registered with the same test.
    auto view = [](CObject* pTarget) { return static_cast<CMidiViewBase*>(pTarget); };
    actions.RegisterCommand(kFileSettingsCommand, kActionTargetView, isView,
                            [view](CObject* pTarget) { view(pTarget)->OnFileSettings(); });
    actions.RegisterCommand(
        kShuttleCommand, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnShuttle(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateShuttle(pCmdUI); });
    actions.RegisterCommand(
        kUndoCommand, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnEditUndo(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateEditUndo(pCmdUI); });
    actions.RegisterCommand(kUndoListCommand, kActionTargetView, isView,
                            [view](CObject* pTarget) { view(pTarget)->OnUndoList(); });
    actions.RegisterCommand(
        kRedoCommand, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnEditRedo(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateEditRedo(pCmdUI); });
    actions.RegisterCommand(kRedoListCommand, kActionTargetView, isView,
                            [view](CObject* pTarget) { view(pTarget)->OnRedoList(); });
    actions.RegisterCommand(
        kZoomToolCommand, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnZoomTool(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateZoomTool(pCmdUI); });
}

// Hands the dialog the part and, if the row's measure is found in the part's first system, that
// measure's track. A part with no systems, or a system with no such measure, still opens the
// settings with a null track.
void CMidiViewBase::OnFileSettings()
{
    if (m_pPart == nullptr)
        return;
    CMidiSystem* first = m_pPart->GetFirstSystem();
    CMidiMeasure* measure = first != nullptr ? GetRowMeasure(*first, -1) : nullptr;
    EditFileSettings(m_pPart, measure != nullptr ? measure->GetTrack() : nullptr);
}

// Follows model, recorder and history in turn and gives null as soon as one of them is absent, so
// every caller has to test the result.
COperationHistory* CMidiViewBase::GetHistory() const
{
    const CMidi* model = GetMidi();
    const COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    return recorder != nullptr ? recorder->GetHistory() : nullptr;
}

// Shared path of undo and redo. The order matters: the history changes the model first, the score
// is then laid out anew, and only then are the views refreshed, so that they do not show the old
// layout.
void CMidiViewBase::StepHistory(bool undo)
{
    COperationHistory* history = GetHistory();
    if (history == nullptr)
        return;
    if (undo)
        history->Undo();
    else
        history->Redo();
    // A model without a score skips the layout, but the views below are refreshed all the same.
    if (CMidi* model = GetMidi(); model != nullptr && model->GetScore() != nullptr)
        model->RelayoutScore();
    UpdateAllDocumentViews();
}

void CMidiViewBase::OnEditUndo()
{
    StepHistory(true);
}

void CMidiViewBase::OnEditRedo()
{
    StepHistory(false);
}

// With no history the command is greyed out, just as with a history that has nothing to undo.
void CMidiViewBase::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    const COperationHistory* history = GetHistory();
    pCmdUI->Enable(history != nullptr && history->CanUndo());
}

void CMidiViewBase::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    const COperationHistory* history = GetHistory();
    pCmdUI->Enable(history != nullptr && history->CanRedo());
}

// The cast gives null when there is no main window or when it does not offer the frame services,
// and the command then does nothing. The command id passed on tells the frame which of the two
// lists to show.
void CMidiViewBase::OnUndoList()
{
    if (auto* frame = dynamic_cast<IMidiFrameServices*>(AfxGetMainWnd()))
        frame->ShowUndoRedoList(kUndoCommand, this);
}

void CMidiViewBase::OnRedoList()
{
    if (auto* frame = dynamic_cast<IMidiFrameServices*>(AfxGetMainWnd()))
        frame->ShowUndoRedoList(kRedoCommand, this);
}

// Fills a request from the system, lets the user edit it, and applies the result as one recorded
// operation. Without a model, a recorder or a part it returns before the dialog opens.
void CMidiViewBase::EditMeasureProperties(CMidiSystem& system)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder == nullptr || m_pPart == nullptr)
        return;
    SMidiMeasureRequest request;
    request.numerator = system.GetNumerator();
    request.denominator = system.GetDenominator();
    // The model keeps microseconds per beat while the dialog works in beats per minute: 500000
    // becomes 60000000 / 500000 = 120. The test avoids a division by zero and leaves the request's
    // own default in place.
    if (model->GetTempo() > 0)
        request.beatsPerMinute = kMicrosecondsPerMinute / model->GetTempo();
    // Cancelling leaves before Begin, so no empty operation is started.
    if (!GetDialogs().MidiMeasureProperties(this, system, request))
        return;
    // Every change up to End goes through this recorder. Nothing returns in between, so Begin is
    // always matched by End; keep it so when adding steps.
    recorder->Begin(kMeasurePropertiesName);
    system.SetTimeSignature(*recorder, request.numerator, request.denominator);
    // With a measure in the view's row, the key signature is set on that measure alone; otherwise
    // it is set through the system for all.
    if (CMidiMeasure* measure = GetRowMeasure(system, -1))
        measure->SetKeySignature(*recorder, request.key, request.tonality);
    else
        system.SetKeySignatureAll(*recorder, request.key, request.tonality);
    // A tempo below one beat a minute would be no tempo at all.
    if (request.beatsPerMinute >= 1)
        system.SetTempo(*recorder, kMicrosecondsPerMinute / request.beatsPerMinute);
    // Takes the recorder too, so it has to stay ahead of End.
    m_pPart->ReassignInstrumentsByChannel(*recorder);
    recorder->End();
    m_pPart->UpdateScorePart();
    UpdateAllDocumentViews();
}

// Flips the shared switch. On switching off, the tick of -1 clears the play cursor and repaints,
// and follow mode 0 asks for no scrolling.
void CMidiViewBase::OnShuttle()
{
    SetShuttleMode(!IsShuttleMode());
    if (!IsShuttleMode())
        ShowPlayTime(-1, false, 0);
}

void CMidiViewBase::OnUpdateShuttle(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsShuttleMode() ? 1 : 0);
}

// Toggles between the zoom tool and the tool used before it.
void CMidiViewBase::OnZoomTool()
{
    CPaletteManager& tools = GetPaletteManager();
    if (!IsZoomToolOn()) {
        // The current modes must be stored before zoom is set, or zoom itself would be what is
        // remembered for the way back.
        tools.StoreModesInLastCombination();
        tools.SetModeFlags(kExclusiveModeMask, kModeZoom);
    } else {
        tools.ApplyRememberedModes();
        // The saved mode was the zoom tool itself: the views' usual tool.
        if (IsZoomToolOn())
            tools.SetModeFlags(kExclusiveModeMask, kModeProperties);
    }
    tools.UpdateCursorForCheckedTool(false, false, false);
    constexpr UINT kClientArea = 1;
    // Called directly so that the pointer takes the new tool's shape at once, without waiting for
    // the mouse to move.
    OnSetCursor(this, kClientArea, 0);
    UpdateAllDocumentViews();
}

void CMidiViewBase::OnUpdateZoomTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsZoomToolOn() ? 1 : 0);
}

} // namespace ov
