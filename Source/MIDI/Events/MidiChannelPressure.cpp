// CMidiChannelPressure: value, message, file bytes, column and recorded
// edits.

#include "MIDI/Events/MidiChannelPressure.h"

#include "MIDI/Events/MidiChannelEventInsert.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Chunks/MidiEvents/ChanPressureChunk.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

constexpr UINT kChangeChannelPressureName = 44145;
constexpr UINT kPressureTitle = 25006;

} // namespace

// Clamps where a mask would wrap: 200 is stored as 127, not as 72.
void CMidiChannelPressure::StoreValue(int value)
{
    m_value = std::clamp(value, 0, kHighestValue);
}

// The copy carries the same id, times and instrument; a measure or a score link is not handed on
// here.
CMidiTrackEvent* CMidiChannelPressure::Clone() const
{
    auto* copy = new CMidiChannelPressure(GetId());
    copy->m_value = m_value;
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->SetInstrument(GetInstrument());
    return copy;
}

// The index matters to the status alone, as there is one pressure value. With status 0xD3 and
// pressure 64 the result is 0x40D3.
DWORD CMidiChannelPressure::GetMessage(int index) const
{
    return GetStatus(index) | (static_cast<DWORD>(m_value & 0x7F) << 8);
}

bool CMidiChannelPressure::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    // The status is that of message 1, whatever the caller asks for in the unnamed argument.
    const BYTE bytes[2] = { static_cast<BYTE>(GetStatus(1) & 0xFF), static_cast<BYTE>(m_value & 0x7F) };
    return buffer.Write(2, bytes);
}

bool CMidiChannelPressure::ReadBody(CMidiByteBuffer& buffer)
{
    BYTE value = 0;
    // A failed read returns before anything is stored, so the old pressure stays.
    if (!buffer.Read(1, &value))
        return false;
    // Goes through the clamp, so a byte above 127 ends as 127.
    StoreValue(value);
    return true;
}

CMidiParam* CMidiChannelPressure::CreateParam(int column)
{
    if (column == kColumnP1)
        return new CMidiNumericBoundParam(m_value, 0, kHighestValue, this, column, CString());
    return CMidiEvent::CreateParam(column);
}

CString CMidiChannelPressure::GetColumnTitle(int column) const
{
    if (column != kColumnP1)
        return CMidiEvent::GetColumnTitle(column);
    CString title;
    title.LoadString(kPressureTitle);
    return title;
}

CString CMidiChannelPressure::GetParamText(int column, int which) const
{
    if (column != kColumnP1)
        return CMidiEvent::GetParamText(column, which);
    CString text;
    text.Format("%d", m_value);
    return text;
}

bool CMidiChannelPressure::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnP1)
        return CMidiEvent::ApplyParam(recorder, param);
    return ApplyPressure(recorder, param);
}

bool CMidiChannelPressure::ApplyPressure(COperationRecorder& recorder, CMidiParam& param)
{
    // The kind of parameter is checked before the transaction opens, so a refused edit leaves no
    // Begin without its End.
    auto* numeric = dynamic_cast<CMidiNumericParam*>(&param);
    if (numeric == nullptr)
        return false;
    // The transaction is opened even when the entry equals the stored pressure; SetValue then
    // records nothing and the edit still counts as applied.
    recorder.Begin(kChangeChannelPressureName);
    SetValue(recorder, numeric->GetValue());
    recorder.End();
    return true;
}

void CMidiChannelPressure::SetValue(COperationRecorder& recorder, int value)
{
    if (value == m_value)
        return;
    // The chunk comes before the model: on a linked event the score holds the value to change, and
    // m_value is not written here.
    if (auto* chunk = dynamic_cast<CChanPressureChunk*>(GetScoreObject())) {
        chunk->SetPressure(recorder, value);
        return;
    }
    if (CMidi* model = GetMidi()) {
        recorder.Perform(std::make_unique<COpMidiChannelPressureChg>(*model, *this, value));
        return;
    }
    // An event no model holds has no path an operation could find again.
    StoreValue(value);
}

void CMidiChannelPressure::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteMidiEventName);
    // Any chunk will do here, not just a channel-pressure one, because nothing beyond the common
    // deletion is asked of it.
    if (auto* chunk = dynamic_cast<CChunk*>(GetScoreObject())) {
        chunk->Delete(recorder);
    } else {
        // Has to precede the deletion. Undo runs backwards, so the event is brought back first and
        // then receives its pressure from this operation's inverse.
        if (CMidi* model = GetMidi())
            RecordValues(recorder, *model);
        CMidiEvent::Delete(recorder);
    }
    recorder.End();
}

void CMidiChannelPressure::RecordValues(COperationRecorder& recorder, CMidi& model)
{
    // Old and new pressure are equal, so performing this changes nothing; it is there for its
    // inverse.
    recorder.Perform(std::make_unique<COpMidiChannelPressureChg>(model, *this, m_value));
}

CMidiChannelPressure* CMidiChannelPressure::Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                                   CMidiInstrument* instrument, LONG tick, int value)
{
    SScoreEventPlace place;
    // Runs before either transaction is opened and, when it succeeds, has already taken the new
    // chunk's id from the recorder.
    if (FindScoreEventPlace(recorder, measure, instrument, tick, place)) {
        recorder.Begin(kInsertMidiEventName);
        CChanPressureChunk* chunk =
            CChanPressureChunk::Insert(recorder, *place.measure, place.id, place.time, place.voice, value);
        recorder.End();
        // The event is asked of the chunk after the transaction has closed, since the
        // score-to-MIDI synchronisation makes it and not this method.
        return chunk != nullptr ? dynamic_cast<CMidiChannelPressure*>(chunk->GetMidiObject()) : nullptr;
    }
    recorder.Begin(kInsertMidiEventName);
    auto* event = dynamic_cast<CMidiChannelPressure*>(
        InsertChannelEvent(recorder, measure, instrument, tick, kChannelPressure, 0));
    // The inserted event is still empty, so its pressure is a second recorded step inside the same
    // transaction; undo takes back both together.
    if (event != nullptr)
        event->SetValue(recorder, value);
    recorder.End();
    return event;
}

CMidiTrackEvent* CMidiChannelPressure::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    return Insert(recorder, measure, GetInstrument(), tick, m_value);
}

} // namespace ov
