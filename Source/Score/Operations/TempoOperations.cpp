/*
 * Changes the values of metronome and rubato marks. An operation reads the mark's old values when
 * made and stores the measure's path plus the mark's id. Apply resolves the path, checks that the
 * chunk found is a mark of the expected class and writes the new values. Inverses are built from
 * the operation they reverse, taking its path and the two value sets in exchanged order.
 */
#include "Score/Operations/TempoOperations.h"

#include "Score/Chunks/TempoMarkChunk.h"
#include "Score/Chunks/TempoRubatoChunk.h"

namespace ov {

namespace {

// The marks sit directly in the measure, so the path has to be resolved one level below it.
constexpr int kTempoChunkDepth = 1;

// Gives null for an empty chunk slot as well as for a chunk of another class, so Apply needs just
// one test.
template <class TMark>
TMark* ResolvedTempoMark(const SScorePath& path)
{
    return dynamic_cast<TMark*>(path.GetChunk(SScorePath::kChunk));
}

} // namespace

COpTempoMarkData::COpTempoMarkData(CTempoMarkChunk& mark, int unit, int dots, int beatsPerMinute, bool visible)
    : CScoreAtomOperation(0u), m_values{ unit, dots, beatsPerMinute, visible }, m_old{}
{
    // GetTempoMark fills three of the old values through its arguments; visibility has to be read
    // separately or undo would always hide the mark.
    mark.GetTempoMark(m_old.unit, m_old.dots, m_old.beatsPerMinute);
    m_old.visible = mark.IsVisible();
    SetChunkDepth(kTempoChunkDepth);
    CaptureMeasurePath(mark.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &mark);
}

COpTempoMarkData::COpTempoMarkData(const COpTempoMarkData& inverted, const Values& values, const Values& old)
    : CScoreAtomOperation(0u), m_values(values), m_old(old)
{
    // The mark itself is not needed here, so an inverse can be made without a live pointer to it.
    inverted.CopyPathInto(*this);
}

std::unique_ptr<CAtomOperation> COpTempoMarkData::CreateAtomInverse() const
{
    // With 90 written over 120, the inverse writes 120 and keeps 90, so inverting it again gives
    // the first change back.
    return std::unique_ptr<CAtomOperation>(new COpTempoMarkData(*this, m_old, m_values));
}

bool COpTempoMarkData::Apply()
{
    CTempoMarkChunk* mark = ResolveTargets() ? ResolvedTempoMark<CTempoMarkChunk>(GetPath()) : nullptr;
    if (mark == nullptr)
        return false;
    // All four values go in one call, so changing just the visibility also rewrites the tempo.
    mark->SetTempo(m_values.unit, m_values.dots, m_values.beatsPerMinute, m_values.visible);
    return true;
}

COpTempoRubatoData::COpTempoRubatoData(CTempoRubatoChunk& mark, int perMille)
    : CScoreAtomOperation(0u), m_perMille(perMille), m_old(mark.GetRubato())
{
    SetChunkDepth(kTempoChunkDepth);
    CaptureMeasurePath(mark.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &mark);
}

COpTempoRubatoData::COpTempoRubatoData(const COpTempoRubatoData& inverted, int perMille, int old)
    : CScoreAtomOperation(0u), m_perMille(perMille), m_old(old)
{
    inverted.CopyPathInto(*this);
}

std::unique_ptr<CAtomOperation> COpTempoRubatoData::CreateAtomInverse() const
{
    // The old per-mille value comes first, as the one to write; both are integers, so a swapped
    // order would go unnoticed.
    return std::unique_ptr<CAtomOperation>(new COpTempoRubatoData(*this, m_old, m_perMille));
}

bool COpTempoRubatoData::Apply()
{
    CTempoRubatoChunk* mark = ResolveTargets() ? ResolvedTempoMark<CTempoRubatoChunk>(GetPath()) : nullptr;
    if (mark == nullptr)
        return false;
    mark->SetRubato(m_perMille);
    return true;
}

} // namespace ov
