/*
 * Undoable changes to one point of an arc and to a slur's extend-duration setting. The public
 * constructors record the old value and the path to the object; Apply finds the object again
 * through that path and writes the new value. An inverse is built by swapping old and new and
 * copying the path. Point changes can also merge, while the slur setting defines no merging here.
 */
#include "Score/ModelOperations/Chunks/ArcOperations.h"

#include "Score/Spans/Arcs/SlurChunkData.h"

namespace ov {

COpArcChangePoint::COpArcChangePoint(CArcChunkData& arc, int index, const SArcPoint& point)
    : m_index(index), m_point(point), m_oldPoint(arc.GetPoint(index))
{
    SetMergeKind(kMergeShapePoint);
    CaptureStaff(arc.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = arc.GetId();
}

COpArcChangePoint::COpArcChangePoint(int index, const SArcPoint& point, const SArcPoint& oldPoint)
    : m_index(index), m_point(point), m_oldPoint(oldPoint)
{
    SetMergeKind(kMergeShapePoint);
}

std::unique_ptr<CAtomOperation> COpArcChangePoint::CreateAtomInverse() const
{
    std::unique_ptr<COpArcChangePoint> inverse(new COpArcChangePoint(m_index, m_oldPoint, m_point));
    // The private constructor sets no path, so without this copy the inverse could not find its
    // arc.
    CopyPathInto(*inverse);
    return inverse;
}

bool COpArcChangePoint::Apply()
{
    // The cast gives null when the path leads to no arc, and Apply then reports failure without
    // changing anything.
    auto* arc = ResolveTargets() ? dynamic_cast<CArcChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    if (arc == nullptr || m_index < 0 || m_index >= CArcChunkData::kPointCount)
        return false;
    arc->SetArcPoint(m_index, m_point);
    return true;
}

bool COpArcChangePoint::CanMerge(const COperation& later) const
{
    const auto* change = dynamic_cast<const COpArcChangePoint*>(&later);
    // The later change must start where this one ends: A to B followed by B to C qualifies, A to B
    // followed by D to C does not.
    return change != nullptr && ContinuesOnSameTarget(later) && change->m_index == m_index
        && change->m_oldPoint == m_point;
}

void COpArcChangePoint::Merge(std::unique_ptr<COperation> later)
{
    if (const auto* change = dynamic_cast<const COpArcChangePoint*>(later.get()))
        m_point = change->m_point;
}

COpSlurExtendDurationValue::COpSlurExtendDurationValue(CSlurChunkData& slur, int percentage, bool on)
    : CScoreAtomOperation(0u),
      m_percentage(percentage),
      m_on(on),
      m_oldPercentage(slur.GetExtendDuration()),
      m_oldOn(!slur.IsExtendDurationOff())
{
    CaptureStaff(slur.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = slur.GetId();
}

COpSlurExtendDurationValue::COpSlurExtendDurationValue(int percentage, bool on, int oldPercentage, bool oldOn)
    : CScoreAtomOperation(0u), m_percentage(percentage), m_on(on), m_oldPercentage(oldPercentage), m_oldOn(oldOn)
{
}

std::unique_ptr<CAtomOperation> COpSlurExtendDurationValue::CreateAtomInverse() const
{
    std::unique_ptr<COpSlurExtendDurationValue> inverse(
        new COpSlurExtendDurationValue(m_oldPercentage, m_oldOn, m_percentage, m_on));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpSlurExtendDurationValue::Apply()
{
    auto* slur = ResolveTargets() ? dynamic_cast<CSlurChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    if (slur == nullptr)
        return false;
    slur->SetExtendDuration(m_percentage, m_on);
    return true;
}

} // namespace ov
