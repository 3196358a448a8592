#pragma once

// The undoable changes of loudness:
//   COpDynamicsSymbolVolume: a dynamic symbol's velocity (the measures it
//   governs refresh their MIDI measures).
//   COpDynamicsBeginEndPermill: the begin and end per-mille of a crescendo
//   or hairpin (addressed as span data: part, staff, span id).
// Each keeps the old value for its inverse.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CDynaSymbolChunk;
class CRelativeDynamicChunkData;

class COpDynamicsSymbolVolume final : public CScoreAtomOperation {
public:
    COpDynamicsSymbolVolume(CDynaSymbolChunk& symbol, int velocity);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CDynaSymbolChunk::SetVelocityDirect; false when the symbol is not
    // found.
    bool Apply() override;

private:
    COpDynamicsSymbolVolume(int velocity, int oldVelocity);

    int m_velocity;
    int m_oldVelocity;
};

class COpDynamicsBeginEndPermill final : public CScoreAtomOperation {
public:
    COpDynamicsBeginEndPermill(CRelativeDynamicChunkData& span, int begin, int end);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CRelativeDynamicChunkData::SetBeginEndPermilleDirect; false when the
    // span is not found.
    bool Apply() override;

private:
    COpDynamicsBeginEndPermill(int begin, int end, int oldBegin, int oldEnd);

    int m_begin;
    int m_end;
    int m_oldBegin;
    int m_oldEnd;
};

} // namespace ov
