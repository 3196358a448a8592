#pragma once

// COpTextChangeData: the undoable change of a text chunk's or rehearsal
// mark's block (lines and style). It keeps the old block for its inverse
// and addresses the chunk by its measure's path and its id on the chunk
// level; applying goes through the chunk's SetTextDirect.

#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Score/PageLayout/Texts/TextData.h"

namespace ov {

class CTextChunk;

class COpTextChangeData final : public CScoreAtomOperation {
public:
    COpTextChangeData(CTextChunk& chunk, const CTextData& text);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpTextChangeData(const COpTextChangeData& inverted, const CTextData& text, const CTextData& old);

    CTextData m_text;
    CTextData m_old;
};

} // namespace ov
