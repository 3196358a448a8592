// CMidiPitchBend: value, message, file body, column and recorded edits.

#include "MIDI/Events/MidiPitchBend.h"

#include "MIDI/Events/MidiChannelEventInsert.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Chunks/MidiEvents/PitchBendChunk.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

constexpr UINT kChangePitchBendName = 44148;
constexpr UINT kPitchBendTitle = 25012;
// A data byte carries 7 bits, so one step of the high byte is worth 128 steps of the low one.
constexpr int kBendStep = 128;
constexpr int kBendLastData = 127;

} // namespace

void CMidiPitchBend::StoreValue(int value)
{
    m_value = std::clamp(value, kLowestValue, kHighestValue);
}

// The copy keeps the id, value, both times and instrument. It is a new object that the caller
// receives as a raw pointer.
CMidiTrackEvent* CMidiPitchBend::Clone() const
{
    auto* copy = new CMidiPitchBend(GetId());
    copy->m_value = m_value;
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->SetInstrument(GetInstrument());
    return copy;
}

DWORD CMidiPitchBend::GetMessage(int index) const
{
    // Shifting by the centre makes the value non-negative, so % and / split it cleanly. Value 0
    // becomes 8192, low byte 0 and high byte 64; -8192 gives 0 and 0; 8191 gives 127 and 127. The
    // status stays in the lowest byte, with the low part above it and the high part above that.
    const int raw = m_value + kCentre;
    return GetStatus(index) | (static_cast<DWORD>(raw % kBendStep) << 8)
        | (static_cast<DWORD>((raw / kBendStep) & 0x7F) << 16);
}

bool CMidiPitchBend::ReadBody(CMidiByteBuffer& buffer)
{
    BYTE bytes[2] = {};
    // On a short read the event keeps the value it had.
    if (!buffer.Read(2, bytes))
        return false;
    // Capping each byte at 127 keeps the result in range without a further clamp: the largest pair
    // gives 127 x 128 + 127 - 8192 = 8191.
    const int low = std::min<int>(bytes[0], kBendLastData);
    const int high = std::min<int>(bytes[1], kBendLastData);
    m_value = high * kBendStep + low - kCentre;
    return true;
}

CMidiParam* CMidiPitchBend::CreateParam(int column)
{
    if (column == kColumnP1)
        return new CMidiNumericBoundParam(m_value, kLowestValue, kHighestValue, this, column, CString());
    return CMidiEvent::CreateParam(column);
}

CString CMidiPitchBend::GetColumnTitle(int column) const
{
    if (column != kColumnP1)
        return CMidiEvent::GetColumnTitle(column);
    CString title;
    title.LoadString(kPitchBendTitle);
    return title;
}

CString CMidiPitchBend::GetParamText(int column, int which) const
{
    if (column != kColumnP1)
        return CMidiEvent::GetParamText(column, which);
    CString text;
    text.Format("%d", m_value);
    return text;
}

bool CMidiPitchBend::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnP1)
        return CMidiEvent::ApplyParam(recorder, param);
    // A parameter of another kind is refused before the transaction opens, so a false answer
    // leaves nothing to close.
    auto* numeric = dynamic_cast<CMidiNumericParam*>(&param);
    if (numeric == nullptr)
        return false;
    recorder.Begin(kChangePitchBendName);
    SetValue(recorder, numeric->GetValue());
    recorder.End();
    return true;
}

void CMidiPitchBend::SetValue(COperationRecorder& recorder, int value)
{
    // Callers may pass the current value freely; no operation is recorded for it.
    if (value == m_value)
        return;
    // The chunk's whole parameter block is copied and handed back with only param1 changed, so its
    // other parameters survive. This path does not assign m_value itself.
    if (auto* chunk = dynamic_cast<CPitchBendChunk*>(GetScoreObject())) {
        SMidiChunkParams block = chunk->GetParams();
        block.param1 = value;
        chunk->ApplyParams(recorder, block);
        return;
    }
    // The operation takes 0 to 16383, so -8192 goes in as 0 and the centre as 8192.
    if (CMidi* model = GetMidi()) {
        // The operation counts from the bottom of the range.
        recorder.Perform(std::make_unique<COpMidiPitchBendChg>(*model, *this, value + kCentre));
        return;
    }
    // An event no model holds has no path an operation could find again.
    StoreValue(value);
}

void CMidiPitchBend::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteMidiEventName);
    // Any kind of chunk will do here, since deleting needs nothing particular to pitch bends;
    // SetValue needs the exact type to reach the parameters.
    if (auto* chunk = dynamic_cast<CChunk*>(GetScoreObject())) {
        chunk->Delete(recorder);
    } else {
        // The value set once more: undoing the deletion gives it back.
        if (CMidi* model = GetMidi())
            recorder.Perform(std::make_unique<COpMidiPitchBendChg>(*model, *this, m_value + kCentre));
        CMidiEvent::Delete(recorder);
    }
    recorder.End();
}

CMidiPitchBend* CMidiPitchBend::Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                       CMidiInstrument* instrument, LONG tick, int value)
{
    SScoreEventPlace place;
    // When the measure has a place in the score, the chunk is inserted there and the event is the
    // one the chunk reports. The id, time and voice come from the place found, not from the
    // arguments.
    if (FindScoreEventPlace(recorder, measure, instrument, tick, place)) {
        recorder.Begin(kInsertMidiEventName);
        CPitchBendChunk* chunk =
            CPitchBendChunk::Insert(recorder, *place.measure, place.id, place.time, place.voice, value);
        recorder.End();
        return chunk != nullptr ? dynamic_cast<CMidiPitchBend*>(chunk->GetMidiObject()) : nullptr;
    }
    recorder.Begin(kInsertMidiEventName);
    auto* event =
        dynamic_cast<CMidiPitchBend*>(InsertChannelEvent(recorder, measure, instrument, tick, kPitchBend, 0));
    // The event is created first and given its value afterwards, inside the same transaction, so
    // both belong to one edit. A new pitch bend starts at 0, so asking for 0 adds no value
    // operation.
    if (event != nullptr)
        event->SetValue(recorder, value);
    recorder.End();
    return event;
}

CMidiTrackEvent* CMidiPitchBend::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // The copy keeps this event's instrument, even when the target measure is on another track.
    return Insert(recorder, measure, GetInstrument(), tick, m_value);
}

} // namespace ov
