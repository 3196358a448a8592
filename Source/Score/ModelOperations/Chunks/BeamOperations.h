#pragma once

// COpBeamPitchEx: the start or end height of a beam (CBeamChunkData),
// addressed by its staff's path and its id on the chunk level. Mergeable
// (kind 6): a later change of the same end of the same beam that starts
// where this one ends continues it, so a drag is one undo step.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CBeamChunkData;

class COpBeamPitchEx final : public CScoreAtomOperation {
public:
    // kind 1 the start height, 0 the end height.
    COpBeamPitchEx(CBeamChunkData& beam, int kind, int height);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CBeamChunkData::SetBeamHeight; false when the beam is not found.
    bool Apply() override;
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpBeamPitchEx(int kind, int height, int oldHeight);

    int m_kind;
    int m_height;
    int m_oldHeight;
};

} // namespace ov
