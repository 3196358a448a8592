#pragma once

// The undoable changes of time signatures. Each addresses the time
// signature by its part and the column it starts in (the time signature in
// force there); each keeps what it replaces, read from the live model when
// it is made, and its inverse puts that back.
//   COpTimeSignatureIns: a time signature with a given id starts in the
//   column (CTimeSignatureChunk::InsertDirect); inverse COpTimeSignatureDel.
//   COpTimeSignatureDel: the time signature starting in the column goes
//   (CTimeSignatureChunk::DeleteDirect); inverse COpTimeSignatureIns.
//   COpTimeSignatureChg: numerator, denominator and show-at-line-end.
//   COpHideTimeSignature: the hidden flag.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CSystem;
class CTimeSignatureChunk;

class COpTimeSignatureIns final : public CScoreAtomOperation {
public:
    COpTimeSignatureIns(CSystem& system, DWORD id);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpTimeSignatureDel;
    explicit COpTimeSignatureIns(DWORD id);

    DWORD m_id;
};

class COpTimeSignatureDel final : public CScoreAtomOperation {
public:
    // The signature must start in a column.
    explicit COpTimeSignatureDel(CTimeSignatureChunk& signature);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // False unless the column's time signature has the id and starts there.
    bool Apply() override;

private:
    friend class COpTimeSignatureIns;
    explicit COpTimeSignatureDel(DWORD id);

    DWORD m_id;
};

class COpTimeSignatureChg final : public CScoreAtomOperation {
public:
    COpTimeSignatureChg(CTimeSignatureChunk& signature, int numerator, int denominator, bool showAtLineEnd);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CTimeSignatureChunk::SetSignature; false for values it refuses.
    bool Apply() override;

private:
    struct Values {
        int numerator;
        int denominator;
        bool showAtLineEnd;
    };
    COpTimeSignatureChg(const Values& values, const Values& old);

    Values m_values;
    Values m_old;
};

class COpHideTimeSignature final : public CScoreAtomOperation {
public:
    COpHideTimeSignature(CTimeSignatureChunk& signature, bool hidden);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpHideTimeSignature(bool hidden, bool oldHidden);

    bool m_hidden;
    bool m_oldHidden;
};

} // namespace ov
