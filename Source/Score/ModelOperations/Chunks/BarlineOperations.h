#pragma once

// The undoable changes of a barline. Each addresses the barline by its
// part and its id on the chunk level (found among the part's barlines),
// keeps the value it replaces, read from the barline when it is made, and
// its inverse puts that value back.
//   COpBarlineParam: one numbered parameter (0 type, 1 hidden, 2 layout
//   break, 3 play count); another number fails.
//   COpBarlineAltRepeatEnd / COpBarlineAltRepeatNum: the alternative
//   ending's end flag and its endings; the part renumbers its bars after
//   each.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CBarlineChunk;

// The change of COpBarlineParam, for a recorder that keeps no history;
// false for a number outside 0-3.
bool SetBarlineParam(CBarlineChunk& barline, int number, int value);
// The changes of COpBarlineAltRepeatEnd and COpBarlineAltRepeatNum: the
// ending end flag or the endings (bit k - 1 for ending k), then the part
// renumbers its bars.
void SetBarlineEndingEnd(CBarlineChunk& barline, bool endingEnd);
void SetBarlineEndingPasses(CBarlineChunk& barline, DWORD passes);

// What the barline classes share: the barline's path and its lookup.
class CBarlineAtom : public CScoreAtomOperation {
protected:
    using CScoreAtomOperation::CScoreAtomOperation;
    void CaptureBarline(CBarlineChunk& barline);
    // The barline of the resolved path; none when the path does not
    // resolve or the part holds no barline with the id.
    CBarlineChunk* ResolveBarline();
};

class COpBarlineParam final : public CBarlineAtom {
public:
    COpBarlineParam(CBarlineChunk& barline, int number, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpBarlineParam(int oldValue, int value, int number);

    int m_oldValue;
    int m_value;
    int m_number;
};

class COpBarlineAltRepeatEnd final : public CBarlineAtom {
public:
    COpBarlineAltRepeatEnd(CBarlineChunk& barline, bool endingEnd);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpBarlineAltRepeatEnd(BYTE endingEnd, BYTE oldEndingEnd);

    BYTE m_endingEnd;
    BYTE m_oldEndingEnd;
};

class COpBarlineAltRepeatNum final : public CBarlineAtom {
public:
    // passes: bit k - 1 for ending k.
    COpBarlineAltRepeatNum(CBarlineChunk& barline, DWORD passes);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpBarlineAltRepeatNum(DWORD passes, DWORD oldPasses);

    DWORD m_passes;
    DWORD m_oldPasses;
};

} // namespace ov
