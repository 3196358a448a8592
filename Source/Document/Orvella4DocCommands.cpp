// COrvella4Doc: the command table of the score document, the update rules
// of its commands, the recording switches and the application's recording
// toggles, and the main window's "," and Space shortcuts.

#include "Document/Orvella4Doc.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiTransport.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Document/Orvella4DocSeams.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "QtKit/Console/OVMiniConsole.h"
#include "UI/ActionRegistry.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QShortcut>

namespace ov {

namespace {

// Binds menu, toolbar and shortcut command ids to the document's member functions and works out
// the enabled and checked state of each command. Registration happens once for a whole action
// table and without a document: the stored closures receive the target at call time, cast it and
// call the member on it. The update rules hold no state of their own; they ask the document's
// score, model and options, the shared transport and the consoles anew on each call. The recording
// handlers change the transport first and tell the consoles afterwards.
constexpr UINT kIdSave = 57603;
constexpr UINT kIdSaveAs = 57604;
constexpr UINT kIdInstrumentTemplates = 32816;
constexpr UINT kIdDefaultTempo = 32889;
constexpr UINT kIdPlayPause = 32869;
constexpr UINT kIdStop = 32870;
constexpr UINT kIdRewind = 32871;
constexpr UINT kIdPlayRange = 32881;
constexpr UINT kIdPlayPauseToolbar = 32922;
constexpr UINT kIdPlaybackConsole = 32872;
constexpr UINT kIdMidiToScore = 32890;
constexpr UINT kIdScoreView = 33224;
constexpr UINT kIdOverview = 33133;
constexpr UINT kIdKaraokeView = 33134;
// OpenMidiView's kind of the karaoke view.
constexpr int kKaraokeViewKind = 3;
constexpr UINT kIdPianoRoll = 33131;
constexpr UINT kIdEventList = 33132;
constexpr UINT kIdMidiViews = 22411;
constexpr UINT kIdRecord = 22442;
constexpr UINT kIdRecordNewTrack = 33176;
constexpr UINT kIdStepTimeRecording = 22459;
constexpr UINT kIdCreateDrumTrack = 22466;
constexpr UINT kIdExternalTimer = 22450;
constexpr UINT kIdSynchroStart = 22451;
constexpr UINT kIdMetronome = 22453;
constexpr UINT kIdMetronomeSettings = 22474;
constexpr UINT kIdRandomizer = 32800;
constexpr UINT kIdSwing = 32794;

// The hint of a changed recording state to the consoles.
constexpr int kHintRecordState = CMidiTransport::kConsolePositionHint;

// The cast is unchecked, so the target must already have passed the isScoreDoc test that is
// registered beside each handler.
COrvella4Doc* Doc(CObject* target)
{
    return static_cast<COrvella4Doc*>(target);
}

// After a shortcut triggered its command: the commands' states follow.
void RefreshAfterShortcut(ICommandActions& actions, QShortcut* shortcut)
{
    // A shortcut that could not be had is passed in as null and simply gets no refresh.
    if (shortcut == nullptr)
        return;
    // The shortcut is sender and context at once, so the connection ends with it. The lambda holds
    // the action table by reference: the table must outlive the shortcut.
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [&actions] { actions.UpdateAllActions(); });
}

} // namespace

