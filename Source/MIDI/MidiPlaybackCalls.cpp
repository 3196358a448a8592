// CMidi: playback through the program's playback controller (the slot of
// IMidiModelPlayback). Without a controller nothing plays: the queries
// answer "not playing", a request to play reports that playback is missing
// and stopping has nothing to stop.

#include "MIDI/Midi.h"

#include "MIDI/MidiModelPlayback.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

// Play and Scrub make the same controller call and differ only in the flag, false here and true
// for scrubbing. The controller slot is read anew on each call, so a change of controller takes
// effect with the next one.
void CMidi::Play()
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->Play(*this, false);
    else
        NotImplementedWarn("CMidi::Play: the playback controller", __FILE__, __LINE__);
}

void CMidi::Scrub()
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->Play(*this, true);
    else
        NotImplementedWarn("CMidi::Scrub: the playback controller", __FILE__, __LINE__);
}

// Activating warns when there is no controller, while its counterpart DetachTransport returns
// quietly, so teardown code can call that one unconditionally.
void CMidi::ActivateTransport()
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->ActivateTransport(*this);
    else
        NotImplementedWarn("CMidi::ActivateTransport: the playback controller", __FILE__, __LINE__);
}

// Stop and StopPlayback are separate controller requests, each forwarded as it is; neither falls
// back on the other here.
void CMidi::Stop()
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->Stop(*this);
}

void CMidi::StopPlayback()
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->StopPlayback(*this);
}

// Without a controller this does nothing and gives no warning, unlike Locate.
void CMidi::Rewind()
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->Rewind(*this);
}

void CMidi::DetachTransport()
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->DetachTransport(*this);
}

bool CMidi::IsPlaying() const
{
    const IMidiModelPlayback* playback = GetMidiModelPlayback();
    // The null test comes first and short-circuits, so the controller is asked only when there is
    // one; the three queries below follow the same pattern.
    return playback != nullptr && playback->IsPlaying(*this);
}

bool CMidi::IsPaused() const
{
    const IMidiModelPlayback* playback = GetMidiModelPlayback();
    return playback != nullptr && playback->IsPaused(*this);
}

bool CMidi::IsScrubbing() const
{
    const IMidiModelPlayback* playback = GetMidiModelPlayback();
    return playback != nullptr && playback->IsScrubbing(*this);
}

bool CMidi::HasTransport() const
{
    const IMidiModelPlayback* playback = GetMidiModelPlayback();
    return playback != nullptr && playback->HasTransport(*this);
}

int CMidi::GetTransportPosition() const
{
    const IMidiModelPlayback* playback = GetMidiModelPlayback();
    // 0 is also the answer without a controller, so it does not by itself prove a position.
    // HasTransport is false in that case and tells the two apart.
    return playback != nullptr ? playback->GetTransportPosition(*this) : 0;
}

// The tick is handed on unchecked; any limit on its range is up to the controller.
void CMidi::Locate(int nTick)
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->Locate(*this, nTick);
    else
        NotImplementedWarn("CMidi::Locate: the playback controller", __FILE__, __LINE__);
}

} // namespace ov
