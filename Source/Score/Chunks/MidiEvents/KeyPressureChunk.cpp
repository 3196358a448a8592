/*
 * Extends the channel-pressure chunk with a key, kept in parameter 1 beside the pressure in
 * parameter 2. Insertion and key changes pass a whole block to the base functions, and the key
 * follows the parent's part of the record.
 */
#include "Score/Chunks/MidiEvents/KeyPressureChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

CKeyPressureChunk::CKeyPressureChunk(DWORD id) : CChanPressureChunk(MakeKind("kepr"), id) {}

CKeyPressureChunk* CKeyPressureChunk::Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time,
                                             int voice, int pressure, int key)
{
    SMidiChunkParams params;
    params.kind = MakeKind("kepr");
    params.time = time;
    params.voice = voice;
    // The argument order is pressure then key, the block order the reverse: pressure 90 on key 60
    // gives param1 60 and param2 90.
    params.param1 = key;
    params.param2 = pressure;
    return dynamic_cast<CKeyPressureChunk*>(InsertMidiChunk(recorder, measure, id, 0, params));
}

void CKeyPressureChunk::SetKey(COperationRecorder& recorder, int key)
{
    if (key == GetKey())
        return;
    SMidiChunkParams block = GetParams();
    block.param1 = key;
    ApplyParams(recorder, block);
}

void CKeyPressureChunk::ReadBody(CENFReader& reader)
{
    CChanPressureChunk::ReadBody(reader);
    // The key comes after everything the parent reads, matching WriteBody.
    EditParams().param1 = ReadEnfI32(reader);
}

void CKeyPressureChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CChanPressureChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, GetParams().param1);
}

} // namespace ov
