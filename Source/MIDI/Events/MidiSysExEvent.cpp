// CMidiSysExEvent and CMidiSysCommon: bytes, file bodies, names and the
// data column.

#include "MIDI/Events/MidiSysExEvent.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/MetaEvents/MidiMetaData.h"
#include "MIDI/Params/MidiHexDataParam.h"
#include "Score/Chunks/MidiEvents/SysExEvChunk.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kChangeSysExName = 44149;
constexpr UINT kSysExDataTitle = 25021;
constexpr UINT kSimpleKindName = 20496;

struct SKindName {
    int kind;
    UINT nameId;
};

// Kinds without a row here, such as 244 or 249, fall through the search in GetKindName to the
// "Simple" text.
constexpr SKindName kKindNames[] = {
    { 240, 20491 }, { 241, 20493 }, { 242, 20494 }, { 243, 20495 }, { 246, 20481 }, { 247, 20482 },
    { 248, 20498 }, { 250, 20500 }, { 251, 20501 }, { 252, 20502 }, { 254, 20504 }, { 255, 20505 },
};

CString SysExText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// length bytes from the buffer; false, the buffer's cursor unchanged, for a
// negative length or too few bytes.
bool ReadSysExBytes(int length, CMidiByteBuffer& buffer, std::vector<BYTE>& bytes)
{
    // The length is checked against the buffer before the vector is sized, so an oversized length
    // read from a file is refused without allocating for it.
    if (length < 0 || buffer.GetRemaining() < length)
        return false;
    bytes.assign(static_cast<size_t>(length), 0);
    // An empty vector may give a null data pointer, so a zero length succeeds without calling
    // Read.
    return length == 0 || buffer.Read(length, bytes.data());
}

} // namespace

CString CMidiSysExEvent::GetKindName(int kind)
{
    for (const SKindName& entry : kKindNames) {
        if (entry.kind == kind)
            return SysExText(entry.nameId);
    }
    return SysExText(kSimpleKindName);
}

DWORD CMidiSysExEvent::GetStatus(int /*index*/) const
{
    // This answers the kind, while the overload without an index answers the status: an escaped
    // event of kind 248 gives 248 here and 247 there.
    return static_cast<DWORD>(m_kind);
}

DWORD CMidiSysExEvent::GetMessage(int /*index*/) const
{
    return 0;
}

CMidiTrackEvent* CMidiSysExEvent::Clone() const
{
    // Only id, times and bytes are taken over; the copy has no measure, generating group or view
    // rectangles.
    auto* copy = new CMidiSysExEvent(GetId());
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->m_data = m_data;
    return copy;
}

bool CMidiSysExEvent::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    // The length counts the data but not the status: three bytes are written as 240, 3 and the
    // three bytes, five in all. A failed write stops the chain, but what was already written stays
    // in the buffer.
    return buffer.WriteByte(static_cast<BYTE>(kSystemExclusive))
        && buffer.WriteVarLen(static_cast<DWORD>(m_data.size()))
        && (m_data.empty() || buffer.Write(static_cast<int>(m_data.size()), m_data.data()));
}

bool CMidiSysExEvent::ReadData(int length, CMidiByteBuffer& buffer)
{
    // Reading into a local vector keeps the old bytes when the read fails.
    std::vector<BYTE> bytes;
    if (!ReadSysExBytes(length, buffer, bytes))
        return false;
    m_data = std::move(bytes);
    return true;
}

void CMidiSysExEvent::SetData(const std::vector<BYTE>& bytes)
{
    m_data = bytes;
}

CMidiParam* CMidiSysExEvent::CreateParam(int column)
{
    if (column == kColumnP1)
        return new CMidiHexDataParam(static_cast<int>(m_data.size()), m_data.data(), this, column, CString());
    return CMidiTrackEvent::CreateParam(column);
}

bool CMidiSysExEvent::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnP1)
        return CMidiTrackEvent::ApplyParam(recorder, param);
    // The type is checked before the recorder begins, so a foreign parameter opens no operation.
    auto* hex = dynamic_cast<CMidiHexDataParam*>(&param);
    if (hex == nullptr)
        return false;
    recorder.Begin(kChangeSysExName);
    // A refusal by SetDataRecorded is passed on only after End, which keeps Begin and End paired
    // on both outcomes.
    const bool stored = SetDataRecorded(recorder, hex->GetBytes());
    recorder.End();
    return stored;
}

CString CMidiSysExEvent::GetColumnTitle(int column) const
{
    if (column == kColumnP1)
        return SysExText(kSysExDataTitle);
    return CMidiTrackEvent::GetColumnTitle(column);
}

CString CMidiSysExEvent::GetParamText(int column, int which) const
{
    // The base class has the same name for statuses 240 and 247, so the kind is what tells the
    // messages apart in the list.
    if (column == kColumnStatus)
        return GetKindName(m_kind);
    if (column == kColumnP1)
        return FormatHexBytes(m_data);
    return CMidiTrackEvent::GetParamText(column, which);
}

CMidiTrackEvent* CMidiSysCommon::Clone() const
{
    auto* copy = new CMidiSysCommon(GetId(), GetKind());
    copy->SetTimes(GetTime(), GetSecondTime());
    // AssignBytes is used because the kind is already set; SetData would take the first body byte
    // for the kind and drop it from the body.
    copy->AssignBytes(GetBytes());
    return copy;
}

bool CMidiSysCommon::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    const std::vector<BYTE>& bytes = GetBytes();
    // The kind byte counts as data, hence the + 1: kind 242 with two bytes is written as 247, 3,
    // 242 and the two bytes.
    return buffer.WriteByte(static_cast<BYTE>(kSystemEscape))
        && buffer.WriteVarLen(static_cast<DWORD>(bytes.size() + 1)) && buffer.WriteByte(static_cast<BYTE>(GetKind()))
        && (bytes.empty() || buffer.Write(static_cast<int>(bytes.size()), bytes.data()));
}

bool CMidiSysCommon::ReadData(int length, CMidiByteBuffer& buffer)
{
    std::vector<BYTE> bytes;
    if (!ReadSysExBytes(length, buffer, bytes))
        return false;
    // The bytes read are in the data model's form, so SetData splits them: 242, 5, 64 becomes kind
    // 242 with the bytes 5, 64.
    SetData(bytes);
    return true;
}

std::vector<BYTE> CMidiSysCommon::GetData() const
{
    // Joins what SetData splits, so passing the result back to SetData restores the same kind and
    // bytes. The result has at least one byte, even for an empty body.
    const std::vector<BYTE>& body = GetBytes();
    std::vector<BYTE> bytes(body.size() + 1);
    bytes[0] = static_cast<BYTE>(GetKind());
    std::copy(body.begin(), body.end(), bytes.begin() + 1);
    return bytes;
}

void CMidiSysCommon::SetData(const std::vector<BYTE>& bytes)
{
    // front() needs at least one element, so empty input is handled first: the body is cleared and
    // the kind kept.
    if (bytes.empty()) {
        AssignBytes({});
        return;
    }
    SetKind(bytes.front());
    AssignBytes(std::vector<BYTE>(bytes.begin() + 1, bytes.end()));
}

} // namespace ov
