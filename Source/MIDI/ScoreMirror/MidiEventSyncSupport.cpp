// What the synchronisation of notes, chunk events, tempo marks and lyrics
// shares.

#include "MIDI/ScoreMirror/MidiEventSyncSupport.h"

#include "MIDI/Events/MidiEvent.h"
#include "MIDI/MidiTicks.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

LONG SyncNewEventId(const CMidiMeasure& measure)
{
    const CMidiTrack* track = measure.GetTrack();
    return track != nullptr && track->GetPart() != nullptr ? track->GetPart()->GetModel().NewId() : 0;
}

LONG SyncTicksOf(const CMidiMeasure& measure, int units)
{
    return measure.UnitsToTicks(std::max(units, 0));
}

void SyncPlaceEvent(CMidiTrackEvent& event, CMidiMeasure& measure, LONG tick)
{
    event.SetTimes(tick, tick);
    CMidiMeasure* holder = event.GetMeasure();
    if (holder == &measure) {
        measure.PlaceEvent(event, nullptr);
        return;
    }
    // Another measure gives it up; a tempo event goes back to the first
    // measure of the target's system, which may be the one it left.
    if (holder != nullptr) {
        holder->MarkChanged(false);
        holder->RemoveEvent(event, false);
    }
    measure.AddEvent(event);
}

CMidiInstrument* SyncVoiceInstrument(CStaff* staff, int voice)
{
    if (staff == nullptr || voice < 0 || voice >= CStaff::kVoiceCount)
        return nullptr;
    return staff->GetVoiceInstrument(voice);
}

void SyncEventVoice(CMidiTrackEvent& event, CStaff* staff, int voice)
{
    auto* channelEvent = dynamic_cast<CMidiEvent*>(&event);
    CMidiInstrument* instrument = channelEvent != nullptr ? SyncVoiceInstrument(staff, voice) : nullptr;
    if (instrument != nullptr)
        channelEvent->SetInstrument(instrument);
}

} // namespace ov
