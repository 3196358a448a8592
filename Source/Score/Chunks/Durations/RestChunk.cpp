/*
 * Places a rest in a vertical event, keeps its staff position and derives its extents and its
 * stored record. Creation and position changes each have two paths: with an undo history they run
 * as recorded operations, without one they act on the model directly. A position that is set goes
 * into the member and the event, if there is one, restacks. Width, top and bottom are worked out
 * from the duration code and the position at each call, so a change to either needs no further
 * update here.
 */
#include "Score/Chunks/Durations/RestChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/StaffPositionCode.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreLogging.h"

#include <QLoggingCategory>

#include <memory>

namespace ov {

namespace {

// One staff step in a vertical code (8 fraction bits).
constexpr int kRestStep = 0x100;

} // namespace

CRestChunk::CRestChunk(DWORD id, int durationCode, int dots) : CDurationChunk(MakeKind("rest"), id, durationCode, dots)
{
}

CRestChunk* CRestChunk::Insert(COperationRecorder& recorder, CVerticalEventChunk& event, int slot, int durationCode)
{
    // The id is drawn before the paths part, because both take it and the last line finds the new
    // rest by it.
    const DWORD id = recorder.NewId();
    if (recorder.HasUndoHistory()) {
        if (!recorder.Perform(std::make_unique<COpStemIns>(event, slot, MakeKind("rest"), durationCode, id)))
            return nullptr;
    } else if (CreateDurationChunk(event, slot, MakeKind("rest"), durationCode, id) == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CRestChunk*>(event.FindChild(id));
}

void CRestChunk::SetStaffPosition(int position)
{
    m_position = position;
    if (CVerticalEventChunk* event = GetVerticalEvent())
        event->Restack();
}

void CRestChunk::SetStaffPositionRecorded(COperationRecorder& recorder, int position)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpRestBasePitch>(*this, position); },
        [&] { SetStaffPosition(position); });
}

int CRestChunk::GetWidth() const
{
    switch (GetDurationCode()) {
    case 2:
    case 3:
        return 8;
    case 4:
    case 5:
    case 6:
        return 4;
    case 1:
    case 7:
    case 8:
    case 9:
        return 6;
    default:
        return 2;
    }
}

bool CRestChunk::IsSounding() const
{
    return false;
}

bool CRestChunk::SetBeam(CBeamChunkData* /*beam*/)
{
    return false;
}

int CRestChunk::GetTop() const
{
    const int code = GetDurationCode();
    int steps = 2;
    if (code == 4)
        steps = 3;
    else if (code >= 7)
        steps = 4;
    // Both terms have 8 fraction bits: a quarter rest at 0x88004 gives 0x8800400 + 0x300 =
    // 0x8800700.
    return (m_position << 8) + steps * kRestStep;
}

int CRestChunk::GetBottom() const
{
    const int code = GetDurationCode();
    int steps = 2;
    if (code == 2 || code == 3)
        steps = 0;
    else if (code >= 6 && code <= 8)
        steps = 3;
    else if (code == 9)
        steps = 5;
    return (m_position << 8) - steps * kRestStep;
}

int CRestChunk::GetRightExtent() const
{
    return GetColumnOffset() + GetWidth();
}

void CRestChunk::MoveVertically(COperationRecorder& recorder, int steps)
{
    SetStaffPositionRecorded(recorder, m_position + steps);
}

void CRestChunk::ReadBody(CENFReader& reader)
{
    CDurationChunk::ReadBody(reader);
    // The position follows the base body here and in WriteBody; the two must change together. A
    // value that fails the check stays in the member, and only the reader is marked.
    m_position = ReadEnfI32(reader);
    if (!IsStaffPositionCode(m_position)) {
        qCWarning(lcScore) << "rest" << GetId() << "stands at position" << Qt::hex << m_position;
        reader.SetCorrupt();
    }
}

void CRestChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CDurationChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, m_position);
}

} // namespace ov
