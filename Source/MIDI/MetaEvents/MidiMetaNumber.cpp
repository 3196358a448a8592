/*
 * Stores one unsigned number and converts it to and from a big-endian body whose size is fixed
 * when the event is made. An edit in the event list passes through ApplyParam to ChangeValue,
 * which either updates the linked score chunk or records an operation on the model. Insert makes
 * the same split by whether the measure is linked to the score, and CopyTo reuses it. For a chunk,
 * the value must be in the event before the body is taken from it.
 */
#include "MIDI/MetaEvents/MidiMetaNumber.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Params/MidiNumericParam.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kChangeMetaNumberName = 44149;
constexpr UINT kInsertMetaNumberName = 44181;
constexpr int kSequenceNumberType = 0;
constexpr int kChannelPrefixType = 32;
constexpr int kPortPrefixType = 33;

} // namespace

int CMidiMetaNumber::DefaultSize(int type)
{
    switch (type) {
    case kSequenceNumberType:
        return 2;
    case kChannelPrefixType:
    case kPortPrefixType:
        return 1;
    default:
        return 4;
    }
}

// The base is given the type before the size is worked out, and the size has no setter, so reading
// and writing agree on the body length for the event's whole life.
CMidiMetaNumber::CMidiMetaNumber(LONG id, int size, int type)
    : CMidiMetaEvent(id, type), m_size(size > 0 ? size : DefaultSize(type))
{
}

void CMidiMetaNumber::ChangeValue(COperationRecorder& recorder, DWORD value)
{
    if (value == m_value)
        return;
    if (GetMetaEvChunk() != nullptr) {
        // Set first, because UpdateChunk encodes whatever value the event holds at that moment.
        SetValue(value);
        UpdateChunk(recorder);
        return;
    }
    CMidi* model = GetMidi();
    RecordOrApply(
        model != nullptr ? &recorder : nullptr,
        [&] { return std::make_unique<COpMidiMetaNumberChg>(*model, *this, static_cast<int>(value)); },
        [&] { SetValue(value); });
}

CMidiMetaNumber* CMidiMetaNumber::Insert(COperationRecorder& recorder, int type, CMidiMeasure& measure, LONG tick,
                                         DWORD value)
{
    if (CMidiMeasure::IsScoreLinked(measure)) {
        // A temporary event used only to encode the value in the size of its type. It is not
        // placed in any measure, so its id of -1 identifies nothing.
        CMidiMetaNumber body(-1, 0, type);
        body.SetValue(value);
        return dynamic_cast<CMidiMetaNumber*>(InsertInScore(recorder, type, measure, tick, body.GetData()));
    }
    recorder.Begin(kInsertMetaNumberName);
    auto* made = dynamic_cast<CMidiMetaNumber*>(InsertPlain(recorder, measure, tick, type));
    if (made != nullptr)
        made->ChangeValue(recorder, value);
    recorder.End();
    return made;
}

CMidiTrackEvent* CMidiMetaNumber::Clone() const
{
    auto* copy = new CMidiMetaNumber(GetId(), m_size, GetMetaType());
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->m_value = m_value;
    return copy;
}

bool CMidiMetaNumber::ReadData(int length, CMidiByteBuffer& buffer)
{
    // Both the declared length and the bytes really left must cover the size, and the value is
    // stored only after the read succeeds.
    if (length < m_size || buffer.GetRemaining() < m_size)
        return false;
    std::vector<BYTE> bytes(static_cast<size_t>(m_size));
    if (!buffer.Read(m_size, bytes.data()))
        return false;
    DWORD value = 0;
    // Each byte moves the earlier ones up by eight bits: 01 02 gives 1, then 256 + 2 = 258. With a
    // size above four the leading bytes are shifted out, so the lowest 32 bits remain.
    for (BYTE byte : bytes)
        value = value << 8 | byte;
    m_value = value;
    return true;
}

bool CMidiMetaNumber::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    std::vector<BYTE> body(static_cast<size_t>(m_size));
    for (int index = 0; index < m_size; ++index) {
        // The first byte takes the highest shift. For size 2 the shifts are 8 and 0, so 258 gives
        // 01 02. Shifting a 32-bit value by 32 or more is undefined in C++, so the places above
        // the fourth byte are written as 0.
        const int shift = 8 * (m_size - 1 - index);
        body[static_cast<size_t>(index)] = shift < 32 ? static_cast<BYTE>(m_value >> shift & 0xFF) : 0;
    }
    return WriteMeta(buffer, body);
}

CMidiParam* CMidiMetaNumber::CreateParam(int column)
{
    if (column == kColumnP1)
        return new CMidiNumericParam(static_cast<int>(m_value), this, column, CString());
    return CMidiMetaEvent::CreateParam(column);
}

bool CMidiMetaNumber::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnP1)
        return CMidiMetaEvent::ApplyParam(recorder, param);
    auto* number = dynamic_cast<CMidiNumericParam*>(&param);
    if (number == nullptr)
        return false;
    recorder.Begin(kChangeMetaNumberName);
    // The cast back to DWORD reverses the cast to int in CreateParam, so an unedited value
    // compares equal and ChangeValue does nothing.
    ChangeValue(recorder, static_cast<DWORD>(number->GetValue()));
    recorder.End();
    return true;
}

CString CMidiMetaNumber::GetParamText(int column, int which) const
{
    if (column != kColumnP1)
        return CMidiMetaEvent::GetParamText(column, which);
    CString text;
    text.Format("%d", static_cast<int>(m_value));
    return text;
}

CMidiTrackEvent* CMidiMetaNumber::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    return Insert(recorder, GetMetaType(), measure, tick, m_value);
}

} // namespace ov
