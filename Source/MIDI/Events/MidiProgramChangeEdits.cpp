// CMidiProgramChange: the event list's columns and the recorded edits of
// program, instruments, insertion, copying and deletion.

#include "MIDI/Events/MidiProgramChange.h"

#include "MIDI/Events/MidiChannelEventInsert.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Params/MidiInstrumentParam.h"
#include "Score/Chunks/MidiEvents/ProgramChangeChunk.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <memory>

namespace ov {

namespace {

constexpr UINT kChangeProgramName = 44144;
constexpr UINT kProgramTitle = 25011;

} // namespace

CMidiParam* CMidiProgramChange::CreateParam(int column)
{
    // The editor starts from the effective program, which for a following event is the
    // instrument's.
    if (column == kColumnP1)
        return new CMidiInstrumentParam(GetProgram(), this, column, CString());
    const CMidi* model = GetMidi();
    // The automatic program changes of a score's model stay where the
    // score's instruments put them.
    if ((column == kColumnChannel || column == kColumnTime) && m_bFollow && model != nullptr
        && model->GetScore() != nullptr)
        return nullptr;
    return CMidiEvent::CreateParam(column);
}

CString CMidiProgramChange::GetColumnTitle(int column) const
{
    if (column != kColumnP1)
        return CMidiEvent::GetColumnTitle(column);
    CString title;
    title.LoadString(kProgramTitle);
    return title;
}

CString CMidiProgramChange::GetParamText(int column, int which) const
{
    // The cell shows the instrument name, not the number, and so is blank whenever GetText has no
    // name to give.
    return column == kColumnP1 ? GetText() : CMidiEvent::GetParamText(column, which);
}

bool CMidiProgramChange::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnP1)
        return CMidiEvent::ApplyParam(recorder, param);
    auto* numeric = dynamic_cast<CMidiNumericParam*>(&param);
    if (numeric == nullptr)
        return false;
    const int program = numeric->GetValue();
    recorder.Begin(kChangeProgramName);
    CMidiInstrument* instrument = GetInstrument();
    CMidi* model = GetMidi();
    auto* chunk = dynamic_cast<CProgramChangeChunk*>(GetScoreObject());
    // The comparison uses the effective program, since that is what the user sees and what is
    // sent. The place to change is then chosen in order: the followed instrument, the linked
    // chunk, the model's operation, the bare event. The instrument must come first because a
    // following event ignores its own byte; every other event that follows the same instrument
    // changes with it.
    if (program != GetProgram()) {
        if (m_bFollow && instrument != nullptr)
            instrument->ChangeProgram(recorder, program);
        else if (chunk != nullptr)
            chunk->SetProgram(recorder, program);
        else if (model != nullptr)
            recorder.Perform(std::make_unique<COpMidiPChChg>(*model, *this, program, m_bFollow));
        else
            StoreProgram(program); // no model: no path an operation could find again
    }
    recorder.End();
    return true;
}

// The work is handed to the whole part, as one program change can affect the instruments of other
// events. An event without a track or part changes nothing.
void CMidiProgramChange::SyncInstrument(COperationRecorder& recorder)
{
    CMidiTrack* track = GetTrack();
    if (CMidiPart* part = track != nullptr ? track->GetPart() : nullptr)
        part->ReassignInstrumentsByChannel(recorder);
}

void CMidiProgramChange::Delete(COperationRecorder& recorder)
{
    // A linked chunk is tested before the follow flag, so a following event that has a chunk is
    // still deleted through it.
    if (auto* chunk = dynamic_cast<CChunk*>(GetScoreObject())) {
        recorder.Begin(kDeleteMidiEventName);
        chunk->Delete(recorder);
        recorder.End();
        return;
    }
    const CMidiTrack* track = GetTrack();
    // This return comes before Begin, so a refused deletion opens no transaction.
    if (m_bFollow && track != nullptr && track->GetStaff() != nullptr)
        return;
    recorder.Begin(kDeleteMidiEventName);
    // The value operation must precede the deletion, while the event is still in the model. It
    // records the effective program, not the own byte, together with the flag.
    if (CMidi* model = GetMidi())
        recorder.Perform(std::make_unique<COpMidiPChChg>(*model, *this, GetProgram(), m_bFollow));
    CMidiEvent::Delete(recorder);
    recorder.End();
}

CMidiProgramChange* CMidiProgramChange::Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                               CMidiInstrument* instrument, LONG tick, bool follow, int program)
{
    SScoreEventPlace place;
    // The follow flag is tested first, so no score place is looked up for a following event; such
    // an event is made in the MIDI model even when the measure is linked to the score.
    if (!follow && FindScoreEventPlace(recorder, measure, instrument, tick, place)) {
        recorder.Begin(kInsertMidiEventName);
        CProgramChangeChunk* chunk =
            CProgramChangeChunk::Insert(recorder, *place.measure, place.id, place.time, place.voice, program);
        recorder.End();
        return chunk != nullptr ? dynamic_cast<CMidiProgramChange*>(chunk->GetMidiObject()) : nullptr;
    }
    recorder.Begin(kInsertMidiEventName);
    // InsertChannelEvent makes a plain event; its program and flag are set by a second operation
    // in the same transaction. Without a model that operation cannot be built, and the event is
    // returned as it was made.
    auto* event = dynamic_cast<CMidiProgramChange*>(
        InsertChannelEvent(recorder, measure, instrument, tick, kProgramChange, 0));
    CMidi* model = event != nullptr ? event->GetMidi() : nullptr;
    if (model != nullptr) {
        // A following event sends its instrument's program; any other the
        // one asked for.
        const int chosen = follow ? (instrument != nullptr ? instrument->GetProgram() : 0) : program;
        recorder.Perform(std::make_unique<COpMidiPChChg>(*model, *event, chosen, follow));
    }
    recorder.End();
    return event;
}

CMidiTrackEvent* CMidiProgramChange::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // Where there is no score measure the copy follows, so Insert reads the program from the
    // instrument and the 0 passed here is not used.
    return Insert(recorder, measure, GetInstrument(), tick, measure.GetScoreMeasure() == nullptr, 0);
}

} // namespace ov
