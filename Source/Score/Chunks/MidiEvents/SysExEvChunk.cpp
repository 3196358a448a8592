/*
 * Builds, reads and writes system-exclusive chunks: the status travels as the chunk's sub-type,
 * and reading and writing both let the base class handle its part of the record before the message
 * bytes.
 */
#include "Score/Chunks/MidiEvents/SysExEvChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreLogging.h"

namespace ov {

CSysExEvChunk::CSysExEvChunk(DWORD id, int status) : CMidiChunk(MakeKind("sysx"), id, status) {}

CSysExEvChunk* CSysExEvChunk::Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int status, int time,
                                     const std::vector<BYTE>& data)
{
    SMidiChunkParams params;
    params.kind = MakeKind("sysx");
    params.time = time;
    params.subType = status;
    params.data = data;
    // A failed insertion gives null, and the cast passes that null on to the caller.
    return dynamic_cast<CSysExEvChunk*>(InsertMidiChunk(recorder, measure, id, 0, params));
}

void CSysExEvChunk::ReadBody(CENFReader& reader)
{
    CMidiChunk::ReadBody(reader);
    reader.ReadBlob(EditParams().data);
    // The test needs the bytes just read, so it follows the blob; a reader that is already corrupt
    // is not reported again.
    if (!reader.IsCorrupt() && !IsWellFormedSysEx(GetStatus(), GetData())) {
        qCWarning(lcScore) << "system-exclusive record" << GetId() << "holds no playable message of status"
                           << GetStatus();
        reader.SetCorrupt();
    }
}

void CSysExEvChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMidiChunk::WriteBody(writer, includedOnly);
    writer.WriteBlob(GetData().data(), static_cast<int>(GetData().size()));
}

} // namespace ov
