/*
 * Inserts a channel event into a measure and works out where an event belongs in the score.
 * InsertChannelEvent prepares the score, adds the event either as a recorded operation or
 * directly, updates the end of the track and then sets the instrument. FindScoreEventPlace only
 * fills in a place and inserts nothing.
 */
#include "MIDI/Events/MidiChannelEventInsert.h"

#include "MIDI/Events/MidiEvent.h"
#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <memory>

namespace ov {

bool FindScoreEventPlace(COperationRecorder& recorder, const CMidiMeasure& measure,
                         const CMidiInstrument* instrument, LONG tick, SScoreEventPlace& place)
{
    CMeasure* scoreMeasure = measure.GetScoreMeasure();
    const CMidiSystem* system = measure.GetSystem();
    // Both checks come before the first write, so on false the place is unchanged and no id has
    // been used up.
    if (scoreMeasure == nullptr || system == nullptr)
        return false;
    place.measure = scoreMeasure;
    place.voice = instrument != nullptr ? instrument->GetVoice() : -1;
    place.id = recorder.NewId();
    place.time = static_cast<int>(system->TicksToScoreUnits(tick));
    return true;
}

CMidiEvent* InsertChannelEvent(COperationRecorder& recorder, CMidiMeasure& measure, CMidiInstrument* instrument,
                               LONG tick, int status, int subType)
{
    CMidiTrack* track = measure.GetTrack();
    CMidi* model = track != nullptr && track->GetPart() != nullptr ? &track->GetPart()->GetModel() : nullptr;
    if (model == nullptr)
        return nullptr;
    measure.PrepareScoreInsert(recorder, 0);
    // One id serves both branches, and it is how the event is found again below, since Perform is
    // given only the operation and returns no event here.
    const DWORD id = recorder.NewId();
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpMidiEventIns>(*model, measure, id, tick, status, subType));
    } else if (std::unique_ptr<CMidiTrackEvent> made = CreateMidiEvent(static_cast<LONG>(id), status, subType)) {
        // The times are set before the measure receives the event, so it is never added without
        // its position.
        made->SetTimes(tick, tick);
        measure.AddEvent(*made.release());
    }
    track->UpdateEndOfTrack(recorder, false);
    // The lookup gives null if nothing was created or the event is no CMidiEvent; the instrument
    // is then not set and the caller gets null.
    auto* event = dynamic_cast<CMidiEvent*>(measure.FindEventById(static_cast<LONG>(id)));
    if (event != nullptr)
        event->SetInstrumentRecorded(recorder, instrument);
    return event;
}

} // namespace ov
