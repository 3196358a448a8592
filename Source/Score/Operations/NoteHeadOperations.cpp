/*
 * Moves a note head from one stem to another as an undoable step. The constructor records two id
 * paths while the objects are live: the head's own path, and a shorter one in m_target that ends
 * at the destination stem. Apply resolves both before it touches the score, then takes the head
 * out of its present owner and adds it to the target. The inverse is the same operation with the
 * two stems' paths exchanged.
 */
#include "Score/Operations/NoteHeadOperations.h"

#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"

namespace ov {

namespace {

// Chunk levels to resolve below the measure: event, stem and head for the moved note, but event
// and stem alone for the target.
constexpr int kNoteHeadDepth = 3;
constexpr int kNoteStemDepth = 2;

// Fills the chunk levels by hand because SetPathLevel writes only to the operation's own path, not
// to m_target. A stem without an event gets id 0 on the chunk level.
void NoteHeadCaptureStem(CStemChunk& stem, SScorePath& path)
{
    CVerticalEventChunk* event = stem.GetVerticalEvent();
    path.ids[SScorePath::kChunk] = event != nullptr ? event->GetId() : 0;
    path.objects[SScorePath::kChunk] = event;
    path.ids[SScorePath::kSubChunk] = stem.GetId();
    path.objects[SScorePath::kSubChunk] = &stem;
}

} // namespace

COpNoteHeadChgStem::COpNoteHeadChgStem(CChunk& note, CStemChunk& target) : CScoreAtomOperation(kMergeNone)
{
    SetChunkDepth(kNoteHeadDepth);
    auto* stem = dynamic_cast<CStemChunk*>(note.GetOwner());
    CaptureMeasurePath(stem != nullptr ? stem->GetMeasure() : nullptr, Path());
    if (stem != nullptr) {
        SetPathLevel(SScorePath::kChunk, stem->GetVerticalEvent());
        SetPathLevel(SScorePath::kSubChunk, stem);
    }
    SetPathLevel(SScorePath::kSubSubChunk, &note);
    CaptureMeasurePath(target.GetMeasure(), m_target);
    NoteHeadCaptureStem(target, m_target);
}

std::unique_ptr<CAtomOperation> COpNoteHeadChgStem::CreateAtomInverse() const
{
    std::unique_ptr<COpNoteHeadChgStem> inverse(new COpNoteHeadChgStem());
    CopyPathInto(*inverse);
    // The head then sits in the target stem; it goes back to where it was.
    SScorePath& moved = inverse->Path();
    // With head 9 moving from stem 4 to stem 7, the inverse addresses head 9 in stem 7 and targets
    // stem 4. Only ids are carried over; the pointers are cleared so that they are looked up again
    // when the inverse runs.
    SScorePath origin = GetPath();
    for (int level = SScorePath::kPart; level <= SScorePath::kSubChunk; ++level)
        moved.ids[static_cast<std::size_t>(level)] = m_target.ids[static_cast<std::size_t>(level)];
    origin.ids[SScorePath::kSubSubChunk] = 0;
    origin.objects.fill(nullptr);
    inverse->m_target = origin;
    return inverse;
}

bool COpNoteHeadChgStem::Apply()
{
    CChunk* note = ResolveTargets() ? GetPath().GetChunk(SScorePath::kSubSubChunk) : nullptr;
    auto* stem = note != nullptr ? dynamic_cast<CStemChunk*>(note->GetOwner()) : nullptr;
    // Both ends must be found before RemoveNote runs, so a missing target fails with the score
    // unchanged. The target is resolved on every Apply, as the cache flag covers only the
    // operation's own path.
    if (stem == nullptr || !ResolvePath(GetScore(), kNoteStemDepth, m_target))
        return false;
    auto* target = dynamic_cast<CStemChunk*>(m_target.GetChunk(SScorePath::kSubChunk));
    if (target == nullptr || !stem->RemoveNote(*note))
        return false;
    if (target->AddNote(*note))
        return true;
    // The target refused it: the head stays where it was.
    stem->AddNote(*note);
    return false;
}

} // namespace ov
