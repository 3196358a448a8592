// COrvella4Doc: the transport commands on the document's MIDI model (the
// mini console, the main window's transport commands, the audio export).

#include "Orvella4Doc.h"

#include "MIDI/Midi.h"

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

void COrvella4Doc::PlayPause()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    if (model->IsPlaying())
        model->Stop();
    else
        Play();
}

void COrvella4Doc::Stop()
{
    if (CMidi* model = GetMidiModel())
        model->Rewind();
}

void COrvella4Doc::Rewind()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    model->Rewind();
    model->SetStartTick(-1);
    UpdateMidiViews(nullptr, kHintCurrentTime, nullptr);
}

} // namespace ov
