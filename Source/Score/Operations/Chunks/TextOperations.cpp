/*
 * Replaces the text of a text chunk as an invertible step that holds both the new and the old
 * text, and finds the chunk again through its stored path when it is applied.
 */
#include "Score/ModelOperations/Chunks/TextOperations.h"

#include "Score/Chunks/Marks/TextChunk.h"

namespace ov {

COpTextChangeData::COpTextChangeData(CTextChunk& chunk, const CTextData& text)
    : CScoreAtomOperation(0u), m_text(text), m_old(chunk.GetText())
{
    SetChunkDepth(1);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
}

COpTextChangeData::COpTextChangeData(const COpTextChangeData& inverted, const CTextData& text, const CTextData& old)
    : CScoreAtomOperation(0u), m_text(text), m_old(old)
{
    // The path comes from the operation being inverted, so building the inverse needs no live
    // chunk.
    inverted.CopyPathInto(*this);
}

std::unique_ptr<CAtomOperation> COpTextChangeData::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpTextChangeData(*this, m_old, m_text));
}

bool COpTextChangeData::Apply()
{
    auto* chunk = ResolveTargets() ? dynamic_cast<CTextChunk*>(GetPath().GetChunk(SScorePath::kChunk)) : nullptr;
    if (chunk == nullptr)
        return false;
    chunk->SetTextDirect(m_text);
    return true;
}

} // namespace ov
