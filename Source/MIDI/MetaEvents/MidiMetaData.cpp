/*
 * Keeps the body of a meta event as bytes and moves it between file, event list and score.
 * ReadData, SetData and AssignData replace the bytes directly. An edit in the list runs from the
 * hexadecimal parameter through ApplyParam to ChangeData, which Insert uses too; there the bytes
 * go to the linked chunk, into a recorded operation, or straight into the body when the event has
 * no model.
 */
#include "MIDI/MetaEvents/MidiMetaData.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Params/MidiHexDataParam.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kChangeMetaDataName = 44149;
constexpr UINT kInsertMetaDataName = 44181;

} // namespace

CString FormatHexBytes(const std::vector<BYTE>& bytes)
{
    CString text;
    for (BYTE byte : bytes) {
        CString pair;
        // Two digits and a blank for each byte, the last included: 0A and FF give "0A FF ".
        pair.Format("%02X ", static_cast<unsigned>(byte));
        text += pair;
    }
    return text;
}

void CMidiMetaData::AssignData(const std::vector<BYTE>& bytes)
{
    if (&bytes != &m_body)
        m_body = bytes;
}

void CMidiMetaData::ChangeData(COperationRecorder& recorder, const std::vector<BYTE>& bytes)
{
    // Equal bytes leave before anything is recorded, so an unchanged edit adds no operation.
    if (bytes == m_body)
        return;
    if (GetMetaEvChunk() != nullptr) {
        // Checked before the body is touched; otherwise event and chunk would hold different bytes
        // after a refusal.
        if (bytes.size() > static_cast<size_t>(CMidiChunk::kMaxDataLength))
            return;
        // The body must be set first, since UpdateChunk is given no bytes and works from the
        // event.
        AssignData(bytes);
        UpdateChunk(recorder);
        return;
    }
    CMidi* model = GetMidi();
    // The operation needs the model; without one the recorder is passed as null and the bytes are
    // assigned directly.
    RecordOrApply(
        model != nullptr ? &recorder : nullptr,
        [&] { return std::make_unique<COpMidiMetaDataChg>(*model, *this, bytes); }, [&] { AssignData(bytes); });
}

CMidiMetaData* CMidiMetaData::Insert(COperationRecorder& recorder, int type, CMidiMeasure& measure, LONG tick,
                                     const std::vector<BYTE>& bytes)
{
    // The score path returns before Begin, so the transaction below belongs to the plain insertion
    // alone.
    if (CMidiMeasure::IsScoreLinked(measure))
        return dynamic_cast<CMidiMetaData*>(InsertInScore(recorder, type, measure, tick, bytes));
    recorder.Begin(kInsertMetaDataName);
    auto* made = dynamic_cast<CMidiMetaData*>(InsertPlain(recorder, measure, tick, type));
    // The new event starts with an empty body, so for empty bytes ChangeData does nothing.
    if (made != nullptr)
        made->ChangeData(recorder, bytes);
    recorder.End();
    return made;
}

CMidiTrackEvent* CMidiMetaData::Clone() const
{
    auto* copy = new CMidiMetaData(GetId(), GetMetaType());
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->m_body = m_body;
    return copy;
}

bool CMidiMetaData::ReadData(int length, CMidiByteBuffer& buffer)
{
    // Tests the length against what is left in the buffer before allocating, so a wrong length in
    // a file cannot ask for a huge block.
    if (length < 0 || buffer.GetRemaining() < length)
        return false;
    // Reads into a local vector and moves it over only on success; a failed read leaves the old
    // body. Length 0 is valid and gives an empty body.
    std::vector<BYTE> body(static_cast<size_t>(length));
    if (length > 0 && !buffer.Read(length, body.data()))
        return false;
    m_body = std::move(body);
    return true;
}

bool CMidiMetaData::SetData(const std::vector<BYTE>& bytes)
{
    AssignData(bytes);
    return true;
}

bool CMidiMetaData::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    return WriteMeta(buffer, m_body);
}

CMidiParam* CMidiMetaData::CreateParam(int column)
{
    if (column == kColumnP1)
        return new CMidiHexDataParam(static_cast<int>(m_body.size()), m_body.data(), this, column, CString());
    return CMidiMetaEvent::CreateParam(column);
}

bool CMidiMetaData::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnP1)
        return CMidiMetaEvent::ApplyParam(recorder, param);
    // A parameter of another class is refused before a transaction is opened.
    auto* hex = dynamic_cast<CMidiHexDataParam*>(&param);
    if (hex == nullptr)
        return false;
    recorder.Begin(kChangeMetaDataName);
    ChangeData(recorder, hex->GetBytes());
    recorder.End();
    return true;
}

CString CMidiMetaData::GetParamText(int column, int which) const
{
    if (column == kColumnP1)
        return FormatHexBytes(m_body);
    return CMidiMetaEvent::GetParamText(column, which);
}

CMidiTrackEvent* CMidiMetaData::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // Goes through Insert, so a copy onto a score-linked measure is made through the score.
    return Insert(recorder, GetMetaType(), measure, tick, m_body);
}

} // namespace ov
