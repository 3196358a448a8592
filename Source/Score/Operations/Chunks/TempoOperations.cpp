/*
 * Undoable changes to tempo marks, tempo words, rubato marks and the start and end percentages of
 * a tempo span. The first three find their target as a chunk in a measure, while the span is
 * looked up by id from a staff path. Each constructor reads the old values before anything
 * changes, and each inverse is the same operation with old and new exchanged.
 */
#include "Score/ModelOperations/Chunks/TempoOperations.h"

#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

constexpr int kTempoChunkDepth = 1;

// The cast checks the class as well as the presence, so an id that leads to another kind of mark
// gives null and Apply returns false.
template <class TMark>
TMark* ResolvedTempoMark(const SScorePath& path)
{
    return dynamic_cast<TMark*>(path.GetChunk(SScorePath::kChunk));
}

} // namespace

COpTempoMarkData::COpTempoMarkData(CTempoMarkChunk& mark, int unit, int dots, int beatsPerMinute, bool visible)
    : CScoreAtomOperation(0u), m_values{ unit, dots, beatsPerMinute, visible }, m_old{}
{
    // GetTempoMark fills the unit, dots and beats through its arguments; visibility is read
    // separately, so that m_old is a full set.
    mark.GetTempoMark(m_old.unit, m_old.dots, m_old.beatsPerMinute);
    m_old.visible = mark.IsVisible();
    SetChunkDepth(kTempoChunkDepth);
    CaptureMeasurePath(mark.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &mark);
}

COpTempoMarkData::COpTempoMarkData(const COpTempoMarkData& inverted, const Values& values, const Values& old)
    : CScoreAtomOperation(0u), m_values(values), m_old(old)
{
    inverted.CopyPathInto(*this);
}

// The whole sets are exchanged, so undo restores all four values even if only one was changed.
std::unique_ptr<CAtomOperation> COpTempoMarkData::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpTempoMarkData(*this, m_old, m_values));
}

bool COpTempoMarkData::Apply()
{
    CTempoMarkChunk* mark = ResolveTargets() ? ResolvedTempoMark<CTempoMarkChunk>(GetPath()) : nullptr;
    if (mark == nullptr)
        return false;
    // The four values go in with one call, so the mark is not left with a new unit and an old
    // number of beats in between.
    mark->SetTempo(m_values.unit, m_values.dots, m_values.beatsPerMinute, m_values.visible);
    return true;
}

// The old tempo is taken from the word itself, in the same measure as GetTempoValue reports it.
COpChangeTempo::COpChangeTempo(CTempoSymbolChunk& word, int tempo)
    : CScoreAtomOperation(0u), m_tempo(tempo), m_old(word.GetTempoValue())
{
    SetChunkDepth(kTempoChunkDepth);
    CaptureMeasurePath(word.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &word);
}

COpChangeTempo::COpChangeTempo(const COpChangeTempo& inverted, int tempo, int old)
    : CScoreAtomOperation(0u), m_tempo(tempo), m_old(old)
{
    inverted.CopyPathInto(*this);
}

// For a change from 90 to 120 the inverse receives 90 as its tempo and 120 as its old value.
std::unique_ptr<CAtomOperation> COpChangeTempo::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpChangeTempo(*this, m_old, m_tempo));
}

bool COpChangeTempo::Apply()
{
    CTempoSymbolChunk* word = ResolveTargets() ? ResolvedTempoMark<CTempoSymbolChunk>(GetPath()) : nullptr;
    if (word == nullptr)
        return false;
    word->SetTempoDirect(m_tempo);
    return true;
}

// The amount is held in thousandths, as the name of the parameter says, and is passed on to the
// mark without conversion or range check.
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

// The path is copied by the private constructor, so only the two amounts need to change places.
std::unique_ptr<CAtomOperation> COpTempoRubatoData::CreateAtomInverse() const
{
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

COpAccelBeginEndValues::COpAccelBeginEndValues(CTempoChunkData& span, int start, int end)
    : CScoreAtomOperation(0u), m_start(start), m_end(end), m_oldStart(span.GetStartPercent()),
      m_oldEnd(span.GetEndPercent())
{
    // A span is captured through its staff instead of a measure. Its id goes into the chunk level
    // without an object pointer, and no chunk depth is set, because the span is not found as a
    // measure chunk.
    CaptureStaff(span.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = span.GetId();
}

COpAccelBeginEndValues::COpAccelBeginEndValues(int start, int end, int oldStart, int oldEnd)
    : CScoreAtomOperation(0u), m_start(start), m_end(end), m_oldStart(oldStart), m_oldEnd(oldEnd)
{
}

// Both ends are swapped as a pair: 100 to 100 changed into 100 to 80 gives an inverse that sets
// 100 and 100 again.
std::unique_ptr<CAtomOperation> COpAccelBeginEndValues::CreateAtomInverse() const
{
    std::unique_ptr<COpAccelBeginEndValues> inverse(new COpAccelBeginEndValues(m_oldStart, m_oldEnd, m_start, m_end));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpAccelBeginEndValues::Apply()
{
    // The lookup uses the id stored in the chunk level; a span of another class, or none, makes
    // Apply fail before either end is set.
    auto* span = ResolveTargets() ? dynamic_cast<CTempoChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    if (span == nullptr)
        return false;
    span->SetStartPercentDirect(m_start);
    span->SetEndPercentDirect(m_end);
    return true;
}

} // namespace ov
