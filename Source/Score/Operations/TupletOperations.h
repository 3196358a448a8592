#pragma once

// COpTupletSetData: the ratio numbers and the text of a tuplet. The tuplet
// is addressed by its staff's path (part and staff) and its id on the chunk
// level, found in the staff's span list at every application; the inverse
// puts the ratio and text it replaced back.

#include "Mac/MacMFC/String.h"
#include "Score/Operations/ScoreAtomOperation.h"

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

} // namespace ov
