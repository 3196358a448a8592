/*
 * Carries out time, duration and channel edits, first performing as separate operations whatever
 * the edit depends on. The insertions come before the edit so that it finds its systems or
 * instrument in place and undo can take the steps back in reverse order. RecordOrApply then
 * receives two ways to make the edit, an operation and a direct model call. Time and duration
 * edits go through the event's track and return false when it has none.
 */
#include "Score/Operations/Midi/MidiRecordedEdits.h"

#include "Score/Operations/Midi/MidiEditModel.h"
#include "Score/Operations/Midi/MidiInstrumentOperations.h"
#include "Score/Operations/Midi/MidiPath.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>

namespace ov {

namespace {

// Goes from the event to its measure and on to the track; an event outside a measure gives null.
IMidiPathObject* RecordedEditTrackOf(IMidiEditModel& model, IMidiPathObject& event)
{
    IMidiPathObject* measure = model.GetEventMeasure(event);
    return measure != nullptr ? measure->GetPathTrack() : nullptr;
}

// The systems a change that reaches the tick needs, when the recorder keeps
// a history.
void RecordedEditSystemsFor(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& track, LONG tick,
                            bool endInclusive)
{
    IMidiPathObject* part = track.GetPathPart();
    if (part != nullptr && recorder.HasUndoHistory())
        RecordMidiSystemsForTick(recorder, model, *part, tick, endInclusive);
}

} // namespace

void RecordMidiSystemsForTick(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& part, LONG tick,
                              bool endInclusive)
{
    // The count is taken once, before the first insertion, so the systems added in the loop do not
    // alter how many rounds it makes.
    for (int count = model.CountSystemsForTick(part, tick, endInclusive); count > 0; --count) {
        // Read anew in each round, since the part has grown by one. With 4 systems the new one
        // gets index 4 and its predecessor is at 3.
        const int index = model.GetSystemCount(part);
        const DWORD systemId = recorder.NewId();
        // The time signature and the measures need the new system, so a failed insertion ends the
        // whole run.
        if (!recorder.Perform(std::make_unique<COpMidiSystemIns>(model, part, systemId, index)))
            return;
        // The operation works by id, so the object it made has to be looked up before it can be
        // used.
        IMidiPathObject* system = model.FindSystem(part, systemId);
        IMidiPathObject* previous = model.GetSystemAt(part, index - 1);
        if (system == nullptr)
            return;
        // Recorded only when the signatures differ, which avoids an undo step without effect.
        if (previous != nullptr && !(model.GetTimeSignature(*previous) == model.GetTimeSignature(*system))) {
            recorder.Perform(std::make_unique<COpMidiTimeSignatureChg>(model, *system, model.GetTimeSignature(*previous),
                                                                       recorder.NewId()));
        }
        for (int track = 0; track < model.GetTrackCount(part); ++track) {
            if (IMidiPathObject* owner = model.GetTrackAt(part, track))
                recorder.Perform(std::make_unique<COpMidiMeasureIns>(model, *owner, *system, recorder.NewId()));
        }
    }
}

bool SetMidiEventTime(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& event, LONG tick,
                      bool endInclusive)
{
    IMidiPathObject* track = RecordedEditTrackOf(model, event);
    if (track == nullptr)
        return false;
    RecordedEditSystemsFor(recorder, model, *track, tick, endInclusive);
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiEventTimeChg>(model, event, tick, endInclusive); },
        [&] { model.SetEventTime(*track, event, tick, endInclusive); });
}

bool SetMidiNoteDuration(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& note, LONG duration)
{
    IMidiPathObject* track = RecordedEditTrackOf(model, note);
    if (track == nullptr)
        return false;
    // The tick to cover is the end of the note, with a negative duration counted as 0: a note at
    // 960 needs 1440 for a duration of 480 and 960 for -10.
    RecordedEditSystemsFor(recorder, model, *track, model.GetAbsoluteTime(note) + std::max<LONG>(duration, 0), true);
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiEventDurationChg>(model, note, duration); },
        [&] { model.SetNoteDuration(*track, note, std::max<LONG>(duration, 0)); });
}

bool SetMidiNoteTimeDuration(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& note, LONG tick,
                             LONG duration)
{
    IMidiPathObject* track = RecordedEditTrackOf(model, note);
    if (track == nullptr)
        return false;
    RecordedEditSystemsFor(recorder, model, *track, tick + std::max<LONG>(duration, 0), true);
    // The start is checked separately because it counts under the other endInclusive setting. With
    // a duration of 0 both calls name the same tick and may still need a different number of
    // systems.
    RecordedEditSystemsFor(recorder, model, *track, tick, false);
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiEventTimeDurationChg>(model, note, tick, duration); },
        [&] { model.SetNoteTimeDuration(*track, note, tick, std::max<LONG>(duration, 0)); });
}

bool SetMidiEventChannel(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& event, int channel)
{
    // Keeps eight bits, so 259 becomes channel 3; the search, the insertion and the edit all use
    // this value.
    const int wanted = channel & 0xFF;
    // An id of 0 from the search means that no instrument plays on the channel yet, and only then
    // is one inserted.
    if (recorder.HasUndoHistory() && model.FindByChannel(wanted) == 0) {
        recorder.Perform(std::make_unique<COpMidiInstrumentIns>(model, recorder.NewId(),
                                                                model.GetChannelInstrumentValues(wanted)));
    }
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiEventChanChg>(model, event, wanted); },
        [&] {
            // The direct way searches for itself, because without a history the insertion above
            // was skipped.
            DWORD instrument = model.FindByChannel(wanted);
            if (instrument == 0)
                instrument = model.CreateChannelInstrument(wanted);
            model.SetEventInstrument(event, instrument);
        });
}

} // namespace ov
