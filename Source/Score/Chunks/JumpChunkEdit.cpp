// The jump symbol's edits: copying onto another barline, hiding, deleting.

#include "Score/Chunks/JumpChunk.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kInsertJumpStep = 44083;
constexpr UINT kDeleteJumpStep = 44084;
constexpr UINT kJumpVisibilityStep = 44115;

// The jump symbols still change directly with an undo history; they are
// not undoable until their operations exist.
void WarnIfJumpEditRecorded(const COperationRecorder& recorder, const char* edit)
{
    if (recorder.HasUndoHistory())
        NotImplementedWarn(edit, __FILE__, __LINE__);
}

} // namespace

void CJumpChunk::CopyTo(CBarlineChunk& target, COperationRecorder& recorder) const
{
    recorder.Begin(kInsertJumpStep);
    WarnIfJumpEditRecorded(recorder, "undoable jump symbol insertion");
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
    WarnIfJumpEditRecorded(recorder, "undoable jump symbol visibility");
    jump.SetHiddenState(hidden);
    recorder.End();
}

bool CJumpChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteJumpStep);
    WarnIfJumpEditRecorded(recorder, "undoable jump symbol deletion");
    Detach(true);
    recorder.End();
    return true;
}

} // namespace ov
