#pragma once

// The undoable changes of the chunks a measure holds. Each addresses its
// chunk by the measure's path and the chunk's id on the chunk level.
//   COpMeasureChunkIns / COpMeasureChunkDel: a chunk of a kind is created in
//   / deleted from a measure; each is the other's inverse.
//   COpSimpleMeasureChunkIns / COpSimpleMeasureChunkDel: the same for a
//   single symbol (breath mark, dynamic symbol, expression, pedal mark,
//   tempo word), whose type travels as the extra value so that undoing a
//   deletion recreates the symbol of the same kind and type.
//   COpMeasureChunkMove: the chunk's position (drags merge, kind 1).
//   COpMeasureChunkChangeMeasure: the chunk moves into another measure
//   (named by a second path).
//   COpMeasureChunkSimplePosPitch: a single symbol's vertical position
//   (drags merge, kind 5).
//   COpMeasureChunkSetUncommonName: the chunk's own text in place of its
//   default one (an empty text gives the default back).

#include "Mac/MacMFC/Collections/String.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CMeasure;
class CMeasureChunk;
class CMeasureSimplePosChunk;
class CSimpleMeasureChunk;

// Creates a chunk of the kind under the id at the position and attaches it
// to the measure; false (nothing created) for a kind that cannot be created
// this way. The extra value names the event type of the MIDI event kinds and
// the symbol type of the single-symbol kinds.
bool CreateMeasureChunk(DWORD kind, DWORD id, CMeasure& measure, int position, DWORD extra);
// Whether CreateMeasureChunk can create chunks of the kind.
bool CanCreateMeasureChunk(DWORD kind);
// Sets the chunk's position, re-sorts its measure's chunks and recomputes
// the measure's pitch context and timing; always true.
bool SetChunkPosition(CMeasureChunk& chunk, int position);

class COpMeasureChunkIns : public CScoreAtomOperation {
public:
    COpMeasureChunkIns(CMeasure& measure, DWORD kind, int position, DWORD id, DWORD extra);
    // The ids of part, system, staff, measure and the new chunk.
    COpMeasureChunkIns(const SScorePath& ids, DWORD kind, int position, DWORD extra);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    int m_position;
    DWORD m_kind;
    DWORD m_extra;
};

class COpMeasureChunkDel : public CScoreAtomOperation {
public:
    // Keeps kind, position and id only: undo recreates a chunk with default
    // contents.
    explicit COpMeasureChunkDel(CMeasureChunk& chunk);
    COpMeasureChunkDel(const SScorePath& ids, DWORD kind, int position, DWORD extra);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Detaches and destroys the chunk; false when no chunk of the kind
    // stands under the id.
    bool Apply() override;

protected:
    COpMeasureChunkDel(CMeasureChunk& chunk, DWORD extra);

private:
    int m_position;
    DWORD m_kind;
    DWORD m_extra;
};

class COpSimpleMeasureChunkIns final : public COpMeasureChunkIns {
public:
    COpSimpleMeasureChunkIns(CMeasure& measure, DWORD kind, int type, DWORD id, int position)
        : COpMeasureChunkIns(measure, kind, position, id, static_cast<DWORD>(type))
    {
    }
};

class COpSimpleMeasureChunkDel final : public COpMeasureChunkDel {
public:
    explicit COpSimpleMeasureChunkDel(CSimpleMeasureChunk& chunk);
};

class COpMeasureChunkMove final : public CScoreAtomOperation {
public:
    COpMeasureChunkMove(CMeasureChunk& chunk, int position);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;
    // A later move of the same chunk that starts where this one ends.
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpMeasureChunkMove(int oldPosition, int position);

    int m_oldPosition;
    int m_position;
};

class COpMeasureChunkChangeMeasure final : public CScoreAtomOperation {
public:
    COpMeasureChunkChangeMeasure(CMeasureChunk& chunk, CMeasure& measure);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMeasureChunkChangeMeasure() : CScoreAtomOperation(0u) {}

    // The new measure's path.
    SScorePath m_target;
};

class COpMeasureChunkSimplePosPitch final : public CScoreAtomOperation {
public:
    COpMeasureChunkSimplePosPitch(CMeasureSimplePosChunk& chunk, int pitch);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpMeasureChunkSimplePosPitch(int pitch, int oldPitch);

    int m_pitch;
    int m_oldPitch;
};

class COpMeasureChunkSetUncommonName final : public CScoreAtomOperation {
public:
    // The chunk's present text becomes the old name.
    COpMeasureChunkSetUncommonName(CMeasureChunk& chunk, const CString& name);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // False when the chunk is not found.
    bool Apply() override;

private:
    COpMeasureChunkSetUncommonName(const CString& name, const CString& oldName);

    CString m_name;
    CString m_oldName;
};

} // namespace ov
