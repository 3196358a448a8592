/*
 * Shows or hides one measure chunk as an undoable step, holding the wanted and the former state as
 * 0 or 1.
 */
#include "Score/ModelOperations/Chunks/OpHideChunk.h"

#include "Score/Chunks/MeasureChunk.h"

namespace ov {

// The former state is read from the chunk now, so the operation must be built before the chunk is
// changed.
COpHideChunk::COpHideChunk(CMeasureChunk& chunk, bool hidden)
    : CScoreAtomOperation(0u), m_newHidden(hidden ? 1 : 0), m_oldHidden(chunk.IsHidden() ? 1 : 0)
{
    SetChunkDepth(1);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
}

COpHideChunk::COpHideChunk(BYTE newHidden, BYTE oldHidden)
    : CScoreAtomOperation(0u), m_newHidden(newHidden), m_oldHidden(oldHidden)
{
}

// Undoing a request that changed nothing, such as 1 to 1, leaves the chunk hidden.
std::unique_ptr<CAtomOperation> COpHideChunk::CreateAtomInverse() const
{
    std::unique_ptr<COpHideChunk> inverse(new COpHideChunk(m_oldHidden, m_newHidden));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpHideChunk::Apply()
{
    if (!ResolveTargets())
        return false;
    CChunk* chunk = GetPath().GetChunk(SScorePath::kChunk);
    if (chunk == nullptr)
        return false;
    chunk->SetHiddenState(m_newHidden != 0);
    return true;
}

} // namespace ov
