/*
 * Answers questions about a note by climbing its ownership chain: note to stem, stem to vertical
 * event, event to measure. A missing link anywhere ends the climb with null or a neutral default,
 * so a note without a stem can be asked too. Velocity alone mixes the note's own value with what
 * the event supplies.
 */
#include "Score/Chunks/NoteBaseChunk.h"

#include "Score/Chunks/DynaSymbolChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"

namespace ov {

CNoteBaseChunk::CNoteBaseChunk(DWORD kind, DWORD id) : CChunk(kind, id) {}

CChunk* CNoteBaseChunk::GetStemChunk() const
{
    // An owner that is not a chunk counts as no stem.
    return dynamic_cast<CChunk*>(GetOwner());
}

CVerticalEventChunk* CNoteBaseChunk::GetVerticalEvent() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? dynamic_cast<CVerticalEventChunk*>(stem->GetOwner()) : nullptr;
}

CMeasure* CNoteBaseChunk::GetMeasure() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetMeasure() : nullptr;
}

bool CNoteBaseChunk::IsMarked() const
{
    const CChunk* stem = GetStemChunk();
    return CChunk::IsMarked() || (stem != nullptr && stem->IsMarked());
}

bool CNoteBaseChunk::IsHidden() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr && stem->IsHidden();
}

int CNoteBaseChunk::GetVoice() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? stem->GetVoice() : -1;
}

int CNoteBaseChunk::GetDurationCode() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? stem->GetDurationCode() : 0;
}

int CNoteBaseChunk::GetGraceKind() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetGraceKind() : 0;
}

int CNoteBaseChunk::GetEffectiveVelocity() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    const auto* dynamic =
        event != nullptr ? dynamic_cast<const CDynaSymbolChunk*>(event->GetDynamicInForce()) : nullptr;
    const int velocity =
        dynamic != nullptr ? m_velocity * dynamic->GetVelocity() / CDynaSymbolChunk::kNeutralVelocity : m_velocity;
    // Integer arithmetic drops the fraction: a grace note of kind 1 at 85 with no dynamic in force
    // gives 425 / 4 = 106.
    return GetGraceKind() == 1 ? velocity * 5 / 4 : velocity;
}

} // namespace ov
