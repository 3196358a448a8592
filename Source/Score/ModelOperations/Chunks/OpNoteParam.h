#pragma once

// COpNoteParam: changes a numbered parameter of a note head (0 accidental,
// 1 position along the tie chain, 2 position of the head only, 3 velocity,
// 4 head shape; CNoteChunk::ApplyParam) or of a tablature note (3 velocity,
// 5 fret, 6 string; CTabulatureNoteChunk::SetParamRaw). The head is addressed by its
// measure, its vertical event, its stem and itself. A later change of the
// same parameter of the same head that starts where this one ends merges
// into it, so a drag is one step.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CNoteBaseChunk;
class CNoteChunk;
class CTabulatureNoteChunk;

class COpNoteParam final : public CScoreAtomOperation {
public:
    // The head's present value (GetParam) becomes the old value.
    COpNoteParam(CNoteChunk& note, int kind, int value);
    // A tablature note's parameter (3 velocity, 5 fret, 6 string).
    COpNoteParam(CTabulatureNoteChunk& note, int kind, int value);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // False when the head is not found.
    bool Apply() override;
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpNoteParam(int kind, int value, int oldValue);
    // The path: the note's measure, event, stem and the note.
    void CaptureNote(CNoteBaseChunk& note);

    int m_kind;
    int m_value;
    int m_oldValue;
};

} // namespace ov
