/*
 * Undoable replacement of a MIDI chunk's whole parameter set. The chunk is addressed by its
 * measure's path plus the chunk level, and the inverse swaps the new and old sets.
 */
#include "Score/ModelOperations/Chunks/MidiChunkOperations.h"

#include "Score/Measures/Measure.h"

namespace ov {

namespace {

constexpr int kMidiChunkDepth = 1;

} // namespace

COpMidiChunkChg::COpMidiChunkChg(CMidiChunk& chunk, const SMidiChunkParams& params)
    : CScoreAtomOperation(0u), m_params(params), m_oldParams(chunk.GetParams())
{
    SetChunkDepth(kMidiChunkDepth);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
}

COpMidiChunkChg::COpMidiChunkChg(const SMidiChunkParams& params, const SMidiChunkParams& oldParams)
    : CScoreAtomOperation(0u), m_params(params), m_oldParams(oldParams)
{
}

std::unique_ptr<CAtomOperation> COpMidiChunkChg::CreateAtomInverse() const
{
    std::unique_ptr<COpMidiChunkChg> inverse(new COpMidiChunkChg(m_oldParams, m_params));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpMidiChunkChg::Apply()
{
    auto* chunk = ResolveTargets() ? dynamic_cast<CMidiChunk*>(GetPath().GetChunk(SScorePath::kChunk)) : nullptr;
    // Everything is checked before the chunk is touched, so a refusal leaves it unchanged. The
    // kind must match because this atom changes parameters and never turns one kind of chunk into
    // another.
    if (chunk == nullptr || chunk->GetKind() != m_params.kind || !IsPlayableMidiBlock(m_params))
        return false;
    chunk->SetParams(m_params);
    return true;
}

} // namespace ov
