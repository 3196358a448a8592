/*
 * Sets the grace kind of a vertical event as an undoable step.
 */
#include "Score/ModelOperations/Chunks/OpVeGrace.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"

namespace ov {

COpVeGrace::COpVeGrace(CVerticalEventChunk& event, int kind)
    : CScoreAtomOperation(0u), m_old(event.GetGraceKind()), m_new(kind)
{
    SetChunkDepth(1);
    CaptureMeasurePath(event.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &event);
}

// Takes the path from the operation being inverted and the values from the arguments, old kind
// first.
COpVeGrace::COpVeGrace(const COpVeGrace& inverted, int oldKind, int newKind)
    : CScoreAtomOperation(0u), m_old(oldKind), m_new(newKind)
{
    inverted.CopyPathInto(*this);
}

// What was new becomes old: a change from 0 to 2 gives an inverse from 2 to 0.
std::unique_ptr<CAtomOperation> COpVeGrace::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpVeGrace(*this, m_new, m_old));
}

bool COpVeGrace::Apply()
{
    if (!ResolveTargets())
        return false;
    // Another class of chunk under this id gives null, and Apply fails without a change.
    auto* event = dynamic_cast<CVerticalEventChunk*>(GetPath().GetChunk(SScorePath::kChunk));
    if (event == nullptr)
        return false;
    event->SetGraceKind(m_new);
    return true;
}

} // namespace ov
