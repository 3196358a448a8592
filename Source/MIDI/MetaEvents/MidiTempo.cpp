// CMidiTempo: values, placement, body, engine message and the tempo column.

#include "MIDI/MetaEvents/MidiTempo.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/ScoreSyncObject.h"

#include <algorithm>

namespace ov {

namespace {

constexpr unsigned kTempoMicrosecondsPerMinute = 60000000;
constexpr int kTempoBodyLength = 3;
constexpr UINT kTempoTitle = 25020;

} // namespace

CMidiTempo::CMidiTempo(LONG id, int tempo, CMidi* model)
    : CMidiMetaEvent(id, kMetaTempo), m_pModel(model)
{
    // Goes through the clamp, so a value out of range passed to the constructor is limited as
    // well.
    SetTempo(tempo);
}

CMidiTempo::~CMidiTempo()
{
    // The model may hold another main tempo event by now; only a reference to this one may be
    // cleared.
    if (m_pModel != nullptr && m_pModel->GetTempoEvent() == this)
        m_pModel->ForgetTempoEvent();
}

void CMidiTempo::SetTempo(int tempo)
{
    m_tempo = std::clamp(tempo, kMinTempo, kMaxTempo);
}

int CMidiTempo::ConvertTempo(int value)
{
    // The same division works in both directions: 500000 gives 120 and 120 gives 500000.
    // Remainders are dropped, so 450000 gives 133, and 133 gives 451127. A value above 60,000,000
    // gives 0.
    return value > 0 ? static_cast<int>(kTempoMicrosecondsPerMinute / static_cast<unsigned>(value)) : 0;
}

int CMidiTempo::TempoOfQuarterBpm(int beatsPerMinute)
{
    return beatsPerMinute > 0 ? ConvertTempo(beatsPerMinute) : kDefaultTempo;
}

ITempoChange* CMidiTempo::GetTempoChange() const
{
    return GetScorePartner<ITempoChange>();
}

void CMidiTempo::LinkTempoChange(CScoreSyncObject* chunk)
{
    // None unlinks both sides, so the chunk forgets the event too.
    if (chunk == nullptr)
        Unlink();
    else
        LinkScoreObject(chunk);
}

CMidiTrackEvent* CMidiTempo::Clone() const
{
    // The model is left out on purpose of ownership: the copy is not a main tempo event, and its
    // destructor leaves the model alone.
    auto* copy = new CMidiTempo(GetId(), m_tempo);
    copy->SetTimes(GetTime(), GetSecondTime());
    return copy;
}

bool CMidiTempo::AttachToMeasure(CMidiMeasure& measure)
{
    return AttachToFirstMeasure(measure);
}

bool CMidiTempo::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    return DetachFromFirstMeasure(measure, destroy);
}

DWORD CMidiTempo::GetMessage(int index) const
{
    // The index is negated for the earlier event, so -1 becomes 1 there and the search goes back
    // one step only. Without an earlier event the code falls through to this event's own tempo.
    if (index < 0) {
        if (const CMidiTrackEvent* before = FindInForceBefore())
            return before->GetMessage(-index);
    }
    // The clamp keeps the tempo within 24 bits, so it cannot run into the code byte. 500000 is
    // 0x07A120 and gives 0x8907A120.
    return kEngineCode << 24 | (static_cast<DWORD>(m_tempo) & 0xFFFFFF);
}

bool CMidiTempo::ReadData(int length, CMidiByteBuffer& buffer)
{
    BYTE body[kTempoBodyLength] = {};
    if (length < kTempoBodyLength || !buffer.Read(kTempoBodyLength, body))
        return false;
    // Bytes 07 A1 20 give 500000. A body of three zero bytes is stored as 1 because of the clamp.
    SetTempo(body[0] << 16 | body[1] << 8 | body[2]);
    return true;
}

bool CMidiTempo::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    const auto tempo = static_cast<DWORD>(m_tempo);
    return WriteMeta(buffer, { static_cast<BYTE>(tempo >> 16 & 0xFF), static_cast<BYTE>(tempo >> 8 & 0xFF),
                               static_cast<BYTE>(tempo & 0xFF) });
}

CMidiParam* CMidiTempo::CreateParam(int column)
{
    if (column != kColumnP1)
        return CMidiMetaEvent::CreateParam(column);
    // The edited number is beats per minute, not the stored microseconds; ApplyParam converts it
    // back.
    return new CMidiNumericBoundParam(GetBpm(), kMinTempo, kMaxTempo, this, column, CString());
}

CString CMidiTempo::GetColumnTitle(int column) const
{
    if (column != kColumnP1)
        return CMidiMetaEvent::GetColumnTitle(column);
    CString title;
    title.LoadString(kTempoTitle);
    return title;
}

CString CMidiTempo::GetParamText(int column, int which) const
{
    if (column != kColumnP1)
        return CMidiMetaEvent::GetParamText(column, which);
    CString text;
    text.Format("%d", GetBpm());
    return text;
}

} // namespace ov
