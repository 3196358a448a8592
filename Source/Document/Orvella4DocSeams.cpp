// The score document's seams as the program fills them: the transport is
// the model's own and its record targets the document's, the conversion
// runs the program's converter, the console is the program's MIDI console
// and the play range the Set Playback Range dialog, the jukebox the
// program's; the transport keeps no recorder, so recording starts nothing.

#include "Document/Orvella4DocSeams.h"

#include "Document/Orvella4Doc.h"
#include "MIDI/Conversion/MidiToScoreConverter.h"
#include "MIDI/Dialogs/MidiConsole.h"
#include "MIDI/Dialogs/MidiPlayRangeDialog.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/Jukebox.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/View.h"
#include "Orvella4.h"

namespace ov {

// ---- IDocTransport ----

void IDocTransport::Play(CMidi& model)
{
    model.Play();
}

void IDocTransport::Pause(CMidi& model)
{
    // The model's stop keeps the position: the next play goes on from there.
    model.Stop();
}

void IDocTransport::Rewind(CMidi& model)
{
    model.Rewind();
}

bool IDocTransport::IsPlaying(const CMidi& model) const
{
    return model.IsPlaying();
}

bool IDocTransport::IsPaused(const CMidi& model) const
{
    return model.IsPaused();
}

void IDocTransport::SetPosition(CMidi& model, int tick)
{
    model.Locate(tick);
}

bool IDocTransport::IsJukeboxPlaying() const
{
    return CJukebox::IsPlaying();
}

// False also when the application is no COrvella4App or has no active view, since dynamic_cast of
// a null pointer gives null.
bool IDocTransport::IsMidiViewActive() const
{
    const auto* app = dynamic_cast<const COrvella4App*>(AfxGetApp());
    return app != nullptr && dynamic_cast<CMidiView*>(app->GetActiveView()) != nullptr;
}

bool IDocTransport::IsRecordArmed(COrvella4Doc& document) const
{
    return document.GetRecordTargets()->IsArmed();
}

bool IDocTransport::IsNewTrackRecording(COrvella4Doc& document) const
{
    return document.GetRecordTargets()->IsNewTrackRecording();
}

// The flag is a member of the transport, not of a document, so the documents share one step-time
// setting, and an installed replacement starts with its own.
bool IDocTransport::IsStepTimeRecording() const
{
    return m_bStepTime;
}

void IDocTransport::SetStepTimeRecording(bool on)
{
    m_bStepTime = on;
}

void IDocTransport::Disarm(COrvella4Doc& document)
{
    document.GetRecordTargets()->Disarm();
}

// The tick is left untouched, so a caller has to bring its own start position whenever this
// returns false.
bool IDocTransport::TakeStoredStart(int&)
{
    return false;
}

std::vector<CMidiTrack*> IDocTransport::GetRecordTracks(COrvella4Doc& document) const
{
    return document.GetRecordTargets()->GetTracks();
}

void IDocTransport::StartRecording(CMidi&, const std::vector<CMidiTrack*>&, int)
{
    // A transport keeps no recorder: recording is not part of the program,
    // so there is nothing to hand the tracks to and nothing starts (a model
    // never reports that it records).
}

// Called only for its effect; the returned instance is not needed here.
void IDocTransport::EnsureController()
{
    CMidiPlayback::GetInstance();
}

void IDocTransport::ShowPlayRange(CMidi& model)
{
    // An open dialog is pointed at the new model instead of opening a second one beside it.
    if (CMidiPlayRangeDialog* open = CMidiPlayRangeDialog::GetInstance()) {
        open->SetMidi(&model);
        return;
    }
    // The dialog deletes itself when it closes.
    auto* dialog = new CMidiPlayRangeDialog(&model);
    // A dialog whose window was not created never reaches the close that would delete it, so it is
    // deleted here by hand.
    if (!dialog->CreateFromId(CMidiPlayRangeDialog::IDD)) {
        delete dialog;
        return;
    }
    dialog->ShowWindow(SW_SHOW);
}

// ---- IDocMidiConsole ----

bool IDocMidiConsole::Exists() const
{
    return CMidiConsole::GetConsole() != nullptr;
}

bool IDocMidiConsole::FollowsActiveDocument() const
{
    const CMidiConsole* console = CMidiConsole::GetConsole();
    return console != nullptr && console->GetFollowActive();
}

bool IDocMidiConsole::IsShown() const
{
    const CMidiConsole* console = CMidiConsole::GetConsole();
    return console != nullptr && console->IsWindowVisible();
}

// The pointer is lent for comparing or calling; the console is looked up afresh each time and
// nothing is cached here.
CMidi* IDocMidiConsole::GetShownModel() const
{
    const CMidiConsole* console = CMidiConsole::GetConsole();
    return console != nullptr ? console->GetMidi() : nullptr;
}

void IDocMidiConsole::Close()
{
    if (CMidiConsole* console = CMidiConsole::GetConsole())
        console->Close();
}

void IDocMidiConsole::CloseWithoutFollowUp()
{
    if (CMidiConsole* console = CMidiConsole::GetConsole()) {
        // The follow-up has to be switched off before Close, which would otherwise run with it
        // still on.
        console->SetCloseFollowUp(false);
        console->Close();
    }
}

void IDocMidiConsole::PointAt(CMidi& model)
{
    if (CMidiConsole* console = CMidiConsole::GetConsole())
        console->SetMidi(&model);
}

void IDocMidiConsole::Create(CMidi& model)
{
    // An existing console is left as it is, still on its old model; PointAt is the call that moves
    // it.
    if (CMidiConsole::GetConsole() != nullptr)
        return;
    // The pointer is not kept after a successful creation: the other methods find the console
    // through GetConsole.
    auto* console = new CMidiConsole(&model);
    if (!console->CreateFromId(CMidiConsole::IDD))
        delete console;
}

void IDocMidiConsole::Show()
{
    if (CMidiConsole* console = CMidiConsole::GetConsole())
        console->ShowWindow(SW_SHOW);
}

void IDocMidiConsole::Notify(CMidi& model, int hint)
{
    const CMidiConsole* console = CMidiConsole::GetConsole();
    // Models are compared by address, so a hint about a model that the console does not show is
    // dropped.
    if (console != nullptr && console->GetMidi() == &model)
        NotifyMidiConsole(nullptr, hint, nullptr);
}

void IDocMidiConsole::Discard(const CMidi& model)
{
    CMidiConsole* console = CMidiConsole::GetConsole();
    // Deleted directly rather than through Close; a console on another model stays open.
    if (console != nullptr && console->GetMidi() == &model)
        delete console;
}

// ---- IDocMidiConversion ----

IDocMidiConversion::IDocMidiConversion() = default;

// Defined here because the header only declares CMidiToScoreConverter, and unique_ptr needs the
// complete type to delete it.
IDocMidiConversion::~IDocMidiConversion() = default;

void IDocMidiConversion::PrepareTracks(CMidi& model, bool splitByChannel)
{
    model.SplitTracksByChannel(splitByChannel);
}

// Comes before NewDocument, because COrvella4Doc::ConvertMidiIntoDocument gives up when there is
// no current converter. A converter left from an earlier run is replaced, the new one being built
// before the old one is destroyed.
bool IDocMidiConversion::BeginConversion(CMidi& model, const SMidiConversionSettings& settings)
{
    m_pConverter = std::make_unique<CMidiToScoreConverter>(model);
    m_pConverter->SetVoiceCount(settings.voiceCount);
    m_pConverter->SetMeasuresPerLine(settings.measuresPerLine);
    return true;
}

void IDocMidiConversion::NewDocument()
{
    if (auto* app = dynamic_cast<COrvella4App*>(AfxGetApp()))
        app->OnFileNew();
}

// Call it after NewDocument has returned; without a converter it does nothing.
void IDocMidiConversion::EndConversion()
{
    m_pConverter.reset();
}

// ---- the installed implementations ----

namespace {

// Each seam type gets its own static pointer, null at first. Returning it by reference lets the
// setters assign through the call.
template <typename Seam>
Seam*& Installed()
{
    static Seam* installed = nullptr;
    return installed;
}

// The program's implementation is built on the first call and lives until exit, even while a
// replacement is installed. Its state therefore survives the swap: step-time recording switched on
// before a fake is installed is still on after null is set. The pointer is read on every call, so
// a change shows at the next Get, while a reference fetched earlier still names the former object.
template <typename Seam>
Seam& Current()
{
    static Seam program;
    Seam* installed = Installed<Seam>();
    return installed != nullptr ? *installed : program;
}

} // namespace

IDocTransport& GetDocTransport()
{
    return Current<IDocTransport>();
}

// The pointer is stored without taking ownership: the caller keeps the object alive until another
// one or null is set.
void SetDocTransport(IDocTransport* transport)
{
    Installed<IDocTransport>() = transport;
}

IDocMidiConsole& GetDocMidiConsole()
{
    return Current<IDocMidiConsole>();
}

void SetDocMidiConsole(IDocMidiConsole* console)
{
    Installed<IDocMidiConsole>() = console;
}

IDocMidiConversion& GetDocMidiConversion()
{
    return Current<IDocMidiConversion>();
}

// Not to be swapped between BeginConversion and EndConversion: the converter is held by the object
// that began, and EndConversion on another would leave it there.
void SetDocMidiConversion(IDocMidiConversion* conversion)
{
    Installed<IDocMidiConversion>() = conversion;
}

} // namespace ov
