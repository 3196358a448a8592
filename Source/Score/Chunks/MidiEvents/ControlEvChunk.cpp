/*
 * Adapts a MIDI chunk's parameter block to the controller-message interface: one message, so the
 * index arguments are ignored and the getters read straight from the block. Insert builds a whole
 * block and hands it to InsertMidiChunk; edits from a MIDI view go through ApplyParams or the base
 * MoveToTime, so both end in the same recorded block change. The file record is the base record
 * followed by the two parameters.
 */
#include "Score/Chunks/MidiEvents/ControlEvChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

CControlEvChunk::CControlEvChunk(DWORD id) : CMidiChunk(MakeKind("ctrl"), id, 0) {}

CControlEvChunk* CControlEvChunk::Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time,
                                         int voice, int controller, int value)
{
    SMidiChunkParams params;
    params.kind = MakeKind("ctrl");
    params.time = time;
    params.voice = voice;
    params.param1 = controller;
    params.param2 = value;
    return dynamic_cast<CControlEvChunk*>(InsertMidiChunk(recorder, measure, id, 0, params));
}

int CControlEvChunk::GetMessageCount() const
{
    return 1;
}

int CControlEvChunk::GetMessageVoice(int /*index*/) const
{
    return GetParams().voice;
}

int CControlEvChunk::GetController(int /*index*/) const
{
    return GetParams().param1;
}

int CControlEvChunk::GetValue(int /*index*/) const
{
    return GetParams().param2;
}

void CControlEvChunk::SetValue(COperationRecorder& recorder, int /*index*/, int value)
{
    // An unchanged value ends here, so no empty step reaches the recorder.
    if (value == GetParams().param2)
        return;
    // The block is copied because ApplyParams takes whole blocks; time, voice and controller
    // number must travel along unchanged.
    SMidiChunkParams block = GetParams();
    block.param2 = value;
    ApplyParams(recorder, block);
}

int CControlEvChunk::GetTicks(int /*index*/) const
{
    return GetParams().time;
}

void CControlEvChunk::MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int /*index*/, int time)
{
    CMidiChunk::MoveToTime(recorder, midiSystem, time);
}

void CControlEvChunk::ReadBody(CENFReader& reader)
{
    CMidiChunk::ReadBody(reader);
    // Number first, then value: WriteBody uses the same order, and swapping one side alone would
    // exchange the two on loading.
    EditParams().param1 = ReadEnfI32(reader);
    EditParams().param2 = ReadEnfI32(reader);
}

void CControlEvChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMidiChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, GetParams().param1);
    WriteEnfI32(writer, GetParams().param2);
}

} // namespace ov
