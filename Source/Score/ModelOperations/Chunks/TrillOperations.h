#pragma once

// The undoable changes of a trill. Each addresses the trill by its staff's
// path (part and staff) and its id on the chunk level, found in the staff's
// span list at every application; each inverse puts back the value it
// replaced.
//   COpTrillChangeValue: the stored value word (trill notes per quarter in
//   bits 0 to 5).
//   COpTrillChangeAccdt: the accidental of the upper note.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CTrillChunkData;

class COpTrillChangeValue final : public CScoreAtomOperation {
public:
    COpTrillChangeValue(CTrillChunkData& trill, int value);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CTrillChunkData::SetTrillValue; false when the trill is gone.
    bool Apply() override;

private:
    COpTrillChangeValue(int value, int oldValue);

    int m_value;
    int m_oldValue;
};

class COpTrillChangeAccdt final : public CScoreAtomOperation {
public:
    COpTrillChangeAccdt(CTrillChunkData& trill, int accidental);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CTrillChunkData::SetAccidentalDirect; false when the trill is gone.
    bool Apply() override;

private:
    COpTrillChangeAccdt(int accidental, int oldAccidental);

    int m_accidental;
    int m_oldAccidental;
};

} // namespace ov
