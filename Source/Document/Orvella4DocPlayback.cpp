// COrvella4Doc: the transport commands on the document's MIDI model (the
// mini console, the main window's transport commands, the audio export),
// through the document's transport seam.

#include "Document/Orvella4Doc.h"

#include "MIDI/Model/Midi.h"
#include "Document/Orvella4DocSeams.h"

namespace ov {

namespace {

// The hint of a moved current time to the MIDI views and the console.
constexpr LPARAM kHintCurrentTime = 12;

} // namespace

void COrvella4Doc::Play()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    if (model->GetStartTick() > 0 && !model->IsPaused())
        model->Locate(static_cast<int>(model->GetStartTick()));
    model->Play();
}

void COrvella4Doc::OnPlay()
{
    IDocTransport& transport = GetDocTransport();
    CMidi* model = GetMidiModel();
    if (model == nullptr || transport.IsJukeboxPlaying())
        return;
    transport.Play(*model);
}

void COrvella4Doc::OnPause()
{
    if (CMidi* model = GetMidiModel())
        GetDocTransport().Pause(*model);
}

void COrvella4Doc::OnPlayPause()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    IDocTransport& transport = GetDocTransport();
    if (transport.IsPlaying(*model)) {
        OnPause();
        return;
    }
    if (!transport.IsRecordArmed(*this)) {
        // A MIDI view's cursor is where playback starts.
        if (transport.IsMidiViewActive() && model->GetStartTick() > 0 && !transport.IsPaused(*model))
            transport.SetPosition(*model, static_cast<int>(model->GetStartTick()));
        OnPlay();
        return;
    }
    int start = 0;
    if (transport.TakeStoredStart(start)) {
        model->SetStartTick(start);
        UpdateAllViews(nullptr, kHintCurrentTime, nullptr);
    }
    transport.StartRecording(*model, transport.GetRecordTracks(*this),
                             transport.IsStepTimeRecording() ? IDocTransport::kRecordStepTime
                                                             : IDocTransport::kRecordNormal);
}

void COrvella4Doc::OnStop()
{
    if (CMidi* model = GetMidiModel())
        GetDocTransport().Rewind(*model);
}

void COrvella4Doc::OnRewind()
{
    IDocTransport& transport = GetDocTransport();
    CMidi* model = GetMidiModel();
    if (model == nullptr || transport.IsJukeboxPlaying())
        return;
    transport.Rewind(*model);
    model->SetStartTick(-1);
    // The console showing the model hears this through the views' update.
    UpdateMidiViews(nullptr, kHintCurrentTime, nullptr);
}

void COrvella4Doc::OnPlayRange()
{
    if (CMidi* model = GetMidiModel())
        GetDocTransport().ShowPlayRange(*model);
}

void COrvella4Doc::PlayPause()
{
    OnPlayPause();
}

void COrvella4Doc::Stop()
{
    OnStop();
}

void COrvella4Doc::Rewind()
{
    OnRewind();
}

} // namespace ov
