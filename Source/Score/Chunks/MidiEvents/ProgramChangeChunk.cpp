/*
 * Adds a visible marker to a program change, whose number sits in parameter 1. The voice selects
 * the marker's staff step, which Draw and RegisterBoxes both take from GetMarkerStep, so the drawn
 * mark and its box stay together. Unlike the base, a chunk inserted here stands at the position of
 * its time, which gives the marker its place in the measure.
 */
#include "Score/Chunks/MidiEvents/ProgramChangeChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"

namespace ov {

namespace {

constexpr DWORD kProgramDeleteMode = 0x40;
constexpr DWORD kProgramSelectMode = 0x100;
constexpr DWORD kProgramPropertiesMode = 0x100000;
constexpr DWORD kProgramSelectedFlag = 1;
constexpr int kProgramOwnStaff = 0x8000000;
constexpr int kProgramStepShift = 8;
constexpr int kProgramBoxSteps = 2;

// The position code of a staff step of the chunk's own staff.
int ProgramStepCode(int step)
{
    // The step sits above the low 8 bits and below the own-staff bit: step 0x800C gives 0x8800C00.
    return kProgramOwnStaff | (step << kProgramStepShift);
}

} // namespace

CProgramChangeChunk::CProgramChangeChunk(DWORD id) : CMidiChunk(MakeKind("pchg"), id, 0) {}

CProgramChangeChunk* CProgramChangeChunk::Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time,
                                                 int voice, int program)
{
    SMidiChunkParams params;
    params.kind = MakeKind("pchg");
    params.time = time;
    params.voice = voice;
    params.param1 = program;
    return dynamic_cast<CProgramChangeChunk*>(
        InsertMidiChunk(recorder, measure, id, measure.TicksToPosition(time), params));
}

void CProgramChangeChunk::SetProgram(COperationRecorder& recorder, int program)
{
    // Only the low byte counts: with program 5 set, a request for 261 (0x105) changes nothing.
    if ((program & 0xFF) == GetProgram())
        return;
    SMidiChunkParams block = GetParams();
    block.param1 = program;
    ApplyParams(recorder, block);
}

int CProgramChangeChunk::GetMarkerStep() const
{
    // Voices 0 and 1, and also -1, put the marker above the staff.
    return GetVoice() == 2 || GetVoice() == 3 ? kStepBelow : kStepAbove;
}

void CProgramChangeChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr || dc.IsPrinting())
        return;
    if (IsSelected())
        stateFlags |= kProgramSelectedFlag;
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    dc.DrawProgramChangeAt(box->GetAnchor(), ProgramStepCode(GetMarkerStep()));
    dc.EndDraw(1);
}

void CProgramChangeChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    const int x = xOffset + GetX();
    // One step above the marker, so the two-step box is centred on it: for step 0x800C it runs
    // from 0x800B to 0x800D.
    const int top = GetMarkerStep() + 1;
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, x - width / 2, ProgramStepCode(top - kProgramBoxSteps), x + width / 2,
                              ProgramStepCode(top), x);
    // The row keeps the index of the record in the pool, not the record itself.
    rowBoxes.push_back(index);
}

bool CProgramChangeChunk::MatchesTool(DWORD toolFlags, UINT command, int /*mode*/) const
{
    // Deleting needs no command or this chunk's own; with another command the result rests on the
    // select and properties bits below.
    if ((toolFlags & kProgramDeleteMode) != 0 && (command == 0 || command == kCommandId))
        return true;
    return (toolFlags & (kProgramSelectMode | kProgramPropertiesMode)) != 0;
}

UINT CProgramChangeChunk::GetCommandId() const
{
    return kCommandId;
}

void CProgramChangeChunk::ReadBody(CENFReader& reader)
{
    CMidiChunk::ReadBody(reader);
    // One byte in the record, unlike the 32-bit parameters of controller and bend chunks.
    EditParams().param1 = ReadEnfU8(reader);
}

void CProgramChangeChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMidiChunk::WriteBody(writer, includedOnly);
    WriteEnfU8(writer, GetParams().param1);
}

int CProgramChangeChunk::PositionOfTime(const CMeasure& measure, int time) const
{
    // Overrides the base's fixed 0, so that InsertLike places a pasted copy where its time falls.
    return measure.TicksToPosition(time);
}

} // namespace ov
