#pragma once

// The insertion and the deletion of a whole part (COpPartIns, COpPartDel),
// each the other's inverse. Both carry the part's index in the score and six
// ids: the part's, its first staff's, its first column's, that column's
// first measure's and the column's left and right barlines'. The ids sit in
// the path slots (part, system, staff, measure, chunk: left barline,
// sub-chunk: right barline) but the path is never resolved: both work on the
// score the document attaches.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

// The index and the six ids of one part insertion or deletion.
struct SPartIds {
    int index = 0;
    DWORD part = 0;
    DWORD staff = 0;
    DWORD system = 0;
    DWORD measure = 0;
    DWORD leftBarline = 0;
    DWORD rightBarline = 0;

    // The ids of a part in its score: its index, its id, staff 0, column 0,
    // column 0's measure of row 0 and the column's barlines (0 for what the
    // part lacks).
    static SPartIds FromPart(const CPart& part);
};

class COpPartIns final : public CScoreAtomOperation {
public:
    // The caller draws the six ids with COperationRecorder::NewId.
    explicit COpPartIns(const SPartIds& ids);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CScore::InsertPartAt with the index and ids; false without a score.
    bool Apply() override;

    SPartIds GetIds() const;

private:
    int m_index;
};

class COpPartDel final : public CScoreAtomOperation {
public:
    explicit COpPartDel(const SPartIds& ids);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CScore::RemovePartAt with the index; false without a score.
    bool Apply() override;

    SPartIds GetIds() const;

private:
    int m_index;
};

} // namespace ov
