/*
 * Holds a five-byte time offset (hours, minutes, seconds, frames, fractional frames) and shows
 * each byte as one column of the event list. Column code finds its byte through FieldOf on a copy
 * of the offset, so an edit changes one field and then submits the whole offset to ChangeOffset.
 * That method updates the linked score chunk if there is one, and otherwise records an operation
 * on the model. Insert chooses between score and plain insertion by the measure, and CopyTo goes
 * through it.
 */
#include "MIDI/MetaEvents/MidiMetaSMPTE.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kChangeSmpteName = 44150;
constexpr UINT kInsertSmpteName = 44181;
constexpr int kSmpteBodyLength = 5;

// One row for each body byte, in the order of the pointers in FieldOf. The two lists share the
// index column - kColumnP1, so they must be reordered together.
struct SSmpteColumn {
    UINT titleId;
    int maximum;
};

// Columns 5 to 9.
constexpr SSmpteColumn kSmpteColumns[] = {
    { 25015, 127 }, { 25016, 59 }, { 25017, 59 }, { 25018, 29 }, { 25019, 99 },
};

// Guards each index into the column table and into FieldOf's list. It accepts as many columns as
// the body has bytes, so both lists need that many entries.
bool IsSmpteColumn(int column)
{
    return column >= CMidiTrackEvent::kColumnP1 && column < CMidiTrackEvent::kColumnP1 + kSmpteBodyLength;
}

} // namespace

bool TSmpteOffset::operator==(const TSmpteOffset& other) const
{
    return hours == other.hours && minutes == other.minutes && seconds == other.seconds && frames == other.frames
        && fractionalFrames == other.fractionalFrames;
}

// Four bytes fill the DWORD, so the fractional frames do not fit and have to travel beside it. 1
// h, 2 min, 3 s and 4 frames pack to 0x01020304.
DWORD TSmpteOffset::GetPacked() const
{
    return static_cast<DWORD>(hours) << 24 | static_cast<DWORD>(minutes) << 16 | static_cast<DWORD>(seconds) << 8
        | frames;
}

// The inverse of GetPacked: each shift brings one byte to the bottom and the mask drops the rest,
// so 0x01020304 gives back 1, 2, 3 and 4.
TSmpteOffset TSmpteOffset::FromPacked(DWORD packed, BYTE fractionalFrames)
{
    TSmpteOffset offset;
    offset.hours = static_cast<BYTE>(packed >> 24 & 0xFF);
    offset.minutes = static_cast<BYTE>(packed >> 16 & 0xFF);
    offset.seconds = static_cast<BYTE>(packed >> 8 & 0xFF);
    offset.frames = static_cast<BYTE>(packed & 0xFF);
    offset.fractionalFrames = fractionalFrames;
    return offset;
}

void CMidiMetaSMPTE::ChangeOffset(COperationRecorder& recorder, const TSmpteOffset& offset)
{
    // The comparison includes the fractional frames, so a change in that field alone still goes
    // through.
    if (offset == m_offset)
        return;
    if (GetMetaEvChunk() != nullptr) {
        // The event must hold the new offset before UpdateChunk, which takes the body from the
        // event.
        SetOffset(offset);
        UpdateChunk(recorder);
        return;
    }
    CMidi* model = GetMidi();
    RecordOrApply(
        model != nullptr ? &recorder : nullptr,
        [&] {
            // The operation receives the offset in two parts, the packed DWORD and the byte that
            // GetPacked leaves out.
            return std::make_unique<COpMidiSMPTEChg>(*model, *this, offset.GetPacked(), offset.fractionalFrames);
        },
        [&] { SetOffset(offset); });
}

CMidiMetaSMPTE* CMidiMetaSMPTE::Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                       const TSmpteOffset& offset)
{
    if (CMidiMeasure::IsScoreLinked(measure)) {
        // Serves only to encode the offset as a body. The event returned is the one that stands
        // for the new chunk, not this temporary.
        CMidiMetaSMPTE body(-1);
        body.SetOffset(offset);
        return dynamic_cast<CMidiMetaSMPTE*>(InsertInScore(recorder, kType, measure, tick, body.GetData()));
    }
    recorder.Begin(kInsertSmpteName);
    auto* made = dynamic_cast<CMidiMetaSMPTE*>(InsertPlain(recorder, measure, tick, kType));
    if (made != nullptr)
        made->ChangeOffset(recorder, offset);
    recorder.End();
    return made;
}

