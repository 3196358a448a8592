#pragma once

// COpMidiChunkChg: the undoable change of a MIDI event chunk's parameter
// block (its time, voice, sub-type, parameters and data). It keeps the old
// block beside the new one; its inverse swaps them. The chunk is addressed
// by its measure's path and its id on the chunk level.

#include "Score/Chunks/MidiEvents/MidiChunk.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class COpMidiChunkChg final : public CScoreAtomOperation {
public:
    COpMidiChunkChg(CMidiChunk& chunk, const SMidiChunkParams& params);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CMidiChunk::SetParams with the new block; false when the chunk is not
    // found or the block cannot be played.
    bool Apply() override;

private:
    COpMidiChunkChg(const SMidiChunkParams& params, const SMidiChunkParams& oldParams);

    SMidiChunkParams m_params;
    SMidiChunkParams m_oldParams;
};

} // namespace ov
