#pragma once

// The atoms of the curved spans. Each addresses its span by the staff's
// path (part and staff) and the span's id on the chunk level, found in the
// staff's span list at every application; the inverse puts back what it
// replaced.
//
// COpArcChangePoint: one of the four points of a slur or tie. A later
// change of the same point of the same span that starts where this one
// ends merges into it, so a drag is one undo step.
// COpSlurExtendDurationValue: a slur's playback lengthening (percentage and
// on/off).

#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Score/Spans/Arcs/ArcChunkData.h"

namespace ov {

class CSlurChunkData;

class COpArcChangePoint final : public CScoreAtomOperation {
public:
    // The arc's present point becomes the old value.
    COpArcChangePoint(CArcChunkData& arc, int index, const SArcPoint& point);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // False when the staff holds no arc with the id.
    bool Apply() override;
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpArcChangePoint(int index, const SArcPoint& point, const SArcPoint& oldPoint);

    int m_index;
    SArcPoint m_point;
    SArcPoint m_oldPoint;
};

class COpSlurExtendDurationValue final : public CScoreAtomOperation {
public:
    // The slur's present percentage and state become the old pair.
    COpSlurExtendDurationValue(CSlurChunkData& slur, int percentage, bool on);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // False when the staff holds no slur with the id.
    bool Apply() override;

private:
    COpSlurExtendDurationValue(int percentage, bool on, int oldPercentage, bool oldOn);

    int m_percentage;
    bool m_on;
    int m_oldPercentage;
    bool m_oldOn;
};

} // namespace ov
