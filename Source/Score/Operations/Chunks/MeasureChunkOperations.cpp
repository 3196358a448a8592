/*
 * Undoable edits on the chunks that sit directly in a measure: insertion, deletion, moves in
 * position, pitch or measure, and renaming. Each operation keeps a path of ids and the values it
 * needs; Apply resolves the path, finds the chunk (or, for an insertion, the measure) and returns
 * false when something is missing. CreateAtomInverse copies the path and swaps the old and new
 * values, while insertion and deletion build each other. CreateMeasureChunk and SetChunkPosition
 * carry out the insertion and the move, so the same steps can be used without an operation object.
 */
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/RehearsalChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"
#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"

namespace ov {

namespace {

// One chunk level below the measure must resolve. An insertion works with depth 0 instead, since
// its chunk does not exist before Apply.
constexpr int kMeasureChunkDepth = 1;

// The measure chunk on the chunk level of a resolved path.
CMeasureChunk* MeasureChunkOpTarget(const SScorePath& path)
{
    // Null both when the level is empty and when the object there is not a measure chunk, so
    // callers need just one test.
    return dynamic_cast<CMeasureChunk*>(path.GetChunk(SScorePath::kChunk));
}

// Makes a detached chunk, owned by the caller, or returns null for a kind it does not know. The
// extra value matters for MIDI kinds alone; the kinds in the switch ignore it.
std::unique_ptr<CMeasureChunk> MakeMeasureChunkOfKind(DWORD kind, DWORD id, DWORD extra = 0)
{
    // The MIDI factory is asked first and hands back a raw pointer, which is wrapped at once so
    // that it has an owner.
    if (CMidiChunk* midiChunk = CreateMidiChunk(kind, id, static_cast<int>(extra)))
        return std::unique_ptr<CMeasureChunk>(midiChunk);
    switch (kind) {
    case MakeKind("vert"):
        return std::make_unique<CVerticalEventChunk>(id);
    case MakeKind("temk"):
        return std::make_unique<CTempoMarkChunk>(id);
    case MakeKind("temr"):
        return std::make_unique<CTempoRubatoChunk>(id);
    case MakeKind("text"):
        return std::make_unique<CTextChunk>(id);
    case MakeKind("fing"):
        return std::make_unique<CRehearsalChunk>(id);
    case MakeKind("ped^"):
        return std::make_unique<CLongPedalStepChunk>(id);
    default:
        break;
    }
    return nullptr;
}

// Finds out by building a throwaway object of the kind with id 0 and testing its class, so no
// second list of symbol kinds has to be kept here. The probe is destroyed on return and never
// reaches a measure.
bool IsSingleSymbolKind(DWORD kind)
{
    const std::unique_ptr<CScoreObject> probe(CreateObjectOfKind(kind, 0));
    return dynamic_cast<const CSimpleMeasureChunk*>(probe.get()) != nullptr;
}

} // namespace

// Covers the same two families as CreateMeasureChunk. The chunk built for the test is a temporary
// with id 0 and is freed straight away.
bool CanCreateMeasureChunk(DWORD kind)
{
    return MakeMeasureChunkOfKind(kind, 0) != nullptr || IsSingleSymbolKind(kind);
}

// Symbol kinds are built and inserted by the measure itself; other kinds are built here and then
// attached. The caller must make sure that the id is free, as COpMeasureChunkIns::Apply does,
// because it is not checked here.
bool CreateMeasureChunk(DWORD kind, DWORD id, CMeasure& measure, int position, DWORD extra)
{
    if (IsSingleSymbolKind(kind)) {
        measure.InsertSimpleChunkNow(kind, static_cast<int>(extra), id, position);
        // Success is judged by looking the id up again: the chunk has to be in the measure now.
        return measure.FindChunk(id) != nullptr;
    }
    std::unique_ptr<CMeasureChunk> chunk = MakeMeasureChunkOfKind(kind, id, extra);
    if (chunk == nullptr)
        return false;
    // The position is set before attaching, so the measure receives the chunk with its final
    // position.
    chunk->SetPositionDirect(position);
    // release() gives up ownership before the call; otherwise the unique_ptr would delete a chunk
    // that the measure now holds.
    chunk.release()->AttachToMeasure(measure);
    return true;
}

// Works for a chunk outside a measure too: the position is then set and there is no measure to
// tell.
bool SetChunkPosition(CMeasureChunk& chunk, int position)
{
    chunk.SetPositionDirect(position);
    // The measure is told only after the new position is in place, so whatever it updates sees the
    // new value.
    if (CMeasure* measure = chunk.GetMeasure())
        measure->AfterChunkMoved();
    return true;
}

// --- COpMeasureChunkIns ---

COpMeasureChunkIns::COpMeasureChunkIns(CMeasure& measure, DWORD kind, int position, DWORD id, DWORD extra)
    : CScoreAtomOperation(0u), m_position(position), m_kind(kind), m_extra(extra)
{
    CaptureMeasurePath(&measure, Path());
    // Only the id is stored, with no object, because the chunk is made later by Apply. Keeping the
    // id fixed lets a redo bring the chunk back under the same id, so other operations that name
    // it still find it.
    Path().ids[SScorePath::kChunk] = id;
}

COpMeasureChunkIns::COpMeasureChunkIns(const SScorePath& ids, DWORD kind, int position, DWORD extra)
    : CScoreAtomOperation(0u), m_position(position), m_kind(kind), m_extra(extra)
{
    // Takes the ids and leaves the object pointers behind; Apply looks the objects up afresh.
    Path().ids = ids.ids;
}

// The deletion needs the chunk itself, so its depth is raised to 1 after the path has been copied.
// Kind, position and extra go along so that the deletion can in turn build this insertion again.
std::unique_ptr<CAtomOperation> COpMeasureChunkIns::CreateAtomInverse() const
{
    auto inverse = std::make_unique<COpMeasureChunkDel>(GetPath(), m_kind, m_position, m_extra);
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(kMeasureChunkDepth);
    return inverse;
}

// Resolves down to the measure only, then creates the chunk under the id stored in the path. A
// zero id or one already in use is refused before anything changes.
bool COpMeasureChunkIns::Apply()
{
    if (!ResolveTargets())
        return false;
    CMeasure* measure = GetPath().GetMeasure();
    const DWORD id = GetPath().ids[SScorePath::kChunk];
    // The id may not stand for a chunk the measure already holds.
    if (measure == nullptr || id == 0 || measure->FindChunk(id) != nullptr)
        return false;
    return CreateMeasureChunk(m_kind, id, *measure, m_position, m_extra);
}

// --- COpMeasureChunkDel ---

COpMeasureChunkDel::COpMeasureChunkDel(CMeasureChunk& chunk)
    : COpMeasureChunkDel(chunk, static_cast<DWORD>(chunk.GetMidiSubType()))
{
}

// Reads kind and position while the chunk still exists. Together with the id and extra they are
// what the inverse has for rebuilding it, so extra must be the value that CreateMeasureChunk
// expects for this kind.
COpMeasureChunkDel::COpMeasureChunkDel(CMeasureChunk& chunk, DWORD extra)
    : CScoreAtomOperation(0u), m_position(chunk.GetPosition()), m_kind(chunk.GetKind()), m_extra(extra)
{
    SetChunkDepth(kMeasureChunkDepth);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
}

COpMeasureChunkDel::COpMeasureChunkDel(const SScorePath& ids, DWORD kind, int position, DWORD extra)
    : CScoreAtomOperation(0u), m_position(position), m_kind(kind), m_extra(extra)
{
    SetChunkDepth(kMeasureChunkDepth);
    Path().ids = ids.ids;
}

// The path keeps the chunk id, which becomes the id of the restored chunk. The depth drops to 0
// because that chunk is absent when the insertion runs, and resolving it would fail.
std::unique_ptr<CAtomOperation> COpMeasureChunkDel::CreateAtomInverse() const
{
    auto inverse = std::make_unique<COpMeasureChunkIns>(GetPath(), m_kind, m_position, m_extra);
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(0);
    return inverse;
}

bool COpMeasureChunkDel::Apply()
{
    CMeasureChunk* chunk = ResolveTargets() ? MeasureChunkOpTarget(GetPath()) : nullptr;
    CMeasure* measure = GetPath().GetMeasure();
    // The kind must match as well as the id, so an id that now stands for another sort of chunk
    // does not get that chunk removed.
    if (chunk == nullptr || measure == nullptr || chunk->GetKind() != m_kind)
        return false;
    return chunk->DetachFromMeasure(*measure, true, nullptr);
}

// For a single symbol the extra value is its type, the same number that InsertSimpleChunkNow
// receives when the deletion is undone. The MIDI subtype used by the plain deletion would not
// carry it.
COpSimpleMeasureChunkDel::COpSimpleMeasureChunkDel(CSimpleMeasureChunk& chunk)
    : COpMeasureChunkDel(chunk, static_cast<DWORD>(chunk.GetType()))
{
}

// --- COpMeasureChunkMove ---

COpMeasureChunkMove::COpMeasureChunkMove(CMeasureChunk& chunk, int position)
    : CScoreAtomOperation(0u), m_oldPosition(chunk.GetPosition()), m_position(position)
{
    // The merge kind marks moves as candidates for joining; CanMerge then decides on the target
    // and the positions.
    SetMergeKind(kMergeMeasureChunkMove);
    SetChunkDepth(kMeasureChunkDepth);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
}

// Used for the inverse. The path is still empty here and is filled in by CreateAtomInverse.
COpMeasureChunkMove::COpMeasureChunkMove(int oldPosition, int position)
    : CScoreAtomOperation(0u), m_oldPosition(oldPosition), m_position(position)
{
    SetMergeKind(kMergeMeasureChunkMove);
}

std::unique_ptr<CAtomOperation> COpMeasureChunkMove::CreateAtomInverse() const
{
    std::unique_ptr<COpMeasureChunkMove> inverse(new COpMeasureChunkMove(m_position, m_oldPosition));
    CopyPathInto(*inverse);
    return inverse;
}

// Goes through SetChunkPosition rather than the direct setter, so that the measure is told about
// the move.
bool COpMeasureChunkMove::Apply()
{
    CMeasureChunk* chunk = ResolveTargets() ? MeasureChunkOpTarget(GetPath()) : nullptr;
    return chunk != nullptr && SetChunkPosition(*chunk, m_position);
}

// Two moves join only if the later one starts where this one ended, on the same chunk. With 10 to
// 20 followed by 20 to 35 the old position 20 equals the new position 20, so they fit.
bool COpMeasureChunkMove::CanMerge(const COperation& later) const
{
    const auto* move = dynamic_cast<const COpMeasureChunkMove*>(&later);
    return move != nullptr && ContinuesOnSameTarget(later) && move->m_oldPosition == m_position;
}

// Takes over the later end and keeps its own start: 10 to 20 and 20 to 35 become 10 to 35, and the
// inverse then goes from 35 straight back to 10.
void COpMeasureChunkMove::Merge(std::unique_ptr<COperation> later)
{
    if (const auto* move = dynamic_cast<const COpMeasureChunkMove*>(later.get()))
        m_position = move->m_position;
}

// --- COpMeasureChunkChangeMeasure ---

COpMeasureChunkChangeMeasure::COpMeasureChunkChangeMeasure(CMeasureChunk& chunk, CMeasure& measure)
    : CScoreAtomOperation(0u)
{
    SetChunkDepth(kMeasureChunkDepth);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
    // The second path ends at the measure; no chunk level is captured for the destination.
    CaptureMeasurePath(&measure, m_target);
}

// Swaps the two places. If chunk 7 went from measure A to measure B, the inverse has a path to
// chunk 7 in B and a target of A.
std::unique_ptr<CAtomOperation> COpMeasureChunkChangeMeasure::CreateAtomInverse() const
{
    std::unique_ptr<COpMeasureChunkChangeMeasure> inverse(new COpMeasureChunkChangeMeasure());
    CopyPathInto(*inverse);
    // The chunk then sits in the new measure; it goes back to the old one.
    SScorePath& moved = inverse->Path();
    SScorePath origin = GetPath();
    // Only the levels from part to measure are replaced. The chunk id stays, since the chunk keeps
    // it when it changes measure.
    for (int level = SScorePath::kPart; level <= SScorePath::kMeasure; ++level)
        moved.ids[static_cast<std::size_t>(level)] = m_target.ids[static_cast<std::size_t>(level)];
    // The target names a measure, so its chunk id is cleared. The object pointers are dropped too,
    // leaving the ids as the sole way to find the old measure again.
    origin.ids[SScorePath::kChunk] = 0;
    origin.objects.fill(nullptr);
    inverse->m_target = origin;
    return inverse;
}

// Both paths must resolve before the chunk is touched, so a missing destination leaves it where it
// is.
bool COpMeasureChunkChangeMeasure::Apply()
{
    CMeasureChunk* chunk = ResolveTargets() ? MeasureChunkOpTarget(GetPath()) : nullptr;
    if (chunk == nullptr || !ResolveSecondPath(m_target))
        return false;
    CMeasure* measure = m_target.GetMeasure();
    // The chunk must still belong to the measure that the path names; if the two disagree, nothing
    // is moved.
    if (measure == nullptr || chunk->GetMeasure() != GetPath().GetMeasure())
        return false;
    // The chunk still belongs to its old measure at this call; no separate detach comes before it,
    // unlike in a deletion.
    chunk->AttachToMeasure(*measure);
    return true;
}

// --- COpMeasureChunkSimplePosPitch ---

COpMeasureChunkSimplePosPitch::COpMeasureChunkSimplePosPitch(CMeasureSimplePosChunk& chunk, int pitch)
    : CScoreAtomOperation(0u), m_pitch(pitch), m_oldPitch(chunk.GetPitch())
{
    SetMergeKind(kMergeVerticalPosition);
    SetChunkDepth(kMeasureChunkDepth);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
}

COpMeasureChunkSimplePosPitch::COpMeasureChunkSimplePosPitch(int pitch, int oldPitch)
    : CScoreAtomOperation(0u), m_pitch(pitch), m_oldPitch(oldPitch)
{
    SetMergeKind(kMergeVerticalPosition);
}

// The constructor takes the new pitch first and the old one second, so passing them crossed over
// is what turns the change round.
std::unique_ptr<CAtomOperation> COpMeasureChunkSimplePosPitch::CreateAtomInverse() const
{
    std::unique_ptr<COpMeasureChunkSimplePosPitch> inverse(new COpMeasureChunkSimplePosPitch(m_oldPitch, m_pitch));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpMeasureChunkSimplePosPitch::Apply()
{
    // Casts to the narrower class, because a plain measure chunk does not offer this pitch setter;
    // a chunk of another class makes Apply fail.
    auto* chunk = ResolveTargets() ? dynamic_cast<CMeasureSimplePosChunk*>(GetPath().GetChunk(SScorePath::kChunk))
                                   : nullptr;
    if (chunk == nullptr)
        return false;
    chunk->SetPitchDirect(m_pitch);
    return true;
}

// The chain must have no gap: 60 to 62 joins with 62 to 64, but not with a change that starts at
// 63.
bool COpMeasureChunkSimplePosPitch::CanMerge(const COperation& later) const
{
    const auto* move = dynamic_cast<const COpMeasureChunkSimplePosPitch*>(&later);
    return move != nullptr && ContinuesOnSameTarget(later) && move->m_oldPitch == m_pitch;
}

// Keeps m_oldPitch, so one undo returns to the pitch before the first change of the run.
void COpMeasureChunkSimplePosPitch::Merge(std::unique_ptr<COperation> later)
{
    if (const auto* move = dynamic_cast<const COpMeasureChunkSimplePosPitch*>(later.get()))
        m_pitch = move->m_pitch;
}

// --- COpMeasureChunkSetUncommonName ---

COpMeasureChunkSetUncommonName::COpMeasureChunkSetUncommonName(CMeasureChunk& chunk, const CString& name)
    : CScoreAtomOperation(0u), m_name(name), m_oldName(chunk.GetUncommonName())
{
    // The old name was read in the initialiser list, before any change, and is what the inverse
    // will set.
    SetChunkDepth(kMeasureChunkDepth);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chunk);
}

COpMeasureChunkSetUncommonName::COpMeasureChunkSetUncommonName(const CString& name, const CString& oldName)
    : CScoreAtomOperation(0u), m_name(name), m_oldName(oldName)
{
}

// The names trade places: a change from "a" to "b" gives an inverse from "b" to "a" on the same
// path.
std::unique_ptr<CAtomOperation> COpMeasureChunkSetUncommonName::CreateAtomInverse() const
{
    std::unique_ptr<COpMeasureChunkSetUncommonName> inverse(new COpMeasureChunkSetUncommonName(m_oldName, m_name));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpMeasureChunkSetUncommonName::Apply()
{
    CMeasureChunk* chunk = ResolveTargets() ? MeasureChunkOpTarget(GetPath()) : nullptr;
    if (chunk == nullptr)
        return false;
    chunk->SetUncommonNameDirect(m_name);
    return true;
}

} // namespace ov
