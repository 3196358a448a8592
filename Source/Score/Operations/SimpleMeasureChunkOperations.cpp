/*
 * Inserts and deletes single symbols in a measure, addressing them by path and id. The two
 * operations create each other as inverses and pass on path, kind, type and position, so a symbol
 * that is deleted and restored gets its former id again. They differ in how deep the path is
 * resolved: a deletion needs the symbol to exist, an insertion needs it to be absent.
 */
#include "Score/Operations/SimpleMeasureChunkOperations.h"

#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Measure.h"

namespace ov {

namespace {

// One level below the measure, which is the symbol itself.
constexpr int kSimpleSymbolDepth = 1;

} // namespace

COpSimpleMeasureChunkIns::COpSimpleMeasureChunkIns(CMeasure& measure, DWORD kind, int type, DWORD id, int position)
    : CScoreAtomOperation(0u), m_kind(kind), m_type(type), m_position(position)
{
    CaptureMeasurePath(&measure, Path());
    // Only the id is entered, since there is no object to point to until Apply has run.
    Path().ids[SScorePath::kChunk] = id;
}

COpSimpleMeasureChunkIns::COpSimpleMeasureChunkIns(const SScorePath& ids, DWORD kind, int type, int position)
    : CScoreAtomOperation(0u), m_kind(kind), m_type(type), m_position(position)
{
    Path().ids = ids.ids;
}

std::unique_ptr<CAtomOperation> COpSimpleMeasureChunkIns::CreateAtomInverse() const
{
    auto inverse = std::make_unique<COpSimpleMeasureChunkDel>(GetPath(), m_kind, m_type, m_position);
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(kSimpleSymbolDepth);
    return inverse;
}

bool COpSimpleMeasureChunkIns::Apply()
{
    if (!ResolveTargets())
        return false;
    CMeasure* measure = GetPath().GetMeasure();
    const DWORD id = GetPath().ids[SScorePath::kChunk];
    // A zero id or one already present in the measure is refused before anything changes, so
    // applying the same insertion twice fails the second time.
    if (measure == nullptr || id == 0 || measure->FindChunk(id) != nullptr)
        return false;
    measure->InsertSimpleChunkNow(m_kind, m_type, id, m_position);
    // Success is judged by finding the id afterwards, which also catches a kind for which nothing
    // was created.
    return measure->FindChunk(id) != nullptr;
}

COpSimpleMeasureChunkDel::COpSimpleMeasureChunkDel(CSimpleMeasureChunk& chunk)
    : CScoreAtomOperation(0u), m_kind(chunk.GetKind()), m_type(chunk.GetType()), m_position(chunk.GetPosition())
{
    SetChunkDepth(kSimpleSymbolDepth);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
}

COpSimpleMeasureChunkDel::COpSimpleMeasureChunkDel(const SScorePath& ids, DWORD kind, int type, int position)
    : CScoreAtomOperation(0u), m_kind(kind), m_type(type), m_position(position)
{
    SetChunkDepth(kSimpleSymbolDepth);
    Path().ids = ids.ids;
}

std::unique_ptr<CAtomOperation> COpSimpleMeasureChunkDel::CreateAtomInverse() const
{
    auto inverse = std::make_unique<COpSimpleMeasureChunkIns>(GetPath(), m_kind, m_type, m_position);
    CopyPathInto(*inverse);
    // The symbol is gone when this inverse runs. Resolving down to the chunk would fail on its id,
    // so resolution has to stop at the measure.
    inverse->SetChunkDepth(0);
    return inverse;
}

bool COpSimpleMeasureChunkDel::Apply()
{
    // Null covers both a path that does not resolve and an id that now belongs to a chunk of
    // another class.
    auto* chunk = ResolveTargets() ? dynamic_cast<CSimpleMeasureChunk*>(GetPath().GetChunk(SScorePath::kChunk))
                                   : nullptr;
    CMeasure* measure = GetPath().GetMeasure();
    // The kind is compared as well, so a symbol of a different kind under the same id is left
    // alone.
    if (chunk == nullptr || measure == nullptr || chunk->GetKind() != m_kind)
        return false;
    return chunk->DetachFromMeasure(*measure, true, nullptr);
}

} // namespace ov