CMidiTrackEvent* CMidiMetaSMPTE::Clone() const
{
    auto* copy = new CMidiMetaSMPTE(GetId());
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->m_offset = m_offset;
    return copy;
}

bool CMidiMetaSMPTE::ReadData(int length, CMidiByteBuffer& buffer)
{
    BYTE fields[kSmpteBodyLength] = {};
    // All five bytes must arrive before m_offset is assigned, so a failed read keeps the old
    // offset. Bytes after the fifth stay in the buffer.
    if (length < kSmpteBodyLength || !buffer.Read(kSmpteBodyLength, fields))
        return false;
    m_offset = { fields[0], fields[1], fields[2], fields[3], fields[4] };
    return true;
}

bool CMidiMetaSMPTE::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    return WriteMeta(buffer, { m_offset.hours, m_offset.minutes, m_offset.seconds, m_offset.frames,
                               m_offset.fractionalFrames });
}

// The pointer leads into the caller's own offset and is valid only as long as that object lives.
// It is null outside the five columns, so callers test IsSmpteColumn before dereferencing it.
BYTE* CMidiMetaSMPTE::FieldOf(TSmpteOffset& offset, int column) const
{
    BYTE* const fields[] = { &offset.hours, &offset.minutes, &offset.seconds, &offset.frames,
                             &offset.fractionalFrames };
    return IsSmpteColumn(column) ? fields[column - kColumnP1] : nullptr;
}

CMidiParam* CMidiMetaSMPTE::CreateParam(int column)
{
    if (!IsSmpteColumn(column))
        return CMidiMetaEvent::CreateParam(column);
    TSmpteOffset offset = m_offset;
    // The parameter gets the field's present value and the limits 0 to the column's maximum.
    // Column 8, for example, has index 3: the frames, at most 29.
    return new CMidiNumericBoundParam(*FieldOf(offset, column), 0, kSmpteColumns[column - kColumnP1].maximum, this,
                                      column, CString());
}

bool CMidiMetaSMPTE::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    const int column = param.GetColumn();
    if (!IsSmpteColumn(column))
        return CMidiMetaEvent::ApplyParam(recorder, param);
    auto* number = dynamic_cast<CMidiNumericParam*>(&param);
    if (number == nullptr)
        return false;
    // Working on a copy keeps the other four fields and leaves m_offset as it was, so ChangeOffset
    // can still compare old with new. Changing m_offset here would make every edit look like no
    // change.
    TSmpteOffset offset = m_offset;
    *FieldOf(offset, column) = static_cast<BYTE>(number->GetValue());
    recorder.Begin(kChangeSmpteName);
    ChangeOffset(recorder, offset);
    recorder.End();
    return true;
}

CString CMidiMetaSMPTE::GetColumnTitle(int column) const
{
    if (!IsSmpteColumn(column))
        return CMidiMetaEvent::GetColumnTitle(column);
    CString title;
    title.LoadString(kSmpteColumns[column - kColumnP1].titleId);
    return title;
}

CString CMidiMetaSMPTE::GetParamText(int column, int which) const
{
    if (!IsSmpteColumn(column))
        return CMidiMetaEvent::GetParamText(column, which);
    // m_offset is const in this method while FieldOf takes a non-const reference, hence the copy.
    TSmpteOffset offset = m_offset;
    CString text;
    text.Format("%d", static_cast<int>(*FieldOf(offset, column)));
    return text;
}

// Copies the offset only; the new event gets its own id in Insert, and the target measure decides
// which way it is inserted.
CMidiTrackEvent* CMidiMetaSMPTE::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    return Insert(recorder, measure, tick, m_offset);
}

} // namespace ov
