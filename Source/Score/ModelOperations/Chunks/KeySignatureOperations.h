#pragma once

// The undoable changes of key signatures: insertion (COpKeySignatureIns)
// and deletion (COpKeySignatureDel), each the other's inverse, the key
// (COpKeySignatureChg) and the hidden flag (COpHideKeySignature). A key
// signature is addressed by the path of the measure in which it starts and
// its id on the chunk level (the measure finds the key signature in force
// by id). After an insertion, a deletion or a change the staff relinks its
// key signatures, which recomputes every measure's pitch context.
//
// The direct forms make the change of each class's Apply; model setters
// call them when the recorder keeps no history.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CKeySignatureChunk;
class CMeasure;

// A key signature with the id and no accidentals starts in the measure;
// the staff relinks its key signatures. False when the measure already
// starts one or holds a chunk with the id.
bool InsertKeySignature(CMeasure& measure, DWORD id);
// Destroys the key signature (its measures forget it) and relinks the
// staff of its first measure.
bool DeleteKeySignature(CKeySignatureChunk& keySignature);
// CKeySignatureChunk::SetKey, then the staff of the first measure relinks.
bool ChangeKeySignature(CKeySignatureChunk& keySignature, int count, int kind, bool showAtLineEnd);

class COpKeySignatureDel;

class COpKeySignatureIns final : public CScoreAtomOperation {
public:
    COpKeySignatureIns(CMeasure& measure, DWORD id);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpKeySignatureDel;
    explicit COpKeySignatureIns(const COpKeySignatureDel& deletion);
};

class COpKeySignatureDel final : public CScoreAtomOperation {
public:
    explicit COpKeySignatureDel(CKeySignatureChunk& keySignature);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpKeySignatureIns;
    explicit COpKeySignatureDel(const COpKeySignatureIns& insertion);
};

class COpKeySignatureChg final : public CScoreAtomOperation {
public:
    COpKeySignatureChg(CKeySignatureChunk& keySignature, int count, int kind, bool showAtLineEnd);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    // An empty atom that CreateAtomInverse fills.
    COpKeySignatureChg();

    int m_newCount = 0;
    BYTE m_newKind = 0;
    int m_oldCount = 0;
    BYTE m_oldKind = 0;
    BYTE m_newShowAtLineEnd = 0;
    BYTE m_oldShowAtLineEnd = 0;
};

class COpHideKeySignature final : public CScoreAtomOperation {
public:
    COpHideKeySignature(CKeySignatureChunk& keySignature, bool hidden);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpHideKeySignature(BYTE newHidden, BYTE oldHidden);

    BYTE m_newHidden;
    BYTE m_oldHidden;
};

} // namespace ov
