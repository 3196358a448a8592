/*
 * Undoable changes to dynamics: the velocity of a dynamic symbol, and the begin and end values of
 * a relative dynamic span. The two find their targets differently: a symbol is a chunk in a
 * measure, reached by a measure path, whereas a span is looked up by id under its staff. Both read
 * the old values on construction and exchange them for the inverse.
 */
#include "Score/ModelOperations/Chunks/DynamicsOperations.h"

#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"

namespace ov {

COpDynamicsSymbolVolume::COpDynamicsSymbolVolume(CDynaSymbolChunk& symbol, int velocity)
    : CScoreAtomOperation(0u), m_velocity(velocity), m_oldVelocity(symbol.GetVelocity())
{
    // Depth 1: the symbol sits directly in the measure.
    SetChunkDepth(1);
    CaptureMeasurePath(symbol.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &symbol);
}

COpDynamicsSymbolVolume::COpDynamicsSymbolVolume(int velocity, int oldVelocity)
    : CScoreAtomOperation(0u), m_velocity(velocity), m_oldVelocity(oldVelocity)
{
}

std::unique_ptr<CAtomOperation> COpDynamicsSymbolVolume::CreateAtomInverse() const
{
    // A change from 80 to 100 gives an inverse with velocity 80 and old velocity 100.
    std::unique_ptr<COpDynamicsSymbolVolume> inverse(new COpDynamicsSymbolVolume(m_oldVelocity, m_velocity));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpDynamicsSymbolVolume::Apply()
{
    auto* symbol = ResolveTargets() ? dynamic_cast<CDynaSymbolChunk*>(GetPath().GetChunk(SScorePath::kChunk))
                                    : nullptr;
    if (symbol == nullptr)
        return false;
    symbol->SetVelocityDirect(m_velocity);
    return true;
}

COpDynamicsBeginEndPermill::COpDynamicsBeginEndPermill(CRelativeDynamicChunkData& span, int begin, int end)
    : CScoreAtomOperation(0u),
      m_begin(begin),
      m_end(end),
      m_oldBegin(span.GetBeginPermille()),
      m_oldEnd(span.GetEndPermille())
{
    CaptureStaff(span.GetStaff(), Path());
    // Only the id is stored; Apply finds the span through FindPathSpanData.
    Path().ids[SScorePath::kChunk] = span.GetId();
}

COpDynamicsBeginEndPermill::COpDynamicsBeginEndPermill(int begin, int end, int oldBegin, int oldEnd)
    : CScoreAtomOperation(0u), m_begin(begin), m_end(end), m_oldBegin(oldBegin), m_oldEnd(oldEnd)
{
}

std::unique_ptr<CAtomOperation> COpDynamicsBeginEndPermill::CreateAtomInverse() const
{
    // New pair first, then old pair. Going from 0/500 to 200/800 passes (0, 500, 200, 800), so
    // undo sets both ends together.
    std::unique_ptr<COpDynamicsBeginEndPermill> inverse(
        new COpDynamicsBeginEndPermill(m_oldBegin, m_oldEnd, m_begin, m_end));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpDynamicsBeginEndPermill::Apply()
{
    auto* span = ResolveTargets() ? dynamic_cast<CRelativeDynamicChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    if (span == nullptr)
        return false;
    span->SetBeginEndPermilleDirect(m_begin, m_end);
    return true;
}

} // namespace ov
