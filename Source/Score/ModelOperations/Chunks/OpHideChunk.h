#pragma once

// COpHideChunk: shows or hides a chunk of a measure (addressed by the
// measure's path and its id on the chunk level). The inverse puts the flag
// it had back.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CMeasureChunk;

class COpHideChunk final : public CScoreAtomOperation {
public:
    COpHideChunk(CMeasureChunk& chunk, bool hidden);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Stores the flag (CChunk::SetHiddenState); false when the chunk is not
    // found.
    bool Apply() override;

private:
    COpHideChunk(BYTE newHidden, BYTE oldHidden);

    BYTE m_newHidden;
    BYTE m_oldHidden;
};

} // namespace ov