void COrvella4Doc::RegisterDocCommands(ICommandActions& actions)
{
    // IsKindOf also accepts classes derived from COrvella4Doc, for which the cast in Doc holds as
    // well; a null target is refused before it is dereferenced.
    const ActionTargetTest isScoreDoc = [](CObject* target) {
        return target != nullptr && target->IsKindOf(RUNTIME_CLASS(COrvella4Doc)) != FALSE;
    };
    using Handler = void (COrvella4Doc::*)();
    using Update = void (COrvella4Doc::*)(CCmdUI*);
    // The inner lambdas copy the member pointers because they are called long after this call has
    // returned. A null update becomes an empty handler, so such a command gets no state rule from
    // the document.
    const auto add = [&](UINT id, Handler handler, Update update) {
        actions.RegisterCommand(
            id, kActionTargetDocument, isScoreDoc, [handler](CObject* target) { (Doc(target)->*handler)(); },
            update != nullptr ? ActionUpdateHandler([update](CObject* target, CCmdUI* pCmdUI) {
                (Doc(target)->*update)(pCmdUI);
            })
                              : ActionUpdateHandler());
    };
    // The application's recording values: the command flips the value, the
    // check mark shows it.
    const auto addToggle = [&](UINT id, bool (*get)(), void (*set)(bool)) {
        // The getter and setter are static functions and the target is ignored, so the value is
        // shared by all documents: when it is off, the command sets it to true and the next update
        // shows the check mark in whichever document is active.
        actions.RegisterCommand(
            id, kActionTargetDocument, isScoreDoc, [get, set](CObject*) { set(!get()); },
            [get](CObject*, CCmdUI* pCmdUI) { pCmdUI->SetCheck(get() ? 1 : 0); });
    };
    add(kIdSave, &COrvella4Doc::OnFileSave, nullptr);
    add(kIdSaveAs, &COrvella4Doc::OnFileSaveAs, nullptr);
    add(kIdInstrumentTemplates, &COrvella4Doc::OnInstrumentTemplates, nullptr);
    add(kIdDefaultTempo, &COrvella4Doc::OnDefaultTempo, nullptr);
    add(kIdPlayPause, &COrvella4Doc::OnPlayPause, &COrvella4Doc::OnUpdatePlayback);
    add(kIdStop, &COrvella4Doc::OnStop, &COrvella4Doc::OnUpdatePlayback);
    add(kIdRewind, &COrvella4Doc::OnRewind, &COrvella4Doc::OnUpdatePlayback);
    add(kIdPlayRange, &COrvella4Doc::OnPlayRange, &COrvella4Doc::OnUpdatePlayback);
    // Shares its handler with kIdPlayPause but has no update rule, so OnUpdatePlayback does not
    // govern this id.
    add(kIdPlayPauseToolbar, &COrvella4Doc::OnPlayPause, nullptr);
    add(kIdPlaybackConsole, &COrvella4Doc::OnPlaybackConsole, &COrvella4Doc::OnUpdatePlaybackConsole);
    add(kIdMidiToScore, &COrvella4Doc::OnMidiToScore, &COrvella4Doc::OnUpdateMidiToScore);
    add(kIdScoreView, &COrvella4Doc::OnScoreView, nullptr);
    add(kIdOverview, &COrvella4Doc::OnOverview, &COrvella4Doc::OnUpdatePlayback);
    // The karaoke view shows the lyrics of the document's performance.
    actions.RegisterCommand(
        kIdKaraokeView, kActionTargetDocument, isScoreDoc,
        [](CObject* target) {
            // The model is tested here too, so the command does nothing without one even when it
            // is run before its state was updated.
            if (Doc(target)->GetMidiModel() != nullptr)
                Doc(target)->OpenMidiView(kKaraokeViewKind, nullptr, nullptr);
        },
        [](CObject* target, CCmdUI* pCmdUI) { Doc(target)->OnUpdatePlayback(pCmdUI); });
    add(kIdPianoRoll, &COrvella4Doc::OnPianoRoll, &COrvella4Doc::OnUpdatePlayback);
    add(kIdEventList, &COrvella4Doc::OnEventList, &COrvella4Doc::OnUpdatePlayback);
    add(kIdMidiViews, &COrvella4Doc::OnMidiViews, nullptr);
    add(kIdRecord, &COrvella4Doc::OnRecord, &COrvella4Doc::OnUpdateRecord);
    add(kIdRecordNewTrack, &COrvella4Doc::OnRecordNewTrack, &COrvella4Doc::OnUpdateRecordNewTrack);
    add(kIdStepTimeRecording, &COrvella4Doc::OnStepTimeRecording, &COrvella4Doc::OnUpdateStepTimeRecording);
    add(kIdCreateDrumTrack, &COrvella4Doc::OnCreateDrumTrack, &COrvella4Doc::OnUpdateCreateDrumTrack);
    addToggle(kIdExternalTimer, &CMidiPlayback::GetRecordOption, &CMidiPlayback::SetRecordOption);
    addToggle(kIdSynchroStart, &CMidiPlayback::GetSynchroStart, &CMidiPlayback::SetSynchroStart);
    addToggle(kIdMetronome, &CMidiPlayback::GetMetronomeOn, &CMidiPlayback::SetMetronomeOn);
    add(kIdMetronomeSettings, &COrvella4Doc::OnMetronomeSettings, nullptr);
    add(kIdRandomizer, &COrvella4Doc::OnRandomizer, &COrvella4Doc::OnUpdateRandomizer);
    add(kIdSwing, &COrvella4Doc::OnSwing, &COrvella4Doc::OnUpdateSwing);

    // Only the real registry can bind keys; with another ICommandActions the table alone is
    // filled. This comes after the table so that both ids are registered by the time they get a
    // key.
    if (auto* registry = dynamic_cast<CActionRegistry*>(&actions)) {
        RefreshAfterShortcut(actions, registry->ShortcutToAction(kIdRewind, QKeySequence(QStringLiteral(","))));
        RefreshAfterShortcut(actions, registry->ShortcutToAction(kIdPlayPause, QKeySequence(Qt::Key_Space)));
    }
}

// ---- update rules ----

void COrvella4Doc::OnUpdatePlayback(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetMidiModel() != nullptr && !GetDocTransport().IsJukeboxPlaying());
}

