/*
 * Holds a meta event as a type (the block's sub-type) plus raw bytes, with text as a view of those
 * bytes. Recorded edits run from SetText through SetData to ApplyParams, while SetTextDirect
 * stores the block at once without the recorder. The type is fixed at insertion; no setter here
 * changes it.
 */
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

namespace {

std::vector<BYTE> MetaTextBytes(const CString& text)
{
    // The length bounds the copy, so the terminating zero is not part of the data: "Solo" gives 4
    // bytes.
    const char* bytes = text;
    return std::vector<BYTE>(bytes, bytes + text.GetLength());
}

} // namespace

CMetaEvChunk::CMetaEvChunk(DWORD id, int metaType) : CMidiChunk(MakeKind("meta"), id, metaType) {}

CMetaEvChunk* CMetaEvChunk::Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int metaType, int time,
                                   const std::vector<BYTE>& data)
{
    // The voice is left at its default of -1, since a meta event belongs to no voice.
    SMidiChunkParams params;
    params.kind = MakeKind("meta");
    params.time = time;
    params.subType = metaType;
    params.data = data;
    return dynamic_cast<CMetaEvChunk*>(InsertMidiChunk(recorder, measure, id, 0, params));
}

CMetaEvChunk* CMetaEvChunk::InsertText(COperationRecorder& recorder, CMeasure& measure, DWORD id, int metaType,
                                       int time, const CString& text)
{
    return Insert(recorder, measure, id, metaType, time, MetaTextBytes(text));
}

void CMetaEvChunk::SetData(COperationRecorder& recorder, const std::vector<BYTE>& data)
{
    if (data == GetData())
        return;
    SMidiChunkParams block = GetParams();
    block.data = data;
    ApplyParams(recorder, block);
}

void CMetaEvChunk::SetText(COperationRecorder& recorder, const CString& text)
{
    SetData(recorder, MetaTextBytes(text));
}

void CMetaEvChunk::SetTextDirect(const CString& text)
{
    SMidiChunkParams block = GetParams();
    block.data = MetaTextBytes(text);
    // SetParams does not check the block, so the length limit is tested here; a text above 0xFFFF
    // bytes leaves the old one in place.
    if (IsPlayableMidiBlock(block))
        SetParams(block);
}

CString CMetaEvChunk::GetText() const
{
    const std::vector<BYTE>& data = GetData();
    // The bytes carry no terminator, so the size has to be passed along.
    return CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()));
}

void CMetaEvChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                         const SPasteOptions* options, int offset)
{
    // A skipped track name also adds no association to the paste map.
    if (GetMetaType() != kTrackName)
        CMidiChunk::Paste(measure, recorder, map, options, offset);
}

void CMetaEvChunk::ReadBody(CENFReader& reader)
{
    CMidiChunk::ReadBody(reader);
    reader.ReadBlob(EditParams().data);
}

void CMetaEvChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMidiChunk::WriteBody(writer, includedOnly);
    writer.WriteBlob(GetData().data(), static_cast<int>(GetData().size()));
}

} // namespace ov
