/*
 * Changes a trill's value or its accidental, with one operation class for each. A trill is
 * addressed by its staff and by its own id in the chunk slot of the path, and Apply looks it up
 * from there. The inverse swaps the new and old values and copies the path.
 */
#include "Score/ModelOperations/Chunks/TrillOperations.h"

#include "Score/Spans/TrillChunkData.h"
#include "Score/Staves/Staff.h"

namespace ov {

// --- COpTrillChangeValue ---

COpTrillChangeValue::COpTrillChangeValue(CTrillChunkData& trill, int value)
    : CScoreAtomOperation(0u), m_value(value), m_oldValue(trill.GetStoredValue())
{
    CaptureStaff(trill.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = trill.GetId();
}

COpTrillChangeValue::COpTrillChangeValue(int value, int oldValue)
    : CScoreAtomOperation(0u), m_value(value), m_oldValue(oldValue)
{
}

std::unique_ptr<CAtomOperation> COpTrillChangeValue::CreateAtomInverse() const
{
    std::unique_ptr<COpTrillChangeValue> inverse(new COpTrillChangeValue(m_oldValue, m_value));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpTrillChangeValue::Apply()
{
    // An id that leads to some other kind of span fails the cast, and the operation then returns
    // false without touching that span.
    auto* trill = ResolveTargets() ? dynamic_cast<CTrillChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    if (trill == nullptr)
        return false;
    trill->SetTrillValue(m_value);
    return true;
}

// --- COpTrillChangeAccdt ---

COpTrillChangeAccdt::COpTrillChangeAccdt(CTrillChunkData& trill, int accidental)
    : CScoreAtomOperation(0u), m_accidental(accidental), m_oldAccidental(trill.GetAccidental())
{
    CaptureStaff(trill.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = trill.GetId();
}

COpTrillChangeAccdt::COpTrillChangeAccdt(int accidental, int oldAccidental)
    : CScoreAtomOperation(0u), m_accidental(accidental), m_oldAccidental(oldAccidental)
{
}

std::unique_ptr<CAtomOperation> COpTrillChangeAccdt::CreateAtomInverse() const
{
    // Swapping the arguments turns a change from 0 to 1 into one from 1 to 0, and inverting twice
    // gives the first change back.
    std::unique_ptr<COpTrillChangeAccdt> inverse(new COpTrillChangeAccdt(m_oldAccidental, m_accidental));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpTrillChangeAccdt::Apply()
{
    auto* trill = ResolveTargets() ? dynamic_cast<CTrillChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    if (trill == nullptr)
        return false;
    trill->SetAccidentalDirect(m_accidental);
    return true;
}

} // namespace ov