// The playback rule sets the enabled state, then the check mark is added. The model is tested for
// null first, so a console that shows no model cannot match a document that has none.
void COrvella4Doc::OnUpdatePlaybackConsole(CCmdUI* pCmdUI)
{
    OnUpdatePlayback(pCmdUI);
    const IDocMidiConsole& console = GetDocMidiConsole();
    CMidi* model = GetMidiModel();
    pCmdUI->SetCheck(model != nullptr && console.Exists() && console.GetShownModel() == model ? 1 : 0);
}

// Enabled while the model is not the performance of the document's own score. The null test on the
// score matters: in a MIDI-only document both pointers may be null, and the comparison alone would
// then disable the command.
void COrvella4Doc::OnUpdateMidiToScore(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidiModel();
    pCmdUI->Enable(model != nullptr && (m_pScore == nullptr || model->GetScore() != m_pScore.get()));
}

void COrvella4Doc::OnUpdateCreateDrumTrack(CCmdUI* pCmdUI)
{
    bool usedDrums = false;
    // Without a model the list stays null and the loop never runs, which leaves the command
    // disabled.
    const CMidiInstrumentList* instruments = GetMidiModel() != nullptr ? m_pInstruments.get() : nullptr;
    for (int i = 0; instruments != nullptr && i < instruments->GetCount() && !usedDrums; ++i) {
        const CMidiInstrument* instrument = instruments->GetInstrument(i);
        // Either kind of use is enough: a percussion instrument with 0 note uses and 3 event uses
        // gives 3 and enables the command. The first hit ends the loop.
        usedDrums = instrument != nullptr && instrument->IsPercussion()
                    && instrument->GetNoteUses() + instrument->GetEventUses() > 0;
    }
    pCmdUI->Enable(usedDrums);
}

void COrvella4Doc::OnUpdateSwing(CCmdUI* pCmdUI)
{
    // Enabling needs the document's own score as well as a model, while the check mark needs only
    // the option and a model.
    pCmdUI->Enable(OwnsScore() && OwnsMidi());
    pCmdUI->SetCheck(GetOptionBool(kOptionSwing) && OwnsMidi() ? 1 : 0);
}

void COrvella4Doc::OnUpdateRandomizer(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(OwnsScore() && OwnsMidi());
    pCmdUI->SetCheck(GetOptionBool(kOptionRandomizer) && OwnsMidi() ? 1 : 0);
}

// The recording switches show their state; they are switched from the
// record targets of the MIDI views and the consoles.
void COrvella4Doc::OnUpdateRecord(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
    pCmdUI->SetCheck(GetDocTransport().IsRecordArmed(*this) ? 1 : 0);
}

void COrvella4Doc::OnUpdateRecordNewTrack(CCmdUI* pCmdUI)
{
    const IDocTransport& transport = GetDocTransport();
    pCmdUI->Enable(FALSE);
    // Both conditions count: with recording armed but not into a new track, kIdRecord is checked
    // and this command is not.
    pCmdUI->SetCheck(transport.IsRecordArmed(*this) && transport.IsNewTrackRecording(*this) ? 1 : 0);
}

void COrvella4Doc::OnUpdateStepTimeRecording(CCmdUI* pCmdUI)
{
    const IDocTransport& transport = GetDocTransport();
    pCmdUI->Enable(FALSE);
    // The step-time switch belongs to the transport and not to a document; the armed test limits
    // the check mark to the document that is recording.
    pCmdUI->SetCheck(transport.IsRecordArmed(*this) && transport.IsStepTimeRecording() ? 1 : 0);
}

// ---- recording switches ----

void COrvella4Doc::OnRecord()
{
    IDocTransport& transport = GetDocTransport();
    if (!transport.IsRecordArmed(*this)) {
        transport.EnsureController();
        return;
    }
    // Disarmed before the consoles are told, so that they read the new state when they refresh.
    transport.Disarm(*this);
    NotifyConsoles();
}

void COrvella4Doc::NotifyConsoles()
{
    // The two consoles are reached independently: the mini console through its host, with the
    // document, and the MIDI console with the model. Either part is skipped when its host or model
    // is missing.
    if (IMiniConsoleHost* host = GetMiniConsoleHost())
        COVMiniConsole::OnPlaybackUpdate(host->GetMiniConsole(), this, kHintRecordState);
    if (CMidi* model = GetMidiModel())
        GetDocMidiConsole().Notify(*model, kHintRecordState);
}

void COrvella4Doc::OnRecordNewTrack()
{
    OnRecord();
}

void COrvella4Doc::OnStepTimeRecording()
{
    IDocTransport& transport = GetDocTransport();
    // Read before the switch is flipped, because the test below needs the old state: OnRecord runs
    // only when step-time recording was just turned on, and turning it off leaves the armed state
    // as it is.
    const bool wasOn = transport.IsStepTimeRecording();
    transport.SetStepTimeRecording(!wasOn);
    if (!wasOn)
        OnRecord();
}

} // namespace ov
