/*
 * Replaces the lyric syllable of one verse in a vertical event as an undoable step.
 */
#include "Score/ModelOperations/Chunks/OpVeLyric.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"

namespace ov {

// Reads the present syllable of that verse first; the inverse needs it to put the old text back.
COpVeLyric::COpVeLyric(CVerticalEventChunk& event, int verse, const CLyricSyllable& syllable)
    : CScoreAtomOperation(0u), m_verse(verse), m_old(event.GetLyric(verse)), m_new(syllable)
{
    SetChunkDepth(1);
    CaptureMeasurePath(event.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &event);
}

// The verse number comes from the inverted operation, so undo touches the same verse and no other.
COpVeLyric::COpVeLyric(const COpVeLyric& inverted, const CLyricSyllable& oldSyllable,
                       const CLyricSyllable& newSyllable)
    : CScoreAtomOperation(0u), m_verse(inverted.m_verse), m_old(oldSyllable), m_new(newSyllable)
{
    inverted.CopyPathInto(*this);
}

std::unique_ptr<CAtomOperation> COpVeLyric::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpVeLyric(*this, m_new, m_old));
}

bool COpVeLyric::Apply()
{
    if (!ResolveTargets())
        return false;
    auto* event = dynamic_cast<CVerticalEventChunk*>(GetPath().GetChunk(SScorePath::kChunk));
    if (event == nullptr)
        return false;
    // The syllable comes first and the verse second, the other way round from the constructor.
    event->SetLyric(m_new, m_verse);
    return true;
}

} // namespace ov
