// CMidiKeyPressure: key, message, file bytes, columns and recorded edits.

#include "MIDI/Events/MidiKeyPressure.h"

#include "MIDI/Events/MidiChannelEventInsert.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiPitchParam.h"
#include "Score/Chunks/MidiEvents/KeyPressureChunk.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

constexpr UINT kChangeKeyPressureName = 44146;

} // namespace

void CMidiKeyPressure::StoreKey(int key)
{
    // The clamp keeps m_key within 0-127, which the packing and the file output build on: 130 is
    // stored as 127 and -5 as 0.
    m_key = std::clamp(key, 0, kHighestValue);
}

CMidiTrackEvent* CMidiKeyPressure::Clone() const
{
    auto* copy = new CMidiKeyPressure(GetId());
    copy->StoreKey(m_key);
    copy->StoreValue(GetValue());
    copy->SetTimes(GetTime(), GetSecondTime());
    // SetInstrument, not a bare store, so that the copy counts a use of its own, which its
    // destructor later gives back. The copy keeps the id but is in no measure.
    copy->SetInstrument(GetInstrument());
    return copy;
}

DWORD CMidiKeyPressure::GetMessage(int index) const
{
    // Packed with the status lowest, then key, then pressure: key 60 with pressure 100 on device
    // 0, channel 0 gives 0x643CA0.
    return GetStatus(index) | (static_cast<DWORD>(m_key & 0x7F) << 8) | (static_cast<DWORD>(GetValue() & 0x7F) << 16);
}

bool CMidiKeyPressure::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    const CMidiInstrument* instrument = GetInstrument();
    // Transposition affects only the written byte; m_key stays as it is. Key 120 with a
    // transposition of 12 would be 132 and is written as 127.
    const int transposition = instrument != nullptr ? instrument->GetTransposition() : 0;
    const BYTE bytes[3] = { static_cast<BYTE>(GetStatus(1) & 0xFF),
                            static_cast<BYTE>(std::clamp(m_key + transposition, 0, kHighestValue)),
                            static_cast<BYTE>(GetValue() & 0x7F) };
    return buffer.Write(3, bytes);
}

bool CMidiKeyPressure::ReadBody(CMidiByteBuffer& buffer)
{
    // Both bytes are read before either is stored, so a buffer that is too short leaves the event
    // unchanged.
    BYTE bytes[2] = {};
    if (!buffer.Read(2, bytes))
        return false;
    StoreKey(bytes[0]);
    StoreValue(bytes[1]);
    return true;
}

CMidiParam* CMidiKeyPressure::CreateParam(int column)
{
    if (column == kColumnPitch)
        return new CMidiPitchParam(m_key, this, column, CString());
    return CMidiChannelPressure::CreateParam(column);
}

CString CMidiKeyPressure::GetParamText(int column, int which) const
{
    if (column == kColumnPitch)
        return CMidiNote::GetPitchName(m_key);
    return CMidiChannelPressure::GetParamText(column, which);
}

bool CMidiKeyPressure::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnPitch)
        return CMidiChannelPressure::ApplyParam(recorder, param);
    auto* pitch = dynamic_cast<CMidiPitchParam*>(&param);
    if (pitch == nullptr)
        return false;
    recorder.Begin(kChangeKeyPressureName);
    SetKey(recorder, pitch->GetValue());
    recorder.End();
    return true;
}

void CMidiKeyPressure::SetKey(COperationRecorder& recorder, int key)
{
    if (key == m_key)
        return;
    // A linked event is changed through its chunk, not directly, so that score and MIDI keep the
    // same key.
    if (auto* chunk = dynamic_cast<CKeyPressureChunk*>(GetScoreObject())) {
        chunk->SetKey(recorder, key);
        return;
    }
    if (CMidi* model = GetMidi()) {
        // The operation carries pressure and key together, so the present pressure is passed along
        // to survive a change of key alone.
        recorder.Perform(std::make_unique<COpMidiKeyPressureChg>(*model, *this, GetValue(), key));
        return;
    }
    // An event no model holds has no path an operation could find again.
    StoreKey(key);
}

void CMidiKeyPressure::RecordValues(COperationRecorder& recorder, CMidi& model)
{
    // The mirror of SetKey for the inherited value: both present values go into the same kind of
    // operation, so a pressure edit keeps the key.
    recorder.Perform(std::make_unique<COpMidiKeyPressureChg>(model, *this, GetValue(), m_key));
}

CMidiKeyPressure* CMidiKeyPressure::Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                           CMidiInstrument* instrument, LONG tick, int value, int key)
{
    SScoreEventPlace place;
    // Where the score has a place for the event, a chunk is inserted and the event it made is
    // looked up from it. The result is null when there is no chunk or its MIDI object is not a key
    // pressure.
    if (FindScoreEventPlace(recorder, measure, instrument, tick, place)) {
        recorder.Begin(kInsertMidiEventName);
        CKeyPressureChunk* chunk =
            CKeyPressureChunk::Insert(recorder, *place.measure, place.id, place.time, place.voice, value, key);
        recorder.End();
        return chunk != nullptr ? dynamic_cast<CMidiKeyPressure*>(chunk->GetMidiObject()) : nullptr;
    }
    recorder.Begin(kInsertMidiEventName);
    auto* event =
        dynamic_cast<CMidiKeyPressure*>(InsertChannelEvent(recorder, measure, instrument, tick, kKeyPressure, 0));
    // The event is inserted first and gets its key and pressure afterwards through recorded edits.
    // They stay between Begin and End so that they belong to the insertion.
    if (event != nullptr) {
        event->SetKey(recorder, key);
        event->SetValue(recorder, value);
    }
    recorder.End();
    return event;
}

CMidiTrackEvent* CMidiKeyPressure::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // Copying goes through Insert, so the target measure decides whether a chunk or a plain event
    // is made. The copy plays on this event's instrument.
    return Insert(recorder, measure, GetInstrument(), tick, GetValue(), m_key);
}

} // namespace ov
