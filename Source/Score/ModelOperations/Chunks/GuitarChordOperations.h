#pragma once

// The undoable changes of chord symbols: insertion of an empty one
// (COpGuitarChordChunkIns) and deletion (COpGuitarChordChunkDel), each the
// other's inverse, and the record with its display mode byte
// (COpGuitarChordChunkChange, keeping the old pair). A chord symbol is
// addressed by its measure's path and its id on the chunk level.

#include "Score/Chunks/Marks/GuitarChordChunk.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CMeasure;

// An empty chord symbol with the id at the position of the measure; false
// when the measure already holds a chunk with the id.
bool InsertGuitarChord(CMeasure& measure, int position, DWORD id);
// Detaches and destroys the chord symbol.
bool DeleteGuitarChord(CGuitarChordChunk& chord);

class COpGuitarChordChunkDel;

class COpGuitarChordChunkIns final : public CScoreAtomOperation {
public:
    COpGuitarChordChunkIns(CMeasure& measure, DWORD id, int position);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpGuitarChordChunkDel;
    explicit COpGuitarChordChunkIns(const COpGuitarChordChunkDel& deletion);

    int m_position;
};

class COpGuitarChordChunkDel final : public CScoreAtomOperation {
public:
    explicit COpGuitarChordChunkDel(CGuitarChordChunk& chord);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpGuitarChordChunkIns;
    explicit COpGuitarChordChunkDel(const COpGuitarChordChunkIns& insertion);

    int m_position;
};

class COpGuitarChordChunkChange final : public CScoreAtomOperation {
public:
    COpGuitarChordChunkChange(CGuitarChordChunk& chord, const CGuitarChordChunk::ChordRecord& record,
                              int displayModeByte);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpGuitarChordChunkChange(const CGuitarChordChunk::ChordRecord& record,
                              const CGuitarChordChunk::ChordRecord& oldRecord, int mode, int oldMode);

    CGuitarChordChunk::ChordRecord m_record;
    CGuitarChordChunk::ChordRecord m_oldRecord;
    int m_mode;
    int m_oldMode;
};

} // namespace ov
