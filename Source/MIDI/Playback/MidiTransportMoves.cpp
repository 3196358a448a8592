// CMidiTransport: locating, moving by systems, scrubbing, the user tempo,
// the console's reset, and the model's edits while a transport exists.

#include "MIDI/Playback/MidiTransport.h"

#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPlayer.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Score/Parts/PlayOrder.h"

#include <algorithm>

namespace ov {

// A tick before m_rangeStart is raised to it first: with a range start of 960, a request for 100
// converts 960. Without a model nothing moves.
void CMidiTransport::Locate(int tick)
{
    if (m_pModel != nullptr)
        LocatePerformanceTick(ToPerformanceTick(0, std::max(tick, m_rangeStart)));
}

// Takes a performance tick. Running play is stopped, moved and started again, so the engine begins
// afresh at the new place; idle play only changes position.
void CMidiTransport::LocatePerformanceTick(int tick)
{
    if (m_pModel == nullptr)
        return;
    CMidiPlayback* playback = CMidiPlayback::GetExisting();
    const bool wasPlaying = IsPlaying();
    // Saved before Reset and put back before Play. SendSetupMessages keeps the stored tempo only
    // while m_bUserTempo is set; otherwise it takes the tempo found at the position.
    const int tempo = GetTempo();
    const bool userTempo = m_bUserTempo;
    if (wasPlaying) {
        playback->Stop();
        Reset();
    }
    SetPlayPosition(std::max(tick, 0), false);
    UpdatePosition(m_position);
    if (wasPlaying) {
        m_pTempo->SetTempo(tempo);
        m_bUserTempo = userTempo;
        playback->Play();
    }
}

// A positive count goes forward, a negative one back. Outside scrubbing the steps follow the play
// order; while scrubbing, or with no usable order, they follow the first part's own chain of
// systems.
void CMidiTransport::MoveBySystems(int count)
{
    if (m_pModel == nullptr || m_pModel->GetPartCount() == 0 || count == 0)
        return;
    std::unique_ptr<CPlayOrder> holder;
    const CPlayOrder* order = m_bScrub ? nullptr : PlayOrderOf(0, holder);
    if (order != nullptr && !order->IsEmpty()) {
        int entry = order->EntryAt(m_playPosition);
        int steps = 0;
        // The sign of count lets just one of the two loops run. Going forward ends at the last
        // entry or before an entry without a MIDI system; count -3 from entry 1 makes one step, to
        // entry 0.
        for (; steps < count && entry + 1 < order->GetCount() && order->GetMidiSystem(entry + 1) != nullptr; ++steps)
            ++entry;
        for (; steps < -count && entry > 0; ++steps)
            --entry;
        // When no step was possible the position stays where it is, not even moving to the start
        // of its own entry.
        if (steps > 0)
            LocatePerformanceTick(static_cast<int>(order->GetStartTick(entry)));
        return;
    }

    const CMidiPart& part = *m_pModel->GetPart(0);
    CMidiSystem* system = part.FindSystem(m_position, false);
    if (system == nullptr)
        return;
    // Past the last system the time goes on in imagined systems of the same length; m_extraSystems
    // says how many of them the position has entered.
    int extra = system == part.GetLastSystem() ? m_extraSystems : 0;
    int steps = 0;
    for (; steps < count; ++steps) {
        if (system->GetNext() != nullptr)
            system = system->GetNext();
        else
            ++extra;
    }
    for (; steps < -count; ++steps) {
        if (extra > 0)
            --extra;
        else if (system->GetPrev() != nullptr)
            system = system->GetPrev();
        else
            break;
    }
    // With the last system at 3840, 1920 long, and one extra already entered, a step forward gives
    // extra 2 and locates 3840 + 2 * 1920 = 7680.
    if (steps > 0)
        LocatePerformanceTick(static_cast<int>(system->GetStartTick() + extra * system->GetLength()));
}

void CMidiTransport::ScrubTo(int tick)
{
    if (!IsPlaying() || !m_bScrub || m_pPlayer == nullptr)
        return;
    tick = std::max(tick, 0);
    m_pPlayer->ScrubTo(tick);
    if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
        playback->GoToTime(tick);
}

void CMidiTransport::SetUserTempo(int beatsPerMinute)
{
    m_pTempo->SetBpm(beatsPerMinute);
    // Set before SendTempo, which reads the flag to choose the message's time.
    m_bUserTempo = true;
    if (IsPlaying())
        SendTempo();
}

void CMidiTransport::ResendSetup()
{
    if (m_pModel == nullptr)
        return;
    // Clears m_bUserTempo, so a tempo set by the user ends here and SendSetupMessages sends the
    // position's own tempo.
    TakeTempoAtPosition();
    CMidiInstrumentList* instruments = m_pModel->GetInstrumentList();
    if (instruments != nullptr)
        instruments->LoadStateAt(m_position);
    SendSetupMessages();
    if (instruments != nullptr)
        instruments->SendAllSetups();
    CMidiPortSetup::GetInstance().SendAllDeviceVolumes();
}

void CMidiTransport::OnTrackAdded(CMidiTrack& track)
{
    if (m_pPlayer != nullptr)
        m_pPlayer->OnTrackAdded(track);
}

void CMidiTransport::OnTrackRemoved(CMidiTrack& track)
{
    if (m_pPlayer != nullptr)
        m_pPlayer->OnTrackRemoved(track);
}

void CMidiTransport::OnEventRemoved(CMidiTrackEvent& event)
{
    if (m_pPlayer != nullptr)
        m_pPlayer->OnEventRemoved(event);
}

// The caller must not use the transport afterwards: one that the controller does not hold deletes
// itself, so it has to come from new.
void CMidiTransport::OnModelDeleted(CMidi& model)
{
    if (&model != m_pModel)
        return;
    CMidiPlayback* playback = CMidiPlayback::GetExisting();
    const bool current = playback != nullptr && playback->GetTransport() == this;
    // The engine stops and the notes' highlights end while the model still
    // stands.
    if (current)
        playback->Stop();
    if (m_pPlayer != nullptr)
        m_pPlayer->OnModelDeleted(model);
    m_pModel = nullptr;
    if (current)
        playback->SetTransport(nullptr);
    else
        delete this;
}

} // namespace ov
