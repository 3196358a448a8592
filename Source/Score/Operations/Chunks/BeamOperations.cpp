/*
 * Undoable change of the height at one end of a beam, which absorbs a directly following change to
 * the same end so that both undo as one step.
 */
#include "Score/ModelOperations/Chunks/BeamOperations.h"

#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"

namespace ov {

COpBeamPitchEx::COpBeamPitchEx(CBeamChunkData& beam, int kind, int height)
    : CScoreAtomOperation(0u),
      m_kind(kind),
      m_height(height),
      m_oldHeight(kind == CBeamChunkData::kStartHeight ? beam.GetStartHeight() : beam.GetEndHeight())
{
    SetMergeKind(kMergeShapePoint);
    CaptureStaff(beam.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = beam.GetId();
}

// Builds the inverse; the path is missing until CreateAtomInverse copies it in.
COpBeamPitchEx::COpBeamPitchEx(int kind, int height, int oldHeight)
    : CScoreAtomOperation(0u), m_kind(kind), m_height(height), m_oldHeight(oldHeight)
{
    SetMergeKind(kMergeShapePoint);
}

std::unique_ptr<CAtomOperation> COpBeamPitchEx::CreateAtomInverse() const
{
    std::unique_ptr<COpBeamPitchEx> inverse(new COpBeamPitchEx(m_kind, m_oldHeight, m_height));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpBeamPitchEx::Apply()
{
    auto* beam = ResolveTargets() ? dynamic_cast<CBeamChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    if (beam == nullptr)
        return false;
    beam->SetBeamHeight(m_kind, m_height);
    return true;
}

bool COpBeamPitchEx::CanMerge(const COperation& later) const
{
    const auto* change = dynamic_cast<const COpBeamPitchEx*>(&later);
    // The changes must chain: 0 to 4 followed by 4 to 6 merges, but 0 to 4 followed by 5 to 6 does
    // not.
    return change != nullptr && ContinuesOnSameTarget(later) && change->m_kind == m_kind
        && change->m_oldHeight == m_height;
}

void COpBeamPitchEx::Merge(std::unique_ptr<COperation> later)
{
    // m_oldHeight stays, so 0 to 4 merged with 4 to 6 becomes 0 to 6 and undoes to 0.
    if (const auto* change = dynamic_cast<const COpBeamPitchEx*>(later.get()))
        m_height = change->m_height;
}

} // namespace ov
