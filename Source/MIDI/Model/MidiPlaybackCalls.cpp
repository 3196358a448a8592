// CMidi: playback through the program's playback controller (the slot of
// IMidiModelPlayback), made on first use by a request to play or locate.
// In a process without playback nothing plays: the queries answer "not
// playing", a request to play is logged and stopping has nothing to stop.

#include "MIDI/Model/Midi.h"

#include "MIDI/MidiModelPlayback.h"
#include "MIDI/MidiLogging.h"

namespace ov {

// Hands each request to the playback controller together with this model, which tells the
// controller which document is meant. Calls that start or position playback ask through
// RequireMidiModelPlayback and log a warning when they get none. The others ask through
// GetMidiModelPlayback and do nothing, or return false or 0, so asking for the state or stopping
// does not bring a controller into being.
void CMidi::Play()
{
    if (IMidiModelPlayback* playback = RequireMidiModelPlayback())
        playback->Play(*this, false);
    else
        qCWarning(lcMidi) << "CMidi::Play: no playback in this process";
}

// Same controller call as Play; only the flag differs.
void CMidi::Scrub()
{
    if (IMidiModelPlayback* playback = RequireMidiModelPlayback())
        playback->Play(*this, true);
    else
        qCWarning(lcMidi) << "CMidi::Scrub: no playback in this process";
}

void CMidi::ActivateTransport()
{
    if (IMidiModelPlayback* playback = RequireMidiModelPlayback())
        playback->ActivateTransport(*this);
    else
        qCWarning(lcMidi) << "CMidi::ActivateTransport: no playback in this process";
}

// Without a controller nothing can be playing, so no warning is due here.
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

// A result of 0 can also mean that there is no controller; HasTransport answers false in that
// case.
int CMidi::GetTransportPosition() const
{
    const IMidiModelPlayback* playback = GetMidiModelPlayback();
    return playback != nullptr ? playback->GetTransportPosition(*this) : 0;
}

// Unlike Locate, this moves only through a controller that already exists; without one the tick is
// dropped silently.
void CMidi::ScrubTo(int tick)
{
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->ScrubTo(*this, tick);
}

void CMidi::Locate(int nTick)
{
    if (IMidiModelPlayback* playback = RequireMidiModelPlayback())
        playback->Locate(*this, nTick);
    else
        qCWarning(lcMidi) << "CMidi::Locate: no playback in this process";
}

} // namespace ov
