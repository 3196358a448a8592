/*
 * Stores a channel-pressure value in the parameter block shared by MIDI chunks. Insert and
 * SetPressure go through the recorder, while reading writes straight into the block.
 */
#include "Score/Chunks/MidiEvents/ChanPressureChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

CChanPressureChunk::CChanPressureChunk(DWORD id) : CMidiChunk(MakeKind("chpr"), id, 0) {}

CChanPressureChunk::CChanPressureChunk(DWORD kind, DWORD id) : CMidiChunk(kind, id, 0) {}

CChanPressureChunk* CChanPressureChunk::Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time,
                                               int voice, int pressure)
{
    SMidiChunkParams params;
    params.kind = MakeKind("chpr");
    params.time = time;
    params.voice = voice;
    params.param2 = pressure;
    // The cast gives null both when nothing was inserted and when the chunk is of another class.
    return dynamic_cast<CChanPressureChunk*>(InsertMidiChunk(recorder, measure, id, 0, params));
}

void CChanPressureChunk::SetPressure(COperationRecorder& recorder, int pressure)
{
    if (pressure == GetPressure())
        return;
    // Works on a copy of the whole block, so the other parameters stay as they are when it is
    // applied.
    SMidiChunkParams block = GetParams();
    block.param2 = pressure;
    ApplyParams(recorder, block);
}

void CChanPressureChunk::ReadBody(CENFReader& reader)
{
    CMidiChunk::ReadBody(reader);
    // The base body comes first in the record, as in WriteBody.
    EditParams().param2 = ReadEnfI32(reader);
}

void CChanPressureChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMidiChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, GetParams().param2);
}

} // namespace ov
