/*
 * Undoable edits of the duration chunks, stems and rests, that sit in the voice slots of a
 * vertical event. An operation captures the path of measure, event and chunk together with the old
 * value; Apply resolves the path, checks the chunk's type and writes the new value. Inverses are
 * built from exchanged values and a copy of the path. Inserting, deleting and moving a chunk to
 * another event also adjust the path, because the chunk is absent or sits elsewhere when the
 * inverse runs. Rest positions and stem lengths can merge with a following change, the other
 * operations here are built without a merge kind.
 */
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"

namespace ov {

namespace {

// Duration chunks sit below their event: measure path, event, chunk.
constexpr int kDurationChunkDepth = 2;
// Used where only the event has to exist: inserting a chunk, and the target of a move.
constexpr int kVerticalEventDepth = 1;

// Gives null if nothing was resolved or if the chunk has another type, so a rest operation whose
// path leads to a stem fails instead of writing to it.
template <class TChunk>
TChunk* DurationTarget(const SScorePath& path)
{
    return dynamic_cast<TChunk*>(path.GetChunk(SScorePath::kSubChunk));
}

} // namespace

bool SetDurationChunkVoice(CDurationChunk& chunk, int voice)
{
    CVerticalEventChunk* event = chunk.GetVerticalEvent();
    // The event keeps the voice slots, so the change goes through it with both the new and the
    // current voice. A chunk without an event has no slot and the call fails.
    return event != nullptr && event->SetVoiceSlot(chunk, voice, chunk.GetVoice());
}

// Records the full path down to the chunk. The operations that start from an existing chunk call
// it in their constructors, while the score is still in its old state.
void CDurationChunkAtom::CaptureDurationChunk(CDurationChunk& chunk)
{
    SetChunkDepth(kDurationChunkDepth);
    CaptureMeasurePath(chunk.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, chunk.GetVerticalEvent());
    SetPathLevel(SScorePath::kSubChunk, &chunk);
}

// Fills a path that ends at the event. It leaves the chunk depth alone, so it also serves for a
// second path such as m_target, next to the operation's own.
void CDurationChunkAtom::CaptureEvent(CVerticalEventChunk& event, SScorePath& path)
{
    CaptureMeasurePath(event.GetMeasure(), path);
    path.ids[SScorePath::kChunk] = event.GetId();
    path.objects[SScorePath::kChunk] = &event;
}

// --- COpStemParamChg ---

COpStemParamChg::COpStemParamChg(CDurationChunk& chunk, int number, int value)
    : CDurationChunkAtom(kMergeNone), m_number(number), m_value(value), m_oldValue(chunk.GetParam(number))
{
    CaptureDurationChunk(chunk);
}

COpStemParamChg::COpStemParamChg(int number, int value, int oldValue)
    : CDurationChunkAtom(kMergeNone), m_number(number), m_value(value), m_oldValue(oldValue)
{
}

std::unique_ptr<CAtomOperation> COpStemParamChg::CreateAtomInverse() const
{
    // For a parameter going from 2 to 7 the inverse holds value 2 and old value 7; the number
    // stays the same.
    std::unique_ptr<COpStemParamChg> inverse(new COpStemParamChg(m_number, m_oldValue, m_value));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStemParamChg::Apply()
{
    auto* chunk = ResolveTargets() ? DurationTarget<CDurationChunk>(GetPath()) : nullptr;
    if (chunk == nullptr)
        return false;
    chunk->SetParamRaw(m_number, m_value);
    return true;
}

// --- COpDurationChunkVoice ---

COpDurationChunkVoice::COpDurationChunkVoice(CDurationChunk& chunk, int voice)
    : CDurationChunkAtom(kMergeNone), m_oldVoice(chunk.GetVoice()), m_voice(voice)
{
    CaptureDurationChunk(chunk);
}

COpDurationChunkVoice::COpDurationChunkVoice(int oldVoice, int voice)
    : CDurationChunkAtom(kMergeNone), m_oldVoice(oldVoice), m_voice(voice)
{
}

std::unique_ptr<CAtomOperation> COpDurationChunkVoice::CreateAtomInverse() const
{
    // The old voice comes first in this constructor, so a move from voice 0 to voice 2 passes (2,
    // 0) and the inverse moves from 2 to 0.
    std::unique_ptr<COpDurationChunkVoice> inverse(new COpDurationChunkVoice(m_voice, m_oldVoice));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpDurationChunkVoice::Apply()
{
    auto* chunk = ResolveTargets() ? DurationTarget<CDurationChunk>(GetPath()) : nullptr;
    // The chunk must still be in the voice the operation started from. After a move from 0 to 2,
    // applying the same operation again fails, while its inverse expects 2 and goes through.
    if (chunk == nullptr || chunk->GetVoice() != m_oldVoice)
        return false;
    return SetDurationChunkVoice(*chunk, m_voice);
}

// --- COpDurationChunkPermanentVoice ---

COpDurationChunkPermanentVoice::COpDurationChunkPermanentVoice(CDurationChunk& chunk, int voice)
    : CDurationChunkAtom(kMergeNone), m_voice(voice), m_oldVoice(chunk.GetPermanentVoice())
{
    CaptureDurationChunk(chunk);
}

COpDurationChunkPermanentVoice::COpDurationChunkPermanentVoice(int voice, int oldVoice)
    : CDurationChunkAtom(kMergeNone), m_voice(voice), m_oldVoice(oldVoice)
{
}

std::unique_ptr<CAtomOperation> COpDurationChunkPermanentVoice::CreateAtomInverse() const
{
    std::unique_ptr<COpDurationChunkPermanentVoice> inverse(new COpDurationChunkPermanentVoice(m_oldVoice, m_voice));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpDurationChunkPermanentVoice::Apply()
{
    auto* chunk = ResolveTargets() ? DurationTarget<CDurationChunk>(GetPath()) : nullptr;
    if (chunk == nullptr)
        return false;
    // Writes the stored value directly; unlike the voice change above, it does not go through the
    // event's slots or check the old value.
    chunk->SetPermanentVoiceRaw(m_voice);
    return true;
}

// --- COpHideDurationChunk ---

COpHideDurationChunk::COpHideDurationChunk(CDurationChunk& chunk, bool hidden)
    : CDurationChunkAtom(kMergeNone), m_hidden(hidden), m_oldHidden(chunk.IsHidden())
{
    CaptureDurationChunk(chunk);
}

COpHideDurationChunk::COpHideDurationChunk(bool hidden, bool oldHidden)
    : CDurationChunkAtom(kMergeNone), m_hidden(hidden), m_oldHidden(oldHidden)
{
}

std::unique_ptr<CAtomOperation> COpHideDurationChunk::CreateAtomInverse() const
{
    std::unique_ptr<COpHideDurationChunk> inverse(new COpHideDurationChunk(m_oldHidden, m_hidden));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpHideDurationChunk::Apply()
{
    auto* chunk = ResolveTargets() ? DurationTarget<CDurationChunk>(GetPath()) : nullptr;
    if (chunk == nullptr)
        return false;
    chunk->SetHiddenState(m_hidden);
    return true;
}

// --- COpRestBasePitch ---

COpRestBasePitch::COpRestBasePitch(CRestChunk& rest, int position)
    : CDurationChunkAtom(), m_position(position), m_oldPosition(rest.GetStaffPosition())
{
    // Lets repeated moves of a rest collapse into one undo step; CanMerge decides whether two
    // moves fit together.
    SetMergeKind(kMergeVerticalPosition);
    CaptureDurationChunk(rest);
}

COpRestBasePitch::COpRestBasePitch(int position, int oldPosition)
    : CDurationChunkAtom(), m_position(position), m_oldPosition(oldPosition)
{
    // The inverse gets the same merge kind, so it follows the same merging rules as the forward
    // move.
    SetMergeKind(kMergeVerticalPosition);
}

std::unique_ptr<CAtomOperation> COpRestBasePitch::CreateAtomInverse() const
{
    std::unique_ptr<COpRestBasePitch> inverse(new COpRestBasePitch(m_oldPosition, m_position));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpRestBasePitch::Apply()
{
    auto* rest = ResolveTargets() ? DurationTarget<CRestChunk>(GetPath()) : nullptr;
    if (rest == nullptr)
        return false;
    rest->SetStaffPosition(m_position);
    return true;
}

bool COpRestBasePitch::CanMerge(const COperation& later) const
{
    const auto* move = dynamic_cast<const COpRestBasePitch*>(&later);
    // The later move must begin where this one ended: 2 to 5 then 5 to 6 fits, 2 to 5 then 4 to 6
    // does not.
    return move != nullptr && ContinuesOnSameTarget(later) && move->m_oldPosition == m_position;
}

void COpRestBasePitch::Merge(std::unique_ptr<COperation> later)
{
    // Keeps m_oldPosition, so 2 to 5 merged with 5 to 6 undoes to 2. The later operation is freed
    // on return, whether or not its type matched.
    if (const auto* move = dynamic_cast<const COpRestBasePitch*>(later.get()))
        m_position = move->m_position;
}

// --- COpStemArticulationChg ---

COpStemArticulationChg::COpStemArticulationChg(CStemChunk& stem, const CArticulationSet& record)
    : CDurationChunkAtom(kMergeNone), m_record(record), m_oldRecord(stem.GetArticulations())
{
    CaptureDurationChunk(stem);
}

COpStemArticulationChg::COpStemArticulationChg(const CArticulationSet& record, const CArticulationSet& oldRecord)
    : CDurationChunkAtom(kMergeNone), m_record(record), m_oldRecord(oldRecord)
{
}

std::unique_ptr<CAtomOperation> COpStemArticulationChg::CreateAtomInverse() const
{
    std::unique_ptr<COpStemArticulationChg> inverse(new COpStemArticulationChg(m_oldRecord, m_record));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStemArticulationChg::Apply()
{
    auto* stem = ResolveTargets() ? DurationTarget<CStemChunk>(GetPath()) : nullptr;
    if (stem == nullptr)
        return false;
    stem->ApplyArticulations(m_record);
    return true;
}

// --- COpStemHeight ---

COpStemHeight::COpStemHeight(CStemChunk& stem, int length)
    : CDurationChunkAtom(), m_length(length), m_oldLength(stem.GetStoredStemLength())
{
    SetMergeKind(kMergeStemHeight);
    CaptureDurationChunk(stem);
}

COpStemHeight::COpStemHeight(int length, int oldLength)
    : CDurationChunkAtom(), m_length(length), m_oldLength(oldLength)
{
    SetMergeKind(kMergeStemHeight);
}

std::unique_ptr<CAtomOperation> COpStemHeight::CreateAtomInverse() const
{
    std::unique_ptr<COpStemHeight> inverse(new COpStemHeight(m_oldLength, m_length));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStemHeight::Apply()
{
    auto* stem = ResolveTargets() ? DurationTarget<CStemChunk>(GetPath()) : nullptr;
    if (stem == nullptr)
        return false;
    stem->SetStemLengthRaw(m_length);
    return true;
}

bool COpStemHeight::CanMerge(const COperation& later) const
{
    const auto* change = dynamic_cast<const COpStemHeight*>(&later);
    // Same chaining rule as for rests: the later change has to start from the length this one set.
    return change != nullptr && ContinuesOnSameTarget(later) && change->m_oldLength == m_length;
}

void COpStemHeight::Merge(std::unique_ptr<COperation> later)
{
    // Only the end value moves on; the first old length remains the one undo returns to.
    if (const auto* change = dynamic_cast<const COpStemHeight*>(later.get()))
        m_length = change->m_length;
}

// --- COpDurationChunkChangeVe ---

COpDurationChunkChangeVe::COpDurationChunkChangeVe(CDurationChunk& chunk, CVerticalEventChunk& target, int slot)
    : CDurationChunkAtom(kMergeNone), m_slot(slot), m_oldSlot(chunk.GetVoice())
{
    CaptureDurationChunk(chunk);
    // The move needs two paths: the operation's own leads to the chunk in its present event,
    // m_target to the event that receives it.
    CaptureEvent(target, m_target);
}

std::unique_ptr<CAtomOperation> COpDurationChunkChangeVe::CreateAtomInverse() const
{
    std::unique_ptr<COpDurationChunkChangeVe> inverse(new COpDurationChunkChangeVe());
    CopyPathInto(*inverse);
    // The chunk then sits in the target event; it goes back to where it was.
    SScorePath& moved = inverse->Path();
    SScorePath origin = GetPath();
    // After the move the chunk's path runs through the target event. Its levels from part to event
    // are replaced and the chunk's own id at the sub-chunk level stays. A chunk with id 9 moved
    // from event 3 to event 5 is looked up as 5, 9.
    for (int level = SScorePath::kPart; level <= SScorePath::kChunk; ++level)
        moved.ids[static_cast<std::size_t>(level)] = m_target.ids[static_cast<std::size_t>(level)];
    // The way back ends at the original event, so the chunk's id is dropped from that path.
    origin.ids[SScorePath::kSubChunk] = 0;
    // The cached pointers belong to the state before the move; clearing them leaves the ids as the
    // only source when the path is resolved.
    origin.objects.fill(nullptr);
    inverse->m_target = origin;
    inverse->m_slot = m_oldSlot;
    inverse->m_oldSlot = m_slot;
    return inverse;
}

bool COpDurationChunkChangeVe::Apply()
{
    auto* chunk = ResolveTargets() ? DurationTarget<CDurationChunk>(GetPath()) : nullptr;
    // Both ends are resolved before anything moves, so a missing target leaves the chunk where it
    // was.
    if (chunk == nullptr || !ResolvePath(GetScore(), kVerticalEventDepth, m_target))
        return false;
    auto* event = dynamic_cast<CVerticalEventChunk*>(m_target.GetChunk(SScorePath::kChunk));
    return event != nullptr && chunk->ChangeVerticalEvent(*event, m_slot);
}

// --- COpStemIns ---

COpStemIns::COpStemIns(CVerticalEventChunk& event, int slot, DWORD kind, int durationCode, DWORD id)
    : CDurationChunkAtom(kMergeNone), m_slot(slot), m_kind(kind), m_durationCode(durationCode), m_id(id)
{
    SetChunkDepth(kVerticalEventDepth);
    CaptureEvent(event, Path());
}

COpStemIns::COpStemIns(int slot, DWORD kind, int durationCode, DWORD id)
    : CDurationChunkAtom(kMergeNone), m_slot(slot), m_kind(kind), m_durationCode(durationCode), m_id(id)
{
}

std::unique_ptr<CAtomOperation> COpStemIns::CreateAtomInverse() const
{
    std::unique_ptr<COpStemDel> inverse(new COpStemDel(m_slot, m_kind, m_durationCode, m_id));
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(kDurationChunkDepth);
    // The delete has to reach the new chunk, which the insert path does not name.
    inverse->Path().ids[SScorePath::kSubChunk] = m_id;
    return inverse;
}

bool COpStemIns::Apply()
{
    auto* event = ResolveTargets() ? dynamic_cast<CVerticalEventChunk*>(GetPath().GetChunk(SScorePath::kChunk))
                                   : nullptr;
    if (event == nullptr)
        return false;
    // A local copy is passed so that m_slot stays unchanged when creation fails.
    int slot = m_slot;
    if (CreateDurationChunk(*event, slot, m_kind, m_durationCode, m_id) == nullptr)
        return false;
    // The slot the chunk took: the inverse and a redo use it.
    m_slot = slot;
    return true;
}

// --- COpStemDel ---

COpStemDel::COpStemDel(CDurationChunk& chunk)
    : CDurationChunkAtom(kMergeNone), m_slot(chunk.GetVoice()), m_kind(chunk.GetKind()),
      m_durationCode(chunk.GetDurationCode()), m_id(chunk.GetId())
{
    CaptureDurationChunk(chunk);
}

COpStemDel::COpStemDel(int slot, DWORD kind, int durationCode, DWORD id)
    : CDurationChunkAtom(kMergeNone), m_slot(slot), m_kind(kind), m_durationCode(durationCode), m_id(id)
{
}

std::unique_ptr<CAtomOperation> COpStemDel::CreateAtomInverse() const
{
    // Passing m_id on recreates the chunk under its old id, so paths recorded earlier by other
    // operations still match.
    std::unique_ptr<COpStemIns> inverse(new COpStemIns(m_slot, m_kind, m_durationCode, m_id));
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(kVerticalEventDepth);
    // Clears the id of the deleted chunk, as the insert resolves only down to the event and
    // carries the id in its own field.
    inverse->Path().ids[SScorePath::kSubChunk] = 0;
    return inverse;
}

bool COpStemDel::Apply()
{
    auto* chunk = ResolveTargets() ? DurationTarget<CDurationChunk>(GetPath()) : nullptr;
    if (chunk == nullptr)
        return false;
    chunk->DetachFromEvent(true);
    return true;
}

} // namespace ov
