// The jump symbol's edits: copying onto another barline, hiding, deleting.

#include "Score/Chunks/JumpChunk.h"

#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kInsertJumpStep = 44083;
constexpr UINT kDeleteJumpStep = 44084;
constexpr UINT kJumpVisibilityStep = 44115;

} // namespace

void CJumpChunk::CopyTo(CBarlineChunk& target, COperationRecorder& recorder) const
{
    recorder.Begin(kInsertJumpStep);
    recorder.WarnUnrecorded("undoable jump symbol insertion");
    auto* copy = new CJumpChunk(recorder.NewId(), m_type);
    AttachToBarline(*copy, target);
    if (copy->GetBarline() == nullptr)
        delete copy;
    else
        SetHidden(*copy, recorder, IsHidden());
    recorder.End();
}

void CJumpChunk::SetHidden(CJumpChunk& jump, COperationRecorder& recorder, bool hidden)
{
    recorder.Begin(kJumpVisibilityStep);
    recorder.WarnUnrecorded("undoable jump symbol visibility");
    jump.SetHiddenState(hidden);
    recorder.End();
}

bool CJumpChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteJumpStep);
    recorder.WarnUnrecorded("undoable jump symbol deletion");
    Detach(true);
    recorder.End();
    return true;
}

} // namespace ov
