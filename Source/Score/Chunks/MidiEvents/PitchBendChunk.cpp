/*
 * Keeps a bend value in parameter 1 of the common block and leaves time, voice, recording and
 * event refresh to the base class. The value is stored as given, with no conversion on insertion,
 * reading or writing.
 */
#include "Score/Chunks/MidiEvents/PitchBendChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

CPitchBendChunk::CPitchBendChunk(DWORD id) : CMidiChunk(MakeKind("bend"), id, 0) {}

CPitchBendChunk* CPitchBendChunk::Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time,
                                         int voice, int value)
{
    SMidiChunkParams params;
    params.kind = MakeKind("bend");
    params.time = time;
    params.voice = voice;
    params.param1 = value;
    return dynamic_cast<CPitchBendChunk*>(InsertMidiChunk(recorder, measure, id, 0, params));
}

void CPitchBendChunk::ReadBody(CENFReader& reader)
{
    CMidiChunk::ReadBody(reader);
    // Read after the base part, in the order WriteBody puts them.
    EditParams().param1 = ReadEnfI32(reader);
}

void CPitchBendChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMidiChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, GetParams().param1);
}

} // namespace ov
