#pragma once

// The undoable changes of note heads. Each addresses the head by the path
// of its measure, its vertical event on the chunk level, its stem on the
// sub-chunk level and the head on the sub-sub-chunk level.
//   COpNoteHeadChgStem: the head moves into another stem (named by a
//   second path, the stem's); its inverse moves it back.

#include "Score/Operations/ScoreAtomOperation.h"

namespace ov {

class CChunk;
class CStemChunk;

class COpNoteHeadChgStem final : public CScoreAtomOperation {
public:
    // The head, held by a stem, and the stem it moves into.
    COpNoteHeadChgStem(CChunk& note, CStemChunk& target);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // The head leaves its stem and joins the target; false when either is
    // missing or the target refuses the head.
    bool Apply() override;

private:
    COpNoteHeadChgStem() : CScoreAtomOperation(kMergeNone) {}

    // The target stem: its measure's path, its event and the stem.
    SScorePath m_target;
};

} // namespace ov
