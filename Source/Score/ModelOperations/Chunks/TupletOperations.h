#pragma once

// The undoable changes of a tuplet. Each addresses the tuplet by its staff's
// path (part and staff) and its id on the chunk level, found in the staff's
// span list at every application; each inverse puts back the value it
// replaced.
//   COpTupletSetData: the ratio numbers and the text.
//   COpTupletParam: the bracket height of one end.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CTupletChunkData;

class COpTupletSetData final : public CScoreAtomOperation {
public:
    COpTupletSetData(CTupletChunkData& tuplet, int first, int second, const CString& text);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // False when the path does not resolve, the staff holds no tuplet with
    // the id or the numbers are refused (below 1).
    bool Apply() override;

private:
    COpTupletSetData(int first, int second, const CString& text, int oldFirst, int oldSecond, const CString& oldText);

    int m_first;
    int m_second;
    CString m_text;
    int m_oldFirst;
    int m_oldSecond;
    CString m_oldText;
};

class COpTupletParam final : public CScoreAtomOperation {
public:
    // End 0 the start height, 1 the end height.
    COpTupletParam(CTupletChunkData& tuplet, int end, int height);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CTupletChunkData::SetBracketHeight; false when the tuplet is gone or
    // the end is neither 0 nor 1.
    bool Apply() override;

private:
    COpTupletParam(int end, int height, int oldHeight);

    int m_end;
    int m_height;
    int m_oldHeight;
};

} // namespace ov
