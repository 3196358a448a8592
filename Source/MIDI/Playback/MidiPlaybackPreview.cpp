// CMidiPlayback: the preview note that editors and dialogs sound at once,
// outside any playback: ended by timer 22 after its duration, or, held,
// by the next preview, StopPreviewNote or a start of play.

#include "MIDI/Playback/MidiPlayback.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/MidiTransport.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kPreviewVelocity = 85;
// Without a playing model: 120 ticks a quarter at 120 beats per minute.
constexpr int kPreviewDivision = 120;
// Microseconds a quarter: 60,000,000 / 120 = 500,000. With 120 ticks a quarter, a preview of 60
// ticks lasts 250 ms.
constexpr int kPreviewTempo = 500000;

} // namespace

void CMidiPlayback::PlayPreviewNote(int pitch, LONG duration, CMidiInstrument* instrument, bool hold)
{
    // The old note is silenced before the duration is looked at, so a call with duration 0 and no
    // hold just ends the preview.
    StopPreview(m_pPreviewEvent);
    m_pPreviewEvent = nullptr;
    if (duration <= 0 && !hold)
        return;
    // The release reads the instrument from the old note, so it has to come before the note is
    // replaced. If StopPreview has released it already, this does nothing.
    ReleasePreviewInstrument();
    m_pPreviewNote = std::make_unique<CMidiNote>(-1, pitch, kPreviewVelocity, 0, duration);
    if (instrument != nullptr) {
        m_pPreviewNote->SetInstrument(instrument);
        CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
        // An instrument of a model registers all of that model's instruments.
        // ReleasePreviewInstrument makes the same choice, and the two must stay in step.
        if (CMidi* model = instrument->GetMidi())
            setup.RegisterModelInstruments(*model);
        else
            setup.RegisterInstrument(*instrument);
    }
    m_pPreviewNote->AdoptEndEvent(m_pPreviewNote->CreateEndEvent());
    StartPreview(*m_pPreviewNote, hold);
}

void CMidiPlayback::PlayPreview(CMidi& /*model*/, int pitch, LONG duration, CMidiInstrument* instrument)
{
    PlayPreviewNote(pitch, duration, instrument, false);
}

void CMidiPlayback::PlayHeldPreview(CMidi& /*model*/, int pitch, CMidiInstrument* instrument)
{
    PlayPreviewNote(pitch, kHeldPreviewTicks, instrument, true);
}

// There is one preview for all models, so this ends it whichever model began it.
void CMidiPlayback::StopHeldPreview(CMidi& /*model*/)
{
    StopPreviewNote();
}

void CMidiPlayback::StopPreviewNote()
{
    StopPreview(m_pPreviewEvent);
    m_pPreviewEvent = nullptr;
}

// The note is tied to a model through its instrument alone; a preview without an instrument sounds
// on.
void CMidiPlayback::StopPreviewForModel(const CMidi& model)
{
    const CMidiInstrument* instrument = m_pPreviewNote != nullptr ? m_pPreviewNote->GetInstrument() : nullptr;
    if (instrument != nullptr && instrument->GetMidi() == &model)
        StopPreviewNote();
}

void CMidiPlayback::StopPreviewForInstrument(const CMidiInstrument& instrument)
{
    if (m_pPreviewNote == nullptr || m_pPreviewNote->GetInstrument() != &instrument)
        return;
    StopPreviewNote();
    ReleasePreviewInstrument();
}

void CMidiPlayback::StartPreview(CMidiTrackEvent& event, bool hold)
{
    if (m_pPreviewEvent != &event)
        StopPreview(m_pPreviewEvent);
    m_pPreviewEvent = &event;
    if (!hold) {
        const auto* sounding = dynamic_cast<const CMidiDurationEvent*>(&event);
        const LONG ticks = sounding != nullptr ? sounding->GetDuration() : 0;
        const CMidi* model = m_pTransport != nullptr ? m_pTransport->GetModel() : nullptr;
        // The tempo comes from the current transport's model, not from the instrument's. The
        // minimum of 1 ms below keeps a timer running for an event without duration.
        const LONG ms = model != nullptr ? model->TicksToMilliseconds(ticks)
                                         : CMidi::TicksToMillisecondsWith(kPreviewDivision, kPreviewTempo, ticks);
        SetTimer(kPreviewTimer, static_cast<UINT>(std::max<LONG>(ms, 1)));
    }
    SendEventMessages(event, 1, 0, -1);
}

// Sends the end event's messages or, without one, the event's own messages from last to first.
// Callers clear m_pPreviewEvent themselves. The timer is killed even for null, so no late tick
// cuts off the next note.
void CMidiPlayback::StopPreview(CMidiTrackEvent* event)
{
    KillTimer(kPreviewTimer);
    if (event == nullptr)
        return;
    if (const CMidiTrackEvent* end = event->GetEndEvent())
        SendEventMessages(*end, 1, 0, -1);
    else
        SendEventMessages(*event, -1, 0, -1);
    if (event == m_pPreviewNote.get())
        ReleasePreviewInstrument();
}

void CMidiPlayback::ReleasePreviewInstrument()
{
    CMidiInstrument* instrument = m_pPreviewNote != nullptr ? m_pPreviewNote->GetInstrument() : nullptr;
    if (instrument == nullptr)
        return;
    CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    if (CMidi* model = instrument->GetMidi())
        setup.ReleaseModelInstruments(*model);
    else
        setup.ReleaseInstrument(*instrument);
    // Clearing the instrument makes a second release harmless, so each registration is given back
    // once.
    m_pPreviewNote->SetInstrument(nullptr);
}

} // namespace ov
