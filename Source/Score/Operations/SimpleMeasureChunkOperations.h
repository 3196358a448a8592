#pragma once

// The undoable insertion and deletion of single symbols (breath marks,
// dynamic symbols, expressions, pedal marks, tempo words): a symbol of a
// kind and type is created in / deleted from a measure under its id; each
// is the other's inverse. The deletion keeps kind, type, position and id
// only: whatever else the symbol held is recorded back before it goes.

#include "Score/Operations/ScoreAtomOperation.h"

namespace ov {

class CMeasure;
class CSimpleMeasureChunk;

class COpSimpleMeasureChunkIns final : public CScoreAtomOperation {
public:
    COpSimpleMeasureChunkIns(CMeasure& measure, DWORD kind, int type, DWORD id, int position);
    // The ids of part, system, staff, measure and the new symbol.
    COpSimpleMeasureChunkIns(const SScorePath& ids, DWORD kind, int type, int position);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Creates the symbol (CMeasure::InsertSimpleChunkNow); false when the
    // id already stands in the measure or the kind makes no single symbol.
    bool Apply() override;

private:
    DWORD m_kind;
    int m_type;
    int m_position;
};

class COpSimpleMeasureChunkDel final : public CScoreAtomOperation {
public:
    explicit COpSimpleMeasureChunkDel(CSimpleMeasureChunk& chunk);
    COpSimpleMeasureChunkDel(const SScorePath& ids, DWORD kind, int type, int position);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Detaches and destroys the symbol; false when it is not found.
    bool Apply() override;

private:
    DWORD m_kind;
    int m_type;
    int m_position;
};

} // namespace ov
