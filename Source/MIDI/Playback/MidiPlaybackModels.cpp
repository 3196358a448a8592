// CMidiPlayback: the models' calls (IMidiModelPlayback). Each model gets its
// transport on first use; one transport is current and plays at a time.

#include "MIDI/Playback/MidiPlayback.h"

#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiPlayer.h"
#include "MIDI/Playback/MidiTransport.h"

namespace ov {

namespace {

// The models make the controller on first use.
[[maybe_unused]] const bool g_playbackMaker =
    (SetMidiModelPlaybackMaker([]() -> IMidiModelPlayback* { return &CMidiPlayback::GetInstance(); }), true);

} // namespace

// The subscript adds an empty slot for an unknown model, which is filled at once. CreatePlayer is
// called for known transports as well, so callers can count on a player.
CMidiTransport& CMidiPlayback::GetTransportOf(CMidi& model)
{
    std::unique_ptr<CMidiTransport>& transport = m_transports[&model];
    if (transport == nullptr)
        transport = std::make_unique<CMidiTransport>(&model);
    transport->CreatePlayer();
    return *transport;
}

CMidiTransport* CMidiPlayback::FindTransport(const CMidi& model) const
{
    const auto found = m_transports.find(&model);
    return found != m_transports.end() ? found->second.get() : nullptr;
}

// Play on the old transport ends before the switch. A transport that is already current is left
// alone, even while it plays.
void CMidiPlayback::ActivateTransport(CMidi& model)
{
    CMidiTransport& transport = GetTransportOf(model);
    if (m_pTransport != &transport) {
        Stop();
        SetTransport(&transport);
    }
}

void CMidiPlayback::Play(CMidi& model, bool scrub)
{
    CMidiTransport& transport = GetTransportOf(model);
    if (m_pTransport != &transport) {
        Stop();
        SetTransport(&transport);
    }
    // Play() chooses between the normal and the scrub timer by this mode, so it must be set first.
    transport.SetScrubMode(scrub);
    Play();
}

// Another model's playback goes on: the engine stops only if this model's transport is the one
// playing.
void CMidiPlayback::Stop(CMidi& model)
{
    if (IsPlaying(model))
        Stop();
}

// Unlike Stop, this also resets the transport, playing or not, so a paused model loses its place.
void CMidiPlayback::StopPlayback(CMidi& model)
{
    CMidiTransport* transport = FindTransport(model);
    if (transport == nullptr)
        return;
    if (IsPlaying(model))
        Stop();
    transport->Reset();
}

void CMidiPlayback::Rewind(CMidi& model)
{
    StopPlayback(model);
    // Done even when the model has no transport, since a pedal may be held without any playback.
    if (CMidiInstrumentList* instruments = model.GetInstrumentList())
        instruments->SustainOffAll();
}

void CMidiPlayback::DetachTransport(CMidi& model)
{
    // The preview may sound with one of the model's instruments, so it ends while the model can
    // still be reached.
    StopPreviewForModel(model);
    const auto found = m_transports.find(&model);
    if (found == m_transports.end())
        return;
    // The transport deletes itself, or the controller does once it is no
    // longer current.
    CMidiTransport* transport = found->second.release();
    // Ownership is released before the erase, which then destroys just an empty pointer. The entry
    // is gone before the transport hears of it, so a lookup by model no longer finds it.
    m_transports.erase(found);
    transport->OnModelDeleted(model);
}

bool CMidiPlayback::IsPlaying(const CMidi& model) const
{
    const CMidiTransport* transport = FindTransport(model);
    return transport != nullptr && transport == m_pTransport && m_bPlaying;
}

// Paused means stopped away from the start. A model without a transport is not paused.
bool CMidiPlayback::IsPaused(const CMidi& model) const
{
    const CMidiTransport* transport = FindTransport(model);
    return transport != nullptr && !IsPlaying(model) && !transport->IsAtStart();
}

bool CMidiPlayback::IsScrubbing(const CMidi& model) const
{
    const CMidiTransport* transport = FindTransport(model);
    // The pointer needs no test of its own: IsPlaying is true only when the same lookup found a
    // transport.
    return IsPlaying(model) && transport->IsScrubMode();
}

bool CMidiPlayback::HasTransport(const CMidi& model) const
{
    return FindTransport(model) != nullptr;
}

int CMidiPlayback::GetTransportPosition(const CMidi& model) const
{
    const CMidiTransport* transport = FindTransport(model);
    return transport != nullptr ? transport->GetPosition() : 0;
}

// Makes the transport when missing, so a position can be set before the first play. ScrubTo and
// the track and event calls below merely look it up.
void CMidiPlayback::Locate(CMidi& model, int tick)
{
    GetTransportOf(model).Locate(tick);
}

void CMidiPlayback::ScrubTo(CMidi& model, int tick)
{
    if (CMidiTransport* transport = FindTransport(model))
        transport->ScrubTo(tick);
}

void CMidiPlayback::TrackInserted(CMidi& model, CMidiTrack& track)
{
    if (CMidiTransport* transport = FindTransport(model))
        transport->OnTrackAdded(track);
}

void CMidiPlayback::TrackRemoved(CMidi& model, CMidiTrack& track)
{
    if (CMidiTransport* transport = FindTransport(model))
        transport->OnTrackRemoved(track);
}

// The player's sent records hold event pointers, so a transport must hear of a removed event.
// Without a transport there are no such records.
void CMidiPlayback::ForgetEvent(CMidi& model, CMidiTrackEvent& event)
{
    if (CMidiTransport* transport = FindTransport(model))
        transport->OnEventRemoved(event);
}

} // namespace ov
