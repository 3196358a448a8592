// CMidiControlEvent: the event list's columns and the recorded edits of
// value, voice, time, insertion, copying and deletion.

#include "MIDI/Events/MidiControlEvent.h"

#include "MIDI/Events/MidiChannelEventInsert.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Chunks/MidiEvents/ControlEvChunk.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <memory>

namespace ov {

namespace {

constexpr UINT kControlVoiceName = 44095;
constexpr UINT kControlValueName = 44147;
constexpr UINT kControlCoarseTitle = 25007;
constexpr UINT kControlFineTitle = 25008;
constexpr UINT kControlValueTitle = 25009;
constexpr int kControlColumnFine = CMidiTrackEvent::kColumnP1 + 1;
constexpr int kControlHighestData = 127;
constexpr int kControlStep = 128;
constexpr int kControlVoices = 4;

CString ControlText(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

} // namespace

// Keeps the fine part while the coarse one changes: with 12805 stored, a coarse entry of 64 gives
// 64 x 128 + 5 = 8197.
int CMidiControlEvent::ValueWithCoarse(int coarse) const
{
    return HasFinePart() ? coarse * kControlStep + m_value % kControlStep : coarse;
}

// Keeps the coarse part while the fine one changes: with 12805 stored, a fine entry of 9 gives
// 12809.
int CMidiControlEvent::ValueWithFine(int fine) const
{
    return HasFinePart() ? (m_value / kControlStep) * kControlStep + fine : fine;
}

CMidiParam* CMidiControlEvent::CreateParam(int column)
{
    if (column == kColumnP1)
        return new CMidiNumericBoundParam(GetCoarseValue(), 0, kControlHighestData, this, column, CString());
    // Offered for controllers 0-31 alone, in step with GetParamCount, which counts this column
    // just for them.
    if (column == kControlColumnFine && HasFinePart())
        return new CMidiNumericBoundParam(m_value % kControlStep, 0, kControlHighestData, this, column, CString());
    return CMidiEvent::CreateParam(column);
}

CString CMidiControlEvent::GetColumnTitle(int column) const
{
    CString title;
    if (column == kColumnP1)
        title.LoadString(HasFinePart() ? kControlCoarseTitle : kControlValueTitle);
    else if (column == kControlColumnFine)
        title.LoadString(kControlFineTitle);
    else
        title = CMidiEvent::GetColumnTitle(column);
    return title;
}

CString CMidiControlEvent::GetParamText(int column, int which) const
{
    switch (column) {
    // The status column shows the controller's name in place of the base text, since the number is
    // what tells these events apart.
    case kColumnStatus:
        return GetControllerName(m_controller);
    case kColumnP1:
        return ControlText(GetCoarseValue());
    case kControlColumnFine:
        return ControlText(m_value % kControlStep);
    default:
        return CMidiEvent::GetParamText(column, which);
    }
}

bool CMidiControlEvent::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    const int column = param.GetColumn();
    // For an event with a source this column shows the chunk's voice (see GetChannelOrVoice), so
    // an entry changes the voice. Without a source it goes to the base class as a channel.
    if (column == kColumnChannel && m_pSource != nullptr) {
        auto* numeric = dynamic_cast<CMidiNumericParam*>(&param);
        if (numeric == nullptr)
            return false;
        recorder.Begin(kControlVoiceName);
        // Wraps any entry into voices 0-3, negative ones too: 5 becomes 1 and -1 becomes 3.
        SetVoice(recorder, ((numeric->GetValue() % kControlVoices) + kControlVoices) % kControlVoices);
        recorder.End();
        // The measure is looked up after the voice change has closed its transaction; an event
        // that has none skips the refresh.
        if (CMidiMeasure* measure = GetMeasure())
            measure->RefreshScoreMeasure(recorder);
        return true;
    }
    if (column != kColumnP1 && column != kControlColumnFine)
        return CMidiEvent::ApplyParam(recorder, param);
    auto* numeric = dynamic_cast<CMidiNumericParam*>(&param);
    if (numeric == nullptr)
        return false;
    // Each column edits one half, so the entry is joined with the stored other half before it is
    // compared or recorded.
    const int value = column == kColumnP1 ? ValueWithCoarse(numeric->GetValue()) : ValueWithFine(numeric->GetValue());
    recorder.Begin(kControlValueName);
    // An unchanged value leaves the transaction empty, and the entry is still reported as applied.
    if (value != m_value)
        RecordControl(recorder, m_controller, value);
    recorder.End();
    return true;
}

// Opens no transaction of its own; Insert calls it between its Begin and End.
void CMidiControlEvent::SetControl(COperationRecorder& recorder, int controller, int value)
{
    if (controller == m_controller && value == m_value)
        return;
    RecordControl(recorder, controller, value);
}

void CMidiControlEvent::RecordControl(COperationRecorder& recorder, int controller, int value)
{
    // The source is told the message index and the value; the controller argument is not passed
    // on. The event's own fields are not written here.
    if (m_pSource != nullptr) {
        m_pSource->SetValue(recorder, m_index, value);
        return;
    }
    if (CMidi* model = GetMidi()) {
        recorder.Perform(std::make_unique<COpMidiControlChg>(*model, *this, controller, value));
        return;
    }
    // An event no model holds has no path an operation could find again.
    m_controller = controller;
    // Comes after the number, which chooses the mask: 12800 is kept whole for controller 7 but
    // becomes 0 for controller 64.
    StoreValue(value);
}

void CMidiControlEvent::SetVoice(COperationRecorder& recorder, int voice)
{
    // A cast from the interface across to the chunk class. With no source, or one that is not a
    // chunk, the result is null and nothing is changed.
    if (auto* chunk = dynamic_cast<CChunk*>(m_pSource))
        chunk->SetVoice(recorder, voice);
}

LONG CMidiControlEvent::MoveTo(COperationRecorder& recorder, LONG tick)
{
    CMidiTrack* track = GetTrack();
    CMidiPart* part = track != nullptr ? track->GetPart() : nullptr;
    // The base move also serves an event whose track or part cannot be reached, because the target
    // system is looked up through the part.
    if (m_pSource == nullptr || part == nullptr)
        return CMidiEvent::MoveTo(recorder, tick);
    if (tick == GetAbsoluteTime())
        return tick;
    CMidiSystem* system = part->FindSystem(tick, false);
    // No system for the tick means nothing is moved or recorded, and the answer is 0 and not the
    // old time.
    if (system == nullptr)
        return 0;
    // The source counts in score units from its system's start. Tick 5000 in a system starting at
    // 3840 is passed as 1160 ticks converted to those units.
    m_pSource->MoveToTime(recorder, *system, m_index,
                          static_cast<int>(system->TicksToScoreUnits(tick - system->GetStartTick())));
    // The moved message may now lie elsewhere relative to the end of the track, so that event is
    // updated after the move.
    track->UpdateEndOfTrack(recorder, false);
    // Read back from the event instead of returning the tick, since the source decides where the
    // message really lands.
    return GetAbsoluteTime();
}

void CMidiControlEvent::Delete(COperationRecorder& recorder)
{
    // The source is tried first and the general score link second; either one, if it is a MIDI
    // chunk, stands for the event in the score.
    auto* chunk = dynamic_cast<CMidiChunk*>(m_pSource);
    if (chunk == nullptr)
        chunk = dynamic_cast<CMidiChunk*>(GetScoreObject());
    CMidi* model = GetMidi();
    recorder.Begin(kDeleteMidiEventName);
    if (chunk != nullptr) {
        // Deleting the chunk replaces the event's own deletion, so neither values nor a removal
        // are recorded for the event here.
        chunk->Delete(recorder);
    } else {
        // Controller and value set once more: undoing the deletion gives
        // them back.
        if (model != nullptr)
            recorder.Perform(std::make_unique<COpMidiControlChg>(*model, *this, m_controller, m_value));
        CMidiEvent::Delete(recorder);
    }
    recorder.End();
}

CMidiControlEvent* CMidiControlEvent::Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                             CMidiInstrument* instrument, LONG tick, int controller, int value)
{
    SScoreEventPlace place;
    if (FindScoreEventPlace(recorder, measure, instrument, tick, place)) {
        recorder.Begin(kInsertMidiEventName);
        // Controller and value go in with the chunk, so no later SetControl is needed on this
        // path.
        CControlEvChunk* chunk =
            CControlEvChunk::Insert(recorder, *place.measure, place.id, place.time, place.voice, controller, value);
        recorder.End();
        // A controller chunk hands its message to the event as its source.
        return chunk != nullptr ? chunk->GetFirstEvent() : nullptr;
    }
    recorder.Begin(kInsertMidiEventName);
    auto* event = dynamic_cast<CMidiControlEvent*>(
        InsertChannelEvent(recorder, measure, instrument, tick, kControlChange, controller));
    // Sets number and value in one step inside the open transaction, so undoing the insertion
    // takes them back with the event.
    if (event != nullptr)
        event->SetControl(recorder, controller, value);
    recorder.End();
    return event;
}

// Passes the whole stored value, so the fine part is handed on as well: 12805 is given as 12805,
// not as 100.
CMidiTrackEvent* CMidiControlEvent::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    return Insert(recorder, measure, GetInstrument(), tick, m_controller, m_value);
}

} // namespace ov
